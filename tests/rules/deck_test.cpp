// The shuffle and the deck file that lets the last deal be replayed.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>

#include "files/deck_file.h"
#include "rules/deck.h"
#include "rules/scripted_random.h"

namespace velvaro {
namespace {

namespace fs = std::filesystem;

// Checks the shuffle, the text of the deck file, and that a saved deal reads back unchanged while
// a damaged file is refused. in_order() and reversed() give known decks, so a test can tell a deck
// left alone from one that was overwritten. Tests that touch the disk use the DeckFile fixture,
// which sets up an empty folder before each test and removes it afterwards. Random draws come from
// a fixed seed or from a scripted list, so each run repeats the same shuffles.
Deck in_order() {
    Deck d{};
    std::iota(d.begin() + 1, d.end(), std::int16_t{1});
    return d;
}

// Position p holds card 41 - p, so position 1 has card 40. As 41 is odd, no position holds the
// same card as in in_order().
Deck reversed() {
    Deck d{};
    for (int p = 1; p <= kCards; ++p) d[p] = static_cast<std::int16_t>(kCards + 1 - p);
    return d;
}

// Binary mode keeps each "\r\n" as it is on disk, so line ends can be compared exactly. A file
// that cannot be opened reads as an empty string.
std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the text is written out before the
// caller reads the file.
void write_text(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// A fresh folder for each test's deck file.
class DeckFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("velvaro-deck-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name; the missing-file test
        // needs the folder to be empty.
        fs::remove_all(dir_);
        // A parameterized test has a slash in its name, as in
        // IsRefusedAndLeavesTheDeckAlone/empty, so the path can be nested and its parents have to
        // be created too.
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path file() const { return dir_ / kDeckFileName; }
    fs::path dir_;
};

TEST(Shuffle, EverySeedGivesEachCardOnceAndEveryCardReachesEveryPosition) {
    // One extra row and column let positions and cards be used as indexes without subtracting 1.
    std::array<std::array<bool, kCards + 1>, kCards + 1> reached{};  // [position][card]
    for (std::uint64_t seed = 0; seed < 20000; ++seed) {
        SeededRandom rng(seed);
        Deck deck{};
        shuffle_deck(deck, rng);
        // Has to come before the deck's values are used as indexes into reached, since a card
        // outside 0 to 40 would write out of bounds.
        ASSERT_TRUE(is_permutation_of_cards(deck)) << "seed " << seed;
        for (int p = 1; p <= kCards; ++p) reached[p][deck[p]] = true;
    }
    for (int p = 1; p <= kCards; ++p)
        for (int card = 1; card <= kCards; ++card)
            EXPECT_TRUE(reached[p][card]) << "card " << card << " never at position " << p;
}

TEST(Shuffle, DrawsOfTheEmptyEntryOrATakenCardAreDrawnAgain) {
    // Pool entry 0 is always empty and card 5 is taken by position 1: both
    // draws for position 2 are wasted, then card 7 is taken.
    std::vector<double> v{testing::ScriptedRandom::picking(5, 41), testing::ScriptedRandom::picking(0, 41),
                          testing::ScriptedRandom::picking(5, 41), testing::ScriptedRandom::picking(7, 41)};
    // The rest in pool order: each position takes the lowest card still free.
    for (int r = 1; r <= kCards; ++r) v.push_back(testing::ScriptedRandom::picking(r, 41));
    // One pass from 1 to 40 offers every card, so a pass for each position is enough however many
    // draws fall on cards already taken.
    for (int p = 3; p <= kCards; ++p)
        for (int r = 1; r <= kCards; ++r) v.push_back(testing::ScriptedRandom::picking(r, 41));
    testing::ScriptedRandom rng(v);
    Deck deck{};
    shuffle_deck(deck, rng);
    EXPECT_EQ(deck[1], 5);
    EXPECT_EQ(deck[2], 7);
    // After 7 the script goes on with 1, which is still free, so position 3 takes it.
    EXPECT_EQ(deck[3], 1);
    EXPECT_TRUE(is_permutation_of_cards(deck));
}

TEST_F(DeckFile, ShuffleWritesFortyLinesInDeckOrder) {
    SeededRandom rng(42);
    Deck deck{};
    ASSERT_TRUE(shuffle_and_save(deck, false, rng, file()));
    std::string expected;
    for (int p = 1; p <= kCards; ++p) expected += " " + std::to_string(deck[p]) + " \r\n";
    EXPECT_EQ(file_text(file()), expected);
    // Each of these lines is five bytes, so 15 bytes are three whole lines. With two digits a line
    // is six bytes, so the 10 bytes below are one line and the first four bytes of the next.
    EXPECT_EQ(deck_file_text(in_order()).substr(0, 15), " 1 \r\n 2 \r\n 3 \r\n");
    EXPECT_EQ(deck_file_text(reversed()).substr(0, 10), " 40 \r\n 39 ");
}

TEST_F(DeckFile, PendingReplayKeepsTheDeckAndTheFile) {
    const Deck kept = reversed();
    // The file and the deck hold different orders, so reading the file into the deck or saving the
    // deck over the file would both show.
    ASSERT_TRUE(write_deck_file(in_order(), file()));
    const std::string before = file_text(file());
    Deck deck = kept;
    // The script is empty and its counters must stay at 0: a pending replay may not use up any
    // chance.
    testing::ScriptedRandom no_draws({});
    EXPECT_TRUE(shuffle_and_save(deck, true, no_draws, file()));
    EXPECT_EQ(deck, kept);
    EXPECT_EQ(file_text(file()), before);
    EXPECT_EQ(no_draws.draws(), 0u);
    EXPECT_EQ(no_draws.reseeds(), 0);
}

TEST_F(DeckFile, ReadBackGivesTheSavedDeal) {
    SeededRandom rng(7);
    Deck dealt{};
    ASSERT_TRUE(shuffle_and_save(dealt, false, rng, file()));
    // Starts from another valid deck, so a read that reports success without filling the deck is
    // noticed.
    Deck read = in_order();
    ASSERT_TRUE(read_deck_file(read, file()));
    EXPECT_EQ(read, dealt);
}

// The label names the test case and is printed on failure in place of the text, which can be long
// or binary.
struct Damage {
    const char* what;
    std::string text;
    friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }
};

// With its defaults, lines(1, 40) is a well-formed file, so a damaged text can be built by
// changing one part of it.
std::string lines(int from, int to, const char* eol = " \r\n") {
    std::string s;
    for (int n = from; n <= to; ++n) s += " " + std::to_string(n) + eol;
    return s;
}

class DamagedDeckFile : public DeckFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedDeckFile, IsRefusedAndLeavesTheDeckAlone) {
    write_text(file(), GetParam().text);
    const Deck kept = reversed();
    Deck deck = kept;
    const FileResult r = read_deck_file(deck, file());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("cannot be repeated"), std::string::npos) << r.message;
    EXPECT_EQ(deck, kept);
}

