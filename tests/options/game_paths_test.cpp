// Where the game finds its data and keeps its files: beside the executable
// in the build tree and a portable copy, in the desktop's folders once
// installed or when its folder cannot be written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "options/game_paths.h"

namespace velvaro {
namespace {

// Checks how paths_for_program chooses the game's folders from two inputs: the folder that holds
// the executable, and a function that says whether a folder can be written. A test builds its tree
// under one temporary root, passes yes or no in place of the real check, and compares the result
// with paths joined by hand. SetUp points both XDG variables into that root before the test's body
// runs, so the desktop's folders fall inside it too. Choosing paths comes first and make_folders
// afterwards, as a separate step that answers with an empty string when nothing went wrong.
class GamePlaces : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("XDG_CONFIG_HOME", root.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", root.filePath("data").toUtf8());
    }
    // Runs before root is destroyed and its folder removed, so no later test in the same process
    // is sent to a folder that is gone.
    void TearDown() override {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
    }
    QString make(const QString& relative) const {
        QDir().mkpath(root.filePath(relative));
        return root.filePath(relative);
    }
    // The parent folder must exist already, since opening a QFile makes no folders. The ASSERT
    // leaves only this helper: the calling test is marked failed but goes on.
    void touch(const QString& relative) const {
        QFile file(root.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Both ignore the folder they are asked about, so the tests give the same result for root, who
    // can write nearly anywhere.
    static bool yes(const QString&) { return true; }
    static bool no(const QString&) { return false; }

    QTemporaryDir root;
};

TEST_F(GamePlaces, TheBuildTreeKeepsEverythingBesideTheExecutable) {
    const QString build = make("build");
    // An empty carta.wav is the only data here, while the cdrom test has only a music folder;
    // either is enough for resources_dir to stay beside the executable.
    touch("build/carta.wav");
    const GamePaths paths = paths_for_program(build, yes);
    EXPECT_TRUE(paths.beside_program);
    EXPECT_EQ(paths.resources_dir, build);
    EXPECT_EQ(paths.settings_file(), build + "/velset.osl");
    EXPECT_EQ(paths.preferences_file(), build + "/velvaro.ini");
    EXPECT_EQ(paths.deck_file(), build + "/dati");
    EXPECT_EQ(paths.statistics_file(), build + "/statistics.json");
    EXPECT_EQ(paths.translations_dir(), build + "/translations");
}

TEST_F(GamePlaces, AFolderThatCannotBeWrittenSendsTheFilesToTheDesktopsFolders) {
    const QString copy = make("cdrom");
    make("cdrom/music");
    const GamePaths paths = paths_for_program(copy, no);
    EXPECT_FALSE(paths.beside_program);
    EXPECT_EQ(paths.resources_dir, copy);  // the data is still read from where it is
    EXPECT_EQ(paths.settings_file(), root.filePath("config/velvaro/velset.osl"));
    EXPECT_EQ(paths.preferences_file(), root.filePath("config/velvaro/velvaro.ini"));
    EXPECT_EQ(paths.deck_file(), root.filePath("data/velvaro/dati"));
    EXPECT_EQ(paths.statistics_file(), root.filePath("data/velvaro/statistics.json"));
}

// Root can write into bin/, and so can the player into ~/.local/bin; the
// game still keeps its files out of a folder shared with other programs.
TEST_F(GamePlaces, AnInstalledGameReadsShareAndNeverWritesBesideItsExecutable) {
    const QString bin = make("prefix/bin");
    make("prefix/share/velvaro/music");
    for (const auto& writable : {yes, no}) {
        const GamePaths paths = paths_for_program(bin, writable);
        EXPECT_FALSE(paths.beside_program);
        EXPECT_EQ(paths.resources_dir, root.filePath("prefix/share/velvaro"));
        EXPECT_EQ(paths.translations_dir(), root.filePath("prefix/share/velvaro/translations"));
        EXPECT_EQ(paths.config_dir, root.filePath("config/velvaro"));
        EXPECT_EQ(paths.data_dir, root.filePath("data/velvaro"));
    }
}

TEST_F(GamePlaces, TheRealCheckTellsAWritableFolderFromAMissingOne) {
    EXPECT_TRUE(folder_is_writable(root.path()));
    EXPECT_FALSE(folder_is_writable(root.filePath("missing")));
    touch("a file");
    EXPECT_FALSE(folder_is_writable(root.filePath("a file")));
}

TEST_F(GamePlaces, TheDesktopsFoldersAreMadeAndAFolderInTheWayIsTold) {
    const GamePaths paths = paths_for_program(make("cdrom"), no);
    EXPECT_EQ(paths.make_folders(), QString());
    EXPECT_TRUE(QFileInfo(paths.config_dir).isDir());
    EXPECT_TRUE(QFileInfo(paths.data_dir).isDir());

    // The first make_folders left a real data folder. It has to go before a plain file can take
    // its name, and then data/velvaro cannot be made beneath it.
    QDir(root.filePath("data")).removeRecursively();
    touch("data");
    const QString problem = paths.make_folders();
    EXPECT_TRUE(problem.contains(paths.data_dir)) << problem.toStdString();
}

TEST_F(GamePlaces, TheProgramsOwnFolderIsNeverMade) {
    const QString missing = root.filePath("no-such-folder");
    EXPECT_EQ(paths_in_one_folder(missing).make_folders(), QString());
    EXPECT_FALSE(QFileInfo::exists(missing));
}

}  // namespace
}  // namespace velvaro
