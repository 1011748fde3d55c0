// The settings file: its exact bytes, what the reader makes of damaged
// files, and writes that fail without ending the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "options/settings.h"
#include "support/file_size_limit.h"

namespace velvaro {
namespace {

namespace fs = std::filesystem;

// Checks the three-number settings file at two levels: parse_settings on plain strings, and
// read_settings and write_settings on a real folder. The fixture makes an empty folder for each
// test and removes it afterwards, and its put and bytes helpers bypass the code under test.
// Reading has no error result and falls back to defaults, while writing returns an optional error,
// so an empty result means success.
class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time in separate folders.
        // Removing the folder first clears what an earlier run with the same id may have left.
        folder = fs::temp_directory_path() / ("velset_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // One test takes away write permission on the folder, and without it the entries inside
        // could not be deleted.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }
    // The temporary stream closes at the end of the statement, so the bytes are written before the
    // caller goes on. Binary mode keeps CR LF as given.
    void put(const std::string& bytes) { std::ofstream(folder / settings_file_name, std::ios::binary) << bytes; }
    std::string bytes() const {
        std::ifstream in(folder / settings_file_name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path folder;
};

TEST_F(SettingsFolder, WritesEachValueAsBlankDigitsBlankCrLf) {
    ASSERT_FALSE(write_settings(folder, {speed_low, 1, 0}));
    EXPECT_EQ(bytes(), " 1 \r\n 1 \r\n 0 \r\n");
    ASSERT_FALSE(write_settings(folder, {speed_high, 0, 6}));
    EXPECT_EQ(bytes(), " 3 \r\n 0 \r\n 6 \r\n");  // overwritten whole
    EXPECT_EQ(read_settings(folder), (Settings{speed_high, 0, 6}));
}

struct ParseCase {
    const char* text;
    Settings expected;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class SettingsText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SettingsText, ReadsThreeNumbersAndMendsWhatItCannotUse) {
    EXPECT_EQ(parse_settings(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// A number out of range is mended alone: " 7 " becomes 2 and the 1 and 1 after it stay. Text that
// is no number ends the reading, so "2x 1 1" gives 2, 0, 0 without using the later ones. The
// twenty-digit number is too large for an int or a 64-bit integer and counts as damage too. Text
// after the third number is ignored.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsText,
    ::testing::Values(ParseCase{" 2 \r\n 0 \r\n 5 \r\n", {2, 0, 5}},
                      ParseCase{"3 1 6", {3, 1, 6}},                  // blanks alone separate
                      ParseCase{"\n\n 1\t\r\n1\n4", {1, 1, 4}},       // so do line ends and tabs
                      ParseCase{"", {2, 0, 0}},                       // empty: Middle, nothing on
                      ParseCase{" 0 \r\n 1 \r\n 3 \r\n", {2, 1, 3}},  // a speed of 0 would stall every pause
                      ParseCase{" 7 \r\n 1 \r\n 1 \r\n", {2, 1, 1}},  // no such pace
                      ParseCase{" 2 \r\n 9 \r\n-1 \r\n", {2, 0, 0}},  // no such menu items
                      ParseCase{" 3 \r\n 1 \r\n", {3, 1, 0}},         // cut short: what was read stays
                      ParseCase{"2x 1 1", {2, 0, 0}},                 // damaged at the first number
                      ParseCase{" 3 \r\n YES \r\n 4", {3, 0, 0}},     // nothing after damage can be placed
                      ParseCase{"99999999999999999999 1 1", {2, 0, 0}},
                      ParseCase{" 1 \r\n 1 \r\n 2 \r\n and more", {1, 1, 2}}));

TEST_F(SettingsFolder, MissingOversizedOrUnreadableFileGivesMiddleAndNothingOn) {
    const Settings defaults{speed_middle, 0, 0};
    EXPECT_EQ(read_settings(folder), defaults);
    // The blanks alone fill the limit, so the numbers lie beyond it. A reader without the limit
    // would skip the blanks and return 3, 1, 1.
    put(std::string(settings_file_limit, ' ') + "3 1 1");
    EXPECT_EQ(read_settings(folder), defaults);
    fs::remove(folder / settings_file_name);
    fs::create_directory(folder / settings_file_name);
    EXPECT_EQ(read_settings(folder), defaults);
}

// Root writes into read-only folders, so each way of failing is tried where it can fail.
TEST_F(SettingsFolder, AFileThatCannotBeWrittenGivesAnErrorNamingIt) {
    const auto missing = folder / "no such folder";
    auto error = write_settings(missing, {1, 1, 1});
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("no such folder"), std::string::npos) << error->message;

    fs::create_directory(folder / settings_file_name);
    error = write_settings(folder, {1, 1, 1});
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find(settings_file_name), std::string::npos) << error->message;
    fs::remove(folder / settings_file_name);

    // A root user passes permission checks, so this write would succeed and the check would fail.
    if (::geteuid() != 0) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_TRUE(write_settings(folder, {1, 1, 1}));
    }
}

TEST_F(SettingsFolder, ASaveCutShortByAFullDiskKeepsTheOptionsLastSaved) {
    ASSERT_FALSE(write_settings(folder, {speed_high, 1, 6}));
    std::optional<WriteError> error;
    {
        // The new contents would be 15 bytes, five to a line, so a limit of 4 stops the save
        // within its first line.
        const FileSizeLimit full_disk(4);
        error = write_settings(folder, {speed_low, 0, 0});
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(bytes(), " 3 \r\n 1 \r\n 6 \r\n");
    // The settings file must be the only entry left; a temporary file from the failed save would
    // make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace velvaro
