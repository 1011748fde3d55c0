#pragma once
// The player's record against each opponent level, counted in plain C++:
// matches and rounds played, won and lost, points, streaks and hints, and
// the points of the last rounds for the chart.
#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>

namespace velvaro {

// The computer's two levels, and people: matches against a person online.
enum class Level { standard, expert, people };
inline constexpr std::array<Level, 3> levels = {Level::standard, Level::expert, Level::people};
// The levels the recent rounds' chart follows: the computer's.
inline constexpr std::array<Level, 2> charted_levels = {Level::standard, Level::expert};

// The words the statistics file uses: "standard", "expert", "people".
std::string_view level_key(Level level);
std::optional<Level> level_from_key(std::string_view key);

// A round holds 120 card points; more than 60 takes it, 60 all is drawn.
inline constexpr int round_points = 120;
inline constexpr int winning_line = 60;

struct MatchFigures {
    int played = 0;
    int won = 0;
    int lost = 0;
    int longest_streak = 0;  // the most matches won one after another
    int current_streak = 0;  // matches won since the last one lost
    bool operator==(const MatchFigures&) const = default;
};

struct RoundFigures {
    int played = 0;
    int won = 0;
    int lost = 0;
    int drawn = 0;
    long long points = 0;  // the player's card points over every round played
    int best = 0;          // the most the player took in one round
    bool operator==(const RoundFigures&) const = default;
};

// What the reviews of the player's rounds found: the decisions reviewed,
// the chance of taking the round they lost in all, and the marks.
struct ReviewFigures {
    int decisions = 0;
    double loss = 0;
    int doubtful = 0;
    int mistakes = 0;
    int blunders = 0;
    // The loss a decision; 0 before the first review.
    double average_loss() const { return decisions == 0 ? 0.0 : loss / decisions; }
    bool operator==(const ReviewFigures&) const = default;
};

struct LevelFigures {
    MatchFigures matches;
    RoundFigures rounds;
    int hints_used = 0;
    ReviewFigures reviews{};
    // The player's points a round; 0 before the first round.
    double average_points() const;
    bool operator==(const LevelFigures&) const = default;
};

struct RecentRound {
    Level level = Level::standard;
    int points = 0;  // the player's, 0..120
    bool operator==(const RecentRound&) const = default;
};

// A round as it ends, as the statistics count it.
struct RoundScore {
    int player_points = 0;  // 0..120
    // The last deal played again from the score screen.
    bool repeat = false;
    // Set when this round decided the match: whether the player took it.
    std::optional<bool> match_won;
};

class Statistics {
public:
    // The chart shows this many rounds, the latest last.
    static constexpr std::size_t recent_limit = 50;

    // Counts a round that has ended, once. A repeated deal counts as a round
    // played again. A match counts when a round decides it; a repeat of
    // the deal that decided it takes that decision back first, so the match
    // counts once, as it was last decided.
    void record_round(Level level, const RoundScore& round);
    // A match given up before a round decided it (a player left it): counts
    // as a match won or lost, with no round, since none was finished.
    void record_match_given_up(Level level, bool won);
    void record_hint(Level level);
    // A round of the player's reviewed: adds its decisions, loss and marks.
    void record_review(Level level, const ReviewFigures& round);
    // Forgets every figure and the chart.
    void reset();

    const LevelFigures& figures(Level level) const { return levels_[index(level)]; }
    const std::deque<RecentRound>& recent() const { return recent_; }

    // For the statistics file's reader: the figures as they were saved.
    // Rounds beyond the chart's limit are dropped from the oldest.
    void restore(Level level, const LevelFigures& figures) { levels_[index(level)] = figures; }
    void add_recent(RecentRound round);

    bool operator==(const Statistics& other) const { return levels_ == other.levels_ && recent_ == other.recent_; }

private:
    static std::size_t index(Level level) { return static_cast<std::size_t>(level); }
    void record_match(MatchFigures& matches, bool won);

    std::array<LevelFigures, levels.size()> levels_{};
    std::deque<RecentRound> recent_;
    // The match figures as they were before the last round decided a
    // match: a repeat of that deal puts them back. Kept for the session
    // only, as the deal that can be repeated is.
    struct DecidedMatch {
        Level level;
        MatchFigures before;
    };
    std::optional<DecidedMatch> last_decided_;
};

}  // namespace velvaro
