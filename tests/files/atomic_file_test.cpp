// Saves that are whole or not at all: the deck file and every other file
// written through write_file_atomically keep their old bytes when a save
// fails, and no temporary file is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/deck_file.h"
#include "files/atomic_file.h"
#include "rules/deck.h"
#include "support/file_size_limit.h"

namespace velvaro {
namespace {

namespace fs = std::filesystem;

class AtomicSave : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name are part of the folder's name, so that tests running
        // side by side do not share files.
        dir = fs::temp_directory_path() / ("velvaro-atomic-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Sorted, because a directory is listed in no fixed order. A temporary file left in the folder
    // shows up here as an extra name.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir)) found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    fs::path dir;
};

TEST_F(AtomicSave, WritesTheExactBytesAndReplacesAnOldFileWhole) {
    const fs::path file = dir / "dati";
    // An empty return means success, a filled one holds the reason for the failure. The length is
    // given because a bare literal would end at its inner zero byte: 27 characters of text, \r,
    // \n, the zero, x and the literal's closing zero make 32.
    ASSERT_FALSE(write_file_atomically(file, std::string("a much longer first version\r\n\0x", 32)));
    EXPECT_EQ(read(file), std::string("a much longer first version\r\n\0x", 32));
    ASSERT_FALSE(write_file_atomically(file, " 1 \r\n"));
    EXPECT_EQ(read(file), " 1 \r\n");  // nothing of the longer file is left
    EXPECT_EQ(names(), std::vector<std::string>{"dati"});
}

// A full disk cuts the write short; the limit stops root as well.
TEST_F(AtomicSave, AWriteCutShortKeepsTheOldFileAndLeavesNoTemporaryFile) {
    Deck in_order{};
    for (int p = 1; p <= kCards; ++p) in_order[p] = static_cast<std::int16_t>(p);
    const fs::path file = dir / kDeckFileName;
    ASSERT_TRUE(write_deck_file(in_order, file));
    const std::string before = read(file);

    // Position 1 now holds kCards instead of 1, so a file partly overwritten with this deck could
    // not pass for the old one.
    Deck reversed{};
    for (int p = 1; p <= kCards; ++p) reversed[p] = static_cast<std::int16_t>(kCards + 1 - p);
    FileResult saved;
    {
        // The limit object lives only in this block, so the checks below run after it is gone; the
        // result is declared outside to outlive it.
        const FileSizeLimit full_disk(50);
        saved = write_deck_file(reversed, file);
    }
    EXPECT_FALSE(saved.ok);
    EXPECT_NE(saved.message.find(file.string()), std::string::npos) << saved.message;
    EXPECT_EQ(read(file), before);
    EXPECT_EQ(names(), std::vector<std::string>{kDeckFileName});
}

TEST_F(AtomicSave, ARenameThatFailsLeavesWhatWasThereAndNoTemporaryFile) {
    // A folder with a file in it stands at the target's name, and a plain file cannot be renamed
    // over a folder.
    fs::create_directory(dir / "dati");
    fs::path inside = dir / "dati" / "keep";
    std::ofstream(inside) << "kept";
    const auto why = write_file_atomically(dir / "dati", "x");
    ASSERT_TRUE(why);
    EXPECT_FALSE(why->empty());
    EXPECT_EQ(read(inside), "kept");
    EXPECT_EQ(names(), std::vector<std::string>{"dati"});

    // A missing parent folder is an error too: the save does not create it.
    EXPECT_TRUE(write_file_atomically(dir / "no such folder" / "dati", "x"));
    EXPECT_EQ(names(), std::vector<std::string>{"dati"});
}

}  // namespace
}  // namespace velvaro
