/*
 * Turns a Statistics into JSON bytes and reads such bytes back, refusing the whole input when a
 * needed part is missing, out of range or at odds with the rest. Reading goes from the root down:
 * parse_statistics checks size, syntax and version, then hands each level to level_in, which
 * passes its parts to matches_in, rounds_in and reviews_in, while count_in vets the whole numbers
 * for them. An empty optional travels back up through the callers, so no half-read figures come
 * out. Writing goes through level_json, whose keys must stay the same as those the readers ask
 * for.
 */
#include "statistics/statistics_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace velvaro {
namespace {

constexpr int file_version = 1;
// No count in a real file comes near this; a bigger one is not ours, and
// keeps the sums below from overflowing.
constexpr double largest_count = 1e9;

// The length is passed along because a string_view need not end in a zero byte. The result only
// points at the text, so the text must outlive it.
QLatin1String latin(std::string_view text) { return QLatin1String(text.data(), static_cast<qsizetype>(text.size())); }

// A whole number from 0 to most, else nothing.
std::optional<long long> count_in(const QJsonObject& object, const char* key, double most = largest_count) {
    const QJsonValue value = object.value(QLatin1String(key));
    // A missing key gives an undefined value, which is no double either, so absent and wrongly
    // typed counts are refused alike.
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    // JSON has no integer type, so wholeness is tested by hand: 3.0 passes, 3.5 differs from its
    // floor of 3 and fails. The range test must come before the cast, which is undefined for a
    // double that long long cannot hold.
    if (!std::isfinite(number) || number < 0 || number > most || number != std::floor(number)) return std::nullopt;
    return static_cast<long long>(number);
}

// The cast needs most to fit an int; the default of 1e9 does, an int reaching 2,147,483,647.
std::optional<int> small_count_in(const QJsonObject& object, const char* key, double most = largest_count) {
    const auto count = count_in(object, key, most);
    if (!count) return std::nullopt;
    return static_cast<int>(*count);
}

std::optional<MatchFigures> matches_in(const QJsonObject& object) {
    const auto played = small_count_in(object, "played");
    const auto won = small_count_in(object, "won");
    const auto lost = small_count_in(object, "lost");
    const auto longest = small_count_in(object, "longest_streak");
    const auto current = small_count_in(object, "current_streak");
    if (!played || !won || !lost || !longest || !current) return std::nullopt;
    // Each match is either won or lost, and a streak is made of wins. Played 5, won 3, lost 2 with
    // streaks of 2 and 1 passes; a longest streak of 4 fails, being more than the 3 wins. The sum
    // is at most 2e9, which an int still holds.
    if (*won + *lost != *played || *longest > *won || *current > *longest) return std::nullopt;
    return MatchFigures{*played, *won, *lost, *longest, *current};
}

std::optional<RoundFigures> rounds_in(const QJsonObject& object) {
    const auto played = small_count_in(object, "played");
    const auto won = small_count_in(object, "won");
    const auto lost = small_count_in(object, "lost");
    const auto drawn = small_count_in(object, "drawn");
    // A total over all the rounds, so its limit is that many times higher than a plain count's,
    // and it stays a long long.
    const auto points = count_in(object, "points", largest_count * round_points);
    const auto best = small_count_in(object, "best", round_points);
    if (!played || !won || !lost || !drawn || !points || !best) return std::nullopt;
    // Three counts of up to 1e9 can reach 3e9, too much for an int, hence the wider sum.
    if (static_cast<long long>(*won) + *lost + *drawn != *played) return std::nullopt;
    // With no round played the points test below forces the total to 0 but would let any best
    // through, so best is tested here.
    if (*played == 0 && *best != 0) return std::nullopt;
    // Every point was taken in some round, none of them above the best one.
    if (*points > static_cast<long long>(*best) * *played) return std::nullopt;
    // A round won took more than 60, a drawn round 60.
    if (*won > 0 && *best <= winning_line) return std::nullopt;
    if (*drawn > 0 && *best < winning_line) return std::nullopt;
    return RoundFigures{*played, *won, *lost, *drawn, *points, *best};
}

// The reviews' figures, which files written before reviews lack: missing,
// they are all 0; present, they must add up.
std::optional<ReviewFigures> reviews_in(const QJsonObject& level) {
    const QJsonValue value = level.value(QLatin1String("reviews"));
    // Only an absent key counts as an older file. A "reviews" that is present but null is not
    // undefined, and the next test refuses it.
    if (value.isUndefined()) return ReviewFigures{};
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto decisions = small_count_in(object, "decisions");
    const auto doubtful = small_count_in(object, "doubtful");
    const auto mistakes = small_count_in(object, "mistakes");
    const auto blunders = small_count_in(object, "blunders");
    const QJsonValue loss = object.value(QLatin1String("loss"));
    if (!decisions || !doubtful || !mistakes || !blunders || !loss.isDouble()) return std::nullopt;
    const double total = loss.toDouble();
    // Each decision loses at most the whole round, and each mark is one decision.
    if (!std::isfinite(total) || total < 0 || total > *decisions) return std::nullopt;
    // A decision carries at most one of the three marks: with 10 decisions, 5 doubtful, 3 mistakes
    // and 2 blunders pass, and one more blunder fails. Decisions without a mark make up the rest.
    if (static_cast<long long>(*doubtful) + *mistakes + *blunders > *decisions) return std::nullopt;
    // Filled by position, so this order must follow the fields of ReviewFigures, with the loss
    // second.
    return ReviewFigures{*decisions, total, *doubtful, *mistakes, *blunders};
}

// One bad part refuses the level, and with it the file. "hints_used" must be there, while
// "reviews" may be absent, as reviews_in allows.
std::optional<LevelFigures> level_in(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue matches = object.value(QLatin1String("matches"));
    const QJsonValue rounds = object.value(QLatin1String("rounds"));
    if (!matches.isObject() || !rounds.isObject()) return std::nullopt;
    const auto match_figures = matches_in(matches.toObject());
    const auto round_figures = rounds_in(rounds.toObject());
    const auto hints = small_count_in(object, "hints_used");
    const auto reviews = reviews_in(object);
    if (!match_figures || !round_figures || !hints || !reviews) return std::nullopt;
    return LevelFigures{*match_figures, *round_figures, *hints, *reviews};
}

QJsonObject level_json(const LevelFigures& figures) {
    const MatchFigures& m = figures.matches;
    const RoundFigures& r = figures.rounds;
    return QJsonObject{
        {QStringLiteral("matches"), QJsonObject{{QStringLiteral("played"), m.played},
                                                {QStringLiteral("won"), m.won},
                                                {QStringLiteral("lost"), m.lost},
                                                {QStringLiteral("longest_streak"), m.longest_streak},
                                                {QStringLiteral("current_streak"), m.current_streak}}},
        {QStringLiteral("rounds"), QJsonObject{{QStringLiteral("played"), r.played},
                                               {QStringLiteral("won"), r.won},
                                               {QStringLiteral("lost"), r.lost},
                                               {QStringLiteral("drawn"), r.drawn},
                                               {QStringLiteral("points"), static_cast<qint64>(r.points)},
                                               {QStringLiteral("best"), r.best}}},
        {QStringLiteral("hints_used"), figures.hints_used},
        {QStringLiteral("reviews"), QJsonObject{{QStringLiteral("decisions"), figures.reviews.decisions},
                                                {QStringLiteral("loss"), figures.reviews.loss},
                                                {QStringLiteral("doubtful"), figures.reviews.doubtful},
                                                {QStringLiteral("mistakes"), figures.reviews.mistakes},
                                                {QStringLiteral("blunders"), figures.reviews.blunders}}},
    };
}

}  // namespace

