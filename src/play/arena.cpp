/*
 * Plays two opponents against each other over a run of seeded deals and condenses the rounds into
 * a report. run_arena cuts the deals into contiguous blocks, one for each job, and hands each
 * block to play_deals, on threads of their own when there is more than one job. play_deals plays
 * every deal of its block from both seats and writes into its own JobResult, so the results need
 * no lock. After the joins the results are merged in job order, which is also deal order.
 * arena_summary and arena_lost_seats then turn the report into text.
 */
#include "play/arena.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "play/arena_streams.h"
#include "play/model_round.h"
#include "play/opponent_player.h"
#include "play/trace_writer.h"
#include "rules/random.h"

namespace velvaro {

namespace {

// A's seat at each place of a deal's pair: each deal is played once from
// every place, on one deck.
constexpr std::array<Seat, 2> kPlaces = {Seat{0}, Seat{1}};

// Filled by one job and read by run_arena after that job has ended. Counts are filed under A and
// B, not under human and computer, because A changes seats between the two rounds of a deal.
struct JobResult {
    std::vector<double> deal_scores;  // A's mean score over each deal's two rounds
    int a_wins = 0, b_wins = 0, draws = 0;
    MoveTally a_ticks, b_ticks;
    std::string trace;
    std::string a_name, b_name;
    SeatFaultTally a_faults, b_faults;
    // Stays null unless play_deals threw; the other fields may then cover just part of the job,
    // and run_arena rethrows instead of using them.
    std::exception_ptr error;
};

// The settings come by value, so the seed is set on a copy and the options that the jobs share
// stay as they are. A null player becomes an exception, so callers may dereference the result
// unchecked.
std::unique_ptr<Opponent> make(const std::string& name, OpponentSettings settings, std::uint64_t seed) {
    settings.seed = seed;
    auto player = make_opponent(name, settings);
    if (!player) throw std::invalid_argument("no player named " + name);
    return player;
}

// A standing seat whose choices are timed like a computer player's.
class TimedPlayer final : public Player {
public:
    // Holds references only: the seat, the tally and the counter must outlive it. play_deals makes
    // one for a single round, while all three last for the whole job.
    TimedPlayer(Player& seat, MoveTally& ticks, long& automatic) : seat_(seat), ticks_(ticks), automatic_(automatic) {}
    bool reads_messages() const override { return seat_.reads_messages(); }
    void receive(const ToSeat& message) override { seat_.receive(message); }
    void round_starts() override { seat_.round_starts(); }
    std::optional<int> choose_now(const PlayerView& view) override {
        const std::uint64_t start = clock_ticks();
        const auto place = seat_.choose_now(view);
        ticks_.add(clock_ticks() - start);
        // Counts moves, not seats: arena_lost_seats sets this number against all the moves of the
        // side.
        if (seat_.chose_automatically()) ++automatic_;
        return place;
    }
    bool chose_automatically() const override { return seat_.chose_automatically(); }

private:
    Player& seat_;
    MoveTally& ticks_;
    long& automatic_;
};

// Call it once for each seat, after its last round: an earlier call would miss later faults, and a
// second one would count the seat twice. A null seat means that a registered player sits there,
// and adds nothing.
void tally(const StandingPlayer* seat, SeatFaultTally& faults) {
    if (!seat) return;
    ++faults.seats;
    faults.missed += seat->missed();
    faults.botched += seat->botched();
    if (const auto why = seat->lost()) faults.lost.push_back(*why);
}

// Plays the deals from first up to but not including last. Decks, openers and the seeds of players
// made afresh depend on the run's seed and the deal number, so they stay the same however the
// deals are split. Standing seats are seeded from first, so their seeds do change with the number
// of jobs.
void play_deals(const ArenaOptions& o, int job, int first, int last, bool tracing, JobResult& out) {
    std::ostringstream trace_text;
    TraceWriter trace(trace_text);
    out.deal_scores.reserve(static_cast<std::size_t>(last - first));
    out.a_name = o.a;
    out.b_name = o.b;
    // Standing seats sit for the whole job, one for each place of the pairs:
    // the seat that plays a deal from one place never plays it from the
    // other, or it would know the other side's cards and the deck's order
    // from its first play. Each opens the job's first deal from its place.
    const Seat first_opener = arena_opener(o.seed, first);
    const auto seat_stream = [](Seat s) { return s == Seat{0} ? ArenaStream::human_seat : ArenaStream::computer_seat; };
    std::array<std::unique_ptr<StandingPlayer>, kPlaces.size()> a_standing, b_standing;
    for (std::size_t p = 0; p < kPlaces.size(); ++p) {
        const Seat a_side = kPlaces[p], b_side = other(a_side);
        const int place = static_cast<int>(p) + 1;
        // A's seat is made before B's: A is told B's name from the options, while B is told the
        // name that A's seat already gives. Job and place count from 1. With several jobs these
        // makers may be called from several threads at once.
        if (o.a_seat)
            a_standing[p] = o.a_seat({job + 1, place, o.b, who(first_opener, a_side),
                                      arena_stream_seed(o.seed, seat_stream(a_side), first)});
        if (o.b_seat)
            b_standing[p] = o.b_seat({job + 1, place, a_standing[p] ? a_standing[p]->seat_name() : o.a,
                                      who(first_opener, b_side),
                                      arena_stream_seed(o.seed, seat_stream(b_side), first)});
    }
    // The names for the trace, as they stand before the first round; the report's names are read
    // again after the last one.
    const std::string a_name = a_standing[0] ? a_standing[0]->seat_name() : o.a;
    const std::string b_name = b_standing[0] ? b_standing[0]->seat_name() : o.b;

    for (int k = first; k < last; ++k) {
        const Deck deck = arena_deck(o.seed, k);
        const Seat opener = arena_opener(o.seed, k);
        double deal_score = 0;
        for (std::size_t p = 0; p < kPlaces.size(); ++p) {
            const Seat a_seat = kPlaces[p];
            // Each seat's own stream, so that changing one player never
            // changes the deals of a seed, nor the other player's chance.
            const auto human_seed = arena_stream_seed(o.seed, ArenaStream::human_seat, k);
            const auto computer_seed = arena_stream_seed(o.seed, ArenaStream::computer_seat, k);
            const bool a_human = a_seat == Seat{0};
            // The human seat's tally comes first. Swapping the pointers along with the seats keeps
            // the times with the player: in a deal's second round A has the computer's seat, so
            // the second pointer is A's.
            const MoveTicks ticks = a_human ? MoveTicks{&out.a_ticks, &out.b_ticks}
                                            : MoveTicks{&out.b_ticks, &out.a_ticks};
            if (tracing) trace.set_players(a_human ? a_name : b_name, a_human ? b_name : a_name);
            // Numbered from 1 across the whole run, so jobs need not ask each other: deal 3 gives
            // 2 * 3 + 0 + 1 = 7, then 8.
            const int round_no = static_cast<int>(kPlaces.size() * static_cast<std::size_t>(k) + p) + 1;
            RoundResult result;
            StandingPlayer* const a_here = a_standing[p].get();
            StandingPlayer* const b_here = b_standing[p].get();
            // Two registered players meet directly as Opponents. As soon as one side has a
            // standing seat, both must be Players, so a registered player is wrapped in an
            // OpponentPlayer.
            if (!a_here && !b_here) {
                auto human = make(a_human ? o.a : o.b, a_human ? o.a_settings : o.b_settings, human_seed);
                auto computer = make(a_human ? o.b : o.a, a_human ? o.b_settings : o.a_settings, computer_seed);
                result = play_model_round(deck, opener, {*human, *computer}, tracing ? &trace : nullptr, &ticks,
                                          round_no);
            } else {
                // A side's seat for this round: its standing seat, or its player made afresh.
                const auto seat_for = [&](bool a, Seat s) -> std::unique_ptr<Player> {
                    StandingPlayer* standing = a ? a_here : b_here;
                    MoveTally& tally_of = ticks.of(s);
                    if (standing)
                        return std::make_unique<TimedPlayer>(*standing, tally_of,
                                                             a ? out.a_faults.automatic : out.b_faults.automatic);
                    return std::make_unique<OpponentPlayer>(make(a ? o.a : o.b, a ? o.a_settings : o.b_settings,
                                                                 s == Seat{0} ? human_seed : computer_seed),
                                                            &tally_of);
                };
                const auto human = seat_for(a_human, Seat{0});
                const auto computer = seat_for(!a_human, Seat{1});
                result = play_seat_round(deck, opener, *human, *computer, tracing ? &trace : nullptr, round_no);
            }

            const auto winner = result.winner();
            // No winner is a draw. A win adds 1 and a loss nothing, so the sum over both rounds
            // lies between 0 and 2.
            if (!winner) {
                ++out.draws;
                deal_score += 0.5;
            } else if (*winner == team_of(a_seat, 2)) {
                ++out.a_wins;
                deal_score += 1;
            } else {
                ++out.b_wins;
            }
        }
        // Brings the deal to the range 0 to 1: a win and a draw give 1.5 / 2 = 0.75.
        out.deal_scores.push_back(deal_score / static_cast<double>(kPlaces.size()));
    }
    out.trace = std::move(trace_text).str();
    for (std::size_t p = 0; p < kPlaces.size(); ++p) {
        tally(a_standing[p].get(), out.a_faults);
        tally(b_standing[p].get(), out.b_faults);
    }
    // The name the seat of the first place gave itself (it may have lost its
    // seat before saying one, and keeps its program's).
    if (a_standing[0]) out.a_name = a_standing[0]->seat_name();
    if (b_standing[0]) out.b_name = b_standing[0]->seat_name();
}

MoveTimes times_of(const MoveTally& ticks) {
    const double per_ms = ticks_per_ms();
    MoveTimes t;
    t.moves = static_cast<long>(ticks.count());
    // A side without moves reports zeros, and the divisions below never see a count of 0.
    if (ticks.count() == 0) return t;
    t.mean_ms = static_cast<double>(ticks.sum()) / static_cast<double>(ticks.count()) / per_ms;
    t.max_ms = static_cast<double>(ticks.max()) / per_ms;
    t.p99_ms = static_cast<double>(ticks.quantile(0.99)) / per_ms;
    return t;
}

}  // namespace

Deck arena_deck(std::uint64_t seed, int k) {
    SmallRandom rng(arena_stream_seed(seed, ArenaStream::deal, k));
    Deck deck{};
    shuffle_deck(deck, rng);
    return deck;
}

// The lowest bit of the stream's hash decides: odd gives Seat 1, even gives Seat 0.
Seat arena_opener(std::uint64_t seed, int k) {
    return (arena_stream_seed(seed, ArenaStream::opener, k) & 1) ? Seat{1} : Seat{0};
}

ArenaReport run_arena(const ArenaOptions& o, std::ostream* trace) {
    // Unknown names are refused before any thread starts.
    if (!o.a_seat) make(o.a, o.a_settings, 0);
    // Made only to be dropped again, so that a bad name throws on the caller's thread. A side with
    // a standing seat is passed over, since its name need not be registered.
    if (!o.b_seat) make(o.b, o.b_settings, 0);

    // No more jobs than deals, so that no job is idle. With 0 deals the upper bound is still 1,
    // because std::clamp needs its low bound not to exceed its high one.
    const int jobs = std::clamp(o.jobs, 1, std::max(1, o.deals));
    std::vector<JobResult> results(static_cast<std::size_t>(jobs));
    const auto start = std::chrono::steady_clock::now();
    // Each block ends where the next begins: 10 deals on 3 jobs give 0 to 3, 3 to 6 and 6 to 10,
    // ends excluded. An exception that left a thread's function would end the program, so it is
    // stored for the caller instead.
    const auto run_job = [&](int j) {
        try {
            play_deals(o, j, o.deals * j / jobs, o.deals * (j + 1) / jobs, trace != nullptr,
                       results[static_cast<std::size_t>(j)]);
        } catch (...) {
            results[static_cast<std::size_t>(j)].error = std::current_exception();
        }
    };
    if (jobs == 1) {
        run_job(0);
    } else {
        std::vector<std::thread> threads;
        for (int j = 0; j < jobs; ++j) threads.emplace_back(run_job, j);
        for (auto& t : threads) t.join();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    ArenaReport r;
    r.seconds = took.count();
    std::vector<double> scores;
    MoveTally a_ticks, b_ticks;
    r.a_name = results.front().a_name;
    r.b_name = results.front().b_name;
    for (auto& job : results) {
        // The first failed job in job order decides which exception the caller gets. The trace
        // text of the jobs before it has already been written by then.
        if (job.error) std::rethrow_exception(job.error);
        for (auto [from, to] : {std::pair{&job.a_faults, &r.a_faults}, std::pair{&job.b_faults, &r.b_faults}}) {
            to->seats += from->seats;
            to->automatic += from->automatic;
            to->missed += from->missed;
            to->botched += from->botched;
            to->lost.insert(to->lost.end(), from->lost.begin(), from->lost.end());
        }
        scores.insert(scores.end(), job.deal_scores.begin(), job.deal_scores.end());
        // The tallies are merged, not the finished figures, because the 99th percentile must be
        // taken over the moves of all jobs together.
        a_ticks.merge(job.a_ticks);
        b_ticks.merge(job.b_ticks);
        r.a_wins += job.a_wins;
        r.b_wins += job.b_wins;
        r.draws += job.draws;
        if (trace) *trace << job.trace;
    }
    r.deals = static_cast<int>(scores.size());
    r.rounds = static_cast<int>(kPlaces.size()) * r.deals;
    if (r.deals > 0) {
        // Each deal's two rounds are one sample: the deal's luck is shared
        // by both, so the rounds are not independent of each other.
        double sum = 0, squares = 0;
        for (double s : scores) sum += s;
        r.score = sum / r.deals;
        for (double s : scores) squares += (s - r.score) * (s - r.score);
        // The sample deviation, dividing by n - 1; a single deal gets an interval of zero width.
        // Deal scores 1, 0.5, 0.5 and 0 have mean 0.5 and squares 0.5, so sd is 0.408 and half is
        // 1.96 * 0.408 / 2 = 0.40: the interval runs from 0.10 to 0.90.
        const double sd = r.deals > 1 ? std::sqrt(squares / (r.deals - 1)) : 0;
        const double half = 1.96 * sd / std::sqrt(static_cast<double>(r.deals));
        r.low = std::max(0.0, r.score - half);
        r.high = std::min(1.0, r.score + half);
    }
    r.deal_scores = std::move(scores);
    r.a_times = times_of(a_ticks);
    r.b_times = times_of(b_ticks);
    return r;
}

std::string arena_lost_seats(const ArenaReport& r) {
    std::string text;
    for (const auto& [name, faults, moves] :
         {std::tuple{&r.a_name, &r.a_faults, r.a_times.moves}, std::tuple{&r.b_name, &r.b_faults, r.b_times.moves}}) {
        // A side that kept its seats is left out, so the prefix goes before whichever side is
        // reported first.
        if (!lost_a_seat(*faults)) continue;
        text += text.empty() ? "SEAT LOST: " : "; ";
        text += *name + " lost " + std::to_string(faults->lost.size()) + " of its " + std::to_string(faults->seats) +
                " seats (";
        for (std::size_t i = 0; i < faults->lost.size(); ++i) text += (i ? "; " : "") + faults->lost[i];
        text += "); the standard computer made " + std::to_string(faults->automatic) + " of its " +
                std::to_string(moves) + " moves, so the score below is not " + *name + "'s";
    }
    return text;
}

std::string arena_summary(const ArenaOptions& o, const ArenaReport& r) {
    const std::string& a = r.a_name.empty() ? o.a : r.a_name;
    const std::string& b = r.b_name.empty() ? o.b : r.b_name;
    char text[512];
    // snprintf stops at 511 characters and a terminator, so very long names shorten this part of
    // the line. What follows is appended to a string and has no such limit.
    std::snprintf(text, sizeof text,
                  "%s vs %s: score %.3f [%.3f, %.3f] over %d rounds; "
                  "%s ms/move mean %.2f p99 %.2f max %.2f; %s ms/move mean %.2f p99 %.2f max %.2f; %.0f rounds/s",
                  a.c_str(), b.c_str(), r.score, r.low, r.high, r.rounds, a.c_str(), r.a_times.mean_ms,
                  r.a_times.p99_ms, r.a_times.max_ms, b.c_str(), r.b_times.mean_ms, r.b_times.p99_ms, r.b_times.max_ms,
                  r.seconds > 0 ? r.rounds / r.seconds : 0.0);
    std::string summary = text;
    for (const auto& [standing, name, faults] :
         {std::tuple{bool(o.a_seat), &a, &r.a_faults}, std::tuple{bool(o.b_seat), &b, &r.b_faults}}) {
        // A registered player has no such counts, and zeros here would read as a clean record.
        if (!standing) continue;
        summary += "; " + *name + " missed " + std::to_string(faults->missed) + " botched " +
                   std::to_string(faults->botched) + " moves";
        for (const auto& why : faults->lost) summary += " (lost its seat: " + why + ")";
    }
    return summary;
}

}  // namespace velvaro
