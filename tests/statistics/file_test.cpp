// The statistics file: what is saved reads back the same; a damaged file is
// set aside as statistics.json.bak with a message and counting starts
// afresh; a folder that cannot be written gives one message and play goes on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "statistics/statistics_file.h"
#include "statistics/statistics_keeper.h"

namespace velvaro {
namespace {

// The damage cases below search the saved text for these very numbers, so a figure changed here
// must be changed there too. Standard ends with three rounds worth 72 + 60 + 88 = 220 points, two
// won and one drawn; expert gets one lost round of 35, one hint and one review.
Statistics some_history() {
    Statistics s;
    s.record_round(Level::standard, {72, false, std::nullopt});
    s.record_round(Level::standard, {60, false, std::nullopt});
    s.record_round(Level::standard, {88, false, true});
    s.record_round(Level::expert, {35, false, false});
    s.record_hint(Level::expert);
    // The loss 0.625 is 5/8, exact in binary, so its short decimal text reads back as the same
    // double.
    s.record_review(Level::expert, {19, 0.625, 2, 1, 1});
    return s;
}

// A file that cannot be opened gives the same empty array as an empty file. Empty bytes do not
// parse, so a test that parses the result still fails when the file is missing.
QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that; a failure leaves only this helper, and the calling
// test runs on. The file is closed when the helper ends, so a keeper created afterwards reads all
// the bytes.
void write_all(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(StatisticsFile, WhatIsSavedReadsBackTheSame) {
    const Statistics s = some_history();
    const auto read = parse_statistics(statistics_json(s));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, s);
    // An empty result compares unequal to a value, so a failed parse fails here as well.
    EXPECT_EQ(parse_statistics(statistics_json(Statistics{})), Statistics{});
}

TEST(StatisticsFile, AnythingButWhatTheGameWritesIsDamaged) {
    const QByteArray good = statistics_json(some_history());
    // The undamaged text has to parse first, or the cases below could be refused for some other
    // reason than their own damage.
    ASSERT_TRUE(parse_statistics(good));
    // Each call damages a fresh copy of good, at the first occurrence of the text only. The check
    // on the position reports a text that the writer no longer produces.
    auto with = [&](const char* from, const char* to) {
        QByteArray bytes = good;
        const qsizetype at = bytes.indexOf(from);
        EXPECT_GE(at, 0) << from;
        return bytes.replace(at, qsizetype(std::strlen(from)), to);
    };
    // Several cases break the agreement between figures rather than a single value. Three won and
    // one drawn make four out of three played; 300 points exceed three rounds at the best of 88,
    // which is 264; 30 blunders exceed 19 decisions, and so does a loss of 20. The newline after
    // 35 picks an entry where points comes last, not one where a comma follows.
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", ""},
        {"not JSON", "statistics"},
        {"cut short", good.left(good.size() / 2)},
        {"an array", "[]"},
        {"another version", with("\"version\": 1", "\"version\": 2")},
        {"a level missing", with("\"expert\"", "\"master\"")},
        {"a count as text", with("\"hints_used\": 1", "\"hints_used\": \"1\"")},
        {"a negative count", with("\"hints_used\": 1", "\"hints_used\": -1")},
        {"a fraction", with("\"hints_used\": 1", "\"hints_used\": 1.5")},
        {"more won than played", with("\"won\": 2", "\"won\": 3")},
        {"a best round over 120", with("\"best\": 88", "\"best\": 121")},
        {"points beyond the best round", with("\"points\": 220", "\"points\": 300")},
        {"an unknown level on the chart", with("\"level\": \"expert\"", "\"level\": \"easy\"")},
        {"a round of 121 on the chart", with("\"points\": 35\n", "\"points\": 121\n")},
        {"reviews not an object", with("\"reviews\": {", "\"reviews\": 3, \"x\": {")},
        {"more marks than decisions", with("\"blunders\": 1", "\"blunders\": 30")},
        {"a loss beyond one a decision", with("\"loss\": 0.625", "\"loss\": 20")},
        {"a negative loss", with("\"loss\": 0.625", "\"loss\": -0.5")},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(parse_statistics(bytes)) << what;
}

// A file written before the reviews were counted has no "reviews": it reads
// with none, and the rest as it was.
TEST(StatisticsFile, AFileFromBeforeReviewsReadsWithNoReviews) {
    QFile file(QStringLiteral(VELVARO_TESTS_DIR "/known_history.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    // Guards the sample: were it saved again with reviews in it, the test would no longer cover an
    // older file.
    ASSERT_FALSE(old.contains("reviews"));
    const auto read = parse_statistics(old);
    ASSERT_TRUE(read);
    for (const Level level : levels) EXPECT_EQ(read->figures(level).reviews, ReviewFigures{});
    // Shows that the rest was read, since empty statistics would also pass the loop above.
    EXPECT_GT(read->figures(Level::standard).rounds.played, 0);
}

// Matches against people are counted apart from the computer's levels, and
// written only once there are some: an older file reads with none, and the
// file of a player who never played a person keeps its bytes.
TEST(StatisticsFile, MatchesAgainstPeopleAreKeptApartAndOlderFilesStillRead) {
    QFile file(QStringLiteral(VELVARO_TESTS_DIR "/known_history.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto old = parse_statistics(file.readAll());
    ASSERT_TRUE(old);
    EXPECT_EQ(old->figures(Level::people), LevelFigures{});

    const Statistics computer_only = some_history();
    const QByteArray before = statistics_json(computer_only);
    EXPECT_FALSE(before.contains("people"));

    Statistics with_people = computer_only;
    // The first round leaves the match open and the second wins it: two rounds played, one match
    // won.
    with_people.record_round(Level::people, {90, false, std::nullopt});
    with_people.record_round(Level::people, {75, false, true});
    EXPECT_EQ(with_people.figures(Level::people).matches.won, 1);
    EXPECT_EQ(with_people.figures(Level::people).rounds.played, 2);
    EXPECT_EQ(with_people.figures(Level::standard), computer_only.figures(Level::standard));
    EXPECT_EQ(with_people.recent(), computer_only.recent()) << "the chart follows the computer's levels";

    const QByteArray after = statistics_json(with_people);
    EXPECT_TRUE(after.contains("\"people\""));
    const auto read = parse_statistics(after);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, with_people);
    // The entries that were there before keep their bytes.
    QByteArray without = after;
    // The eight spaces belong to the search, so the cut runs from the start of the people line to
    // the start of the standard line and takes the entry's closing comma and newline along. It
    // relies on the writer's indentation and on standard coming right after people.
    const qsizetype from = without.indexOf("        \"people\"");
    const qsizetype to = without.indexOf("        \"standard\"");
    ASSERT_GT(to, from);
    EXPECT_EQ(without.remove(from, to - from), before);
}

// Gives each test a folder of its own, deleted with the fixture, with no statistics file in it
// yet. Most keepers get a callback that reads level, so a test switches levels by assigning to it
// between rounds.
struct Keeper : ::testing::Test {
    QString path() const { return dir.filePath(QString::fromLatin1(statistics_file_name)); }
    QTemporaryDir dir;
    Level level = Level::standard;
};

TEST_F(Keeper, EachRoundIsSavedAndReadBackByTheNextGame) {
    StatisticsKeeper keeper(path(), [this] { return level; });
    // Attached before load, because a spy records only the signals sent after it was made.
    QSignalSpy messages(&keeper, &StatisticsKeeper::message);
    keeper.load();
    EXPECT_EQ(keeper.statistics(), Statistics{}) << "a missing file: nothing counted yet";
    keeper.round_ended({80, false, std::nullopt});
    level = Level::expert;
    // Counted for the expert, because the keeper asks for the level anew; the hint that follows
    // goes there too.
    keeper.round_ended({30, false, false});
    keeper.hint_used();
    EXPECT_EQ(messages.count(), 0);

    // The first keeper is still alive, so what is read here was saved during its calls and not on
    // its destruction.
    StatisticsKeeper next(path(), [] { return Level::standard; });
    next.load();
    EXPECT_EQ(next.statistics(), keeper.statistics());
    EXPECT_EQ(next.statistics().figures(Level::expert).hints_used, 1);
    EXPECT_EQ(next.statistics().figures(Level::expert).matches.lost, 1);
    EXPECT_FALSE(QFile::exists(path() + ".bak"));
}

TEST_F(Keeper, ADamagedFileIsSetAsideAndCountingStartsAfresh) {
    // The version is right but the objects never close, so the text is not valid JSON.
    const QByteArray damaged = "{\"version\": 1, \"levels\": ";
    write_all(path(), damaged);
    StatisticsKeeper keeper(path(), [this] { return level; });
    QSignalSpy messages(&keeper, &StatisticsKeeper::message);
    keeper.load();
    // An ASSERT, because the next line takes the first argument of the first message and needs one
    // to exist.
    ASSERT_EQ(messages.count(), 1);
    const QString text = messages.at(0).at(0).toString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path() + ".bak"))) << text.toStdString();
    EXPECT_TRUE(text.contains("damaged")) << text.toStdString();
    EXPECT_EQ(read_all(path() + ".bak"), damaged) << "the damaged file is kept as it was";
    // Moved, not copied: the usual path is free for the next save.
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(keeper.statistics(), Statistics{});

    keeper.round_ended({70, false, std::nullopt});
    const auto saved = parse_statistics(read_all(path()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->figures(Level::standard).rounds.played, 1);
    EXPECT_EQ(read_all(path() + ".bak"), damaged);
}

// CI runs as root, whom no folder's rights stop: a plain file stands where
// the data folder should be, so the save can only fail.
TEST_F(Keeper, AFolderThatCannotBeWrittenIsToldOnceAndPlayGoesOn) {
    write_all(dir.filePath("data"), "a file, not a folder");
    const QString blocked = dir.filePath("data/statistics.json");
    StatisticsKeeper keeper(blocked, [this] { return level; });
    QSignalSpy messages(&keeper, &StatisticsKeeper::message);
    keeper.load();
    EXPECT_EQ(messages.count(), 0) << "nothing to read is no fault";
    keeper.round_ended({70, false, std::nullopt});
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.at(0).at(0).toString().contains(QDir::toNativeSeparators(blocked)));
    // Two more changes while the path stays blocked; both are counted and neither repeats the
    // message.
    keeper.round_ended({50, false, true});
    keeper.hint_used();
    EXPECT_EQ(messages.count(), 1) << "told once, not after every round";
    EXPECT_EQ(keeper.statistics().figures(Level::standard).rounds.played, 2) << "the figures are still counted";
    EXPECT_EQ(keeper.statistics().figures(Level::standard).matches.won, 1);
}

TEST_F(Keeper, ResetForgetsAndSaves) {
    StatisticsKeeper keeper(path(), [this] { return level; });
    keeper.load();
    keeper.round_ended({70, false, true});
    keeper.reset();
    EXPECT_EQ(keeper.statistics(), Statistics{});
    // The file must hold empty statistics and not just be gone: a missing file would read as empty
    // bytes, which do not parse.
    EXPECT_EQ(parse_statistics(read_all(path())), Statistics{});
}

}  // namespace
}  // namespace velvaro