std::optional<Statistics> parse_statistics(const QByteArray& bytes) {
    // Tested before parsing, so an oversized input costs no JSON work. StatisticsKeeper::load
    // reads one byte past the limit so that a longer file is caught here.
    if (bytes.size() > statistics_file_limit) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject root = document.object();
    // An optional compared with a plain number is unequal when empty, so a missing or malformed
    // version is refused just as a different one is.
    if (count_in(root, "version") != file_version) return std::nullopt;

    // Filled in step by step but returned only at the end, so a fault found late, say in the last
    // recent round, leaves the caller with nothing rather than with part of the figures.
    Statistics statistics;
    const QJsonValue levels_value = root.value(QLatin1String("levels"));
    if (!levels_value.isObject()) return std::nullopt;
    const QJsonObject levels_object = levels_value.toObject();
    for (Level level : levels) {
        const QJsonValue value = levels_object.value(latin(level_key(level)));
        // Files from before matches against people were counted have none.
        if (level == Level::people && value.isUndefined()) continue;
        // A level other than people that is absent arrives here as an undefined value, which
        // level_in refuses, so those levels must be in the file.
        const auto figures = level_in(value);
        if (!figures) return std::nullopt;
        statistics.restore(level, *figures);
    }

    const QJsonValue recent = root.value(QLatin1String("recent_rounds"));
    if (!recent.isArray()) return std::nullopt;
    for (const QJsonValue& entry : recent.toArray()) {
        if (!entry.isObject()) return std::nullopt;
        const QJsonObject round = entry.toObject();
        const auto level = level_from_key(round.value(QLatin1String("level")).toString().toStdString());
        const auto points = small_count_in(round, "points", round_points);
        // One entry with an unknown level or points outside 0 to round_points refuses the whole
        // file; it is not skipped.
        if (!level || !points) return std::nullopt;
        // Added in the order of the array, the same order in which statistics_json writes
        // recent().
        statistics.add_recent({*level, *points});
    }
    return statistics;
}

// What this leaves out or adds must suit parse_statistics: people may be missing there, the other
// levels may not.
QByteArray statistics_json(const Statistics& statistics) {
    QJsonObject levels_object;
    for (Level level : levels)
        // Written once there is something to say: the file of a player who
        // never played a person keeps the bytes it always had.
        if (level != Level::people || statistics.figures(level) != LevelFigures{})
            levels_object.insert(latin(level_key(level)), level_json(statistics.figures(level)));
    QJsonArray recent;
    for (const RecentRound& round : statistics.recent())
        recent.append(QJsonObject{{QStringLiteral("level"), latin(level_key(round.level))},
                                  {QStringLiteral("points"), round.points}});
    const QJsonObject root{{QStringLiteral("version"), file_version},
                           {QStringLiteral("levels"), levels_object},
                           {QStringLiteral("recent_rounds"), recent}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace velvaro