// The binary case passes its length of 8 because a string literal starting with a zero byte would
// otherwise end there. The oversized case adds only blanks to a good file, so its size is what
// gets it refused.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedDeckFile,
    ::testing::Values(Damage{"empty", ""}, Damage{"blank lines only", "\r\n \r\n\n"},
                      Damage{"39 numbers", lines(1, 39)}, Damage{"41 numbers", lines(1, 40) + " 1 \r\n"},
                      Damage{"a repeated card", lines(1, 39) + " 39 \r\n"}, Damage{"card 0", " 0 \r\n" + lines(2, 40)},
                      Damage{"card 41", lines(1, 39) + " 41 \r\n"}, Damage{"negative", " -1 \r\n" + lines(2, 40)},
                      Damage{"non-numeric", " x \r\n" + lines(2, 40)}, Damage{"a fraction", " 1.0 \r\n" + lines(2, 40)},
                      Damage{"two numbers on one line", " 1 2 \r\n" + lines(3, 40)},
                      Damage{"huge number", " 99999999999999999999999 \r\n" + lines(2, 40)},
                      Damage{"binary junk", std::string("\x00\xff\x7f\x01 7\r\n", 8) + lines(1, 40)},
                      Damage{"far too large", lines(1, 40) + std::string(kMaxDeckFileBytes, ' ')}),
    [](const ::testing::TestParamInfo<Damage>& p) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "card 0" becomes card_0.
        // Labels must still differ after this change. The cast is needed because isalnum is
        // undefined for negative char values.
        for (const char c : std::string(p.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(DeckFile, MissingFileIsRefusedAndLeavesTheDeckAlone) {
    Deck deck = reversed();
    const FileResult r = read_deck_file(deck, file());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(deck, reversed());
}

TEST(DeckFileText, BlanksAndEitherLineEndAreAccepted) {
    const std::string forms[] = {
        lines(1, 40, "\n"),                                        // LF only
        lines(1, 40, "\r\n"),                                      // no trailing blank
        lines(1, 40, " \r\n").substr(0, lines(1, 40).size() - 2),  // no final line end
        "\t 1\t \r\n\r\n" + lines(2, 40, "   \n") + "\n\n",        // tabs, blank lines
    };
    for (const std::string& text : forms) {
        std::string why;
        const auto d = parse_deck_file(text, &why);
        // Stops here on a refusal, since d would be empty and could not be dereferenced below.
        ASSERT_TRUE(d) << why << " in:\n" << text;
        EXPECT_EQ(*d, in_order());
    }
}

TEST_F(DeckFile, AnUnwritablePlaceGivesAnErrorNotAnException) {
    SeededRandom rng(1);
    Deck deck{};
    // The first place lies in a folder that does not exist; the second is itself a folder, so it
    // cannot be opened as a file.
    for (const fs::path& place : {dir_ / "no such folder" / kDeckFileName, dir_}) {
        FileResult r;
        EXPECT_NO_THROW(r = shuffle_and_save(deck, false, rng, place));
        EXPECT_FALSE(r.ok) << place;
        EXPECT_NE(r.message.find(place.string()), std::string::npos) << r.message;
    }
    // A folder where the file should be cannot be read back either.
    Deck kept = reversed();
    EXPECT_FALSE(read_deck_file(kept, dir_));
    EXPECT_EQ(kept, reversed());
}

}  // namespace
}  // namespace velvaro
