// The program with its files in the desktop's folders: the options and the
// deal land there byte for byte, the data folder is only read, and the
// information panel says where the files are.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <QAction>
#include <QTextEdit>

#include "session.h"

namespace velvaro {
namespace {

QByteArray bytes_of(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

TEST(ProgramPaths, OptionsAndTheDealLandInTheDesktopsFolders) {
    QTemporaryDir root;
    QDir(root.path()).mkpath("share");
    const GamePaths paths{root.filePath("share"), root.filePath("config/velvaro"), root.filePath("data/velvaro"),
                          false};
    Session s(21, {}, paths);
    TableWindow& w = s.program->window();

    w.play_rate_item(1)->trigger();
    w.card_rustle_item(1)->trigger();
    EXPECT_EQ(bytes_of(paths.settings_file()), QByteArray(" 1 \r\n 1 \r\n 0 \r\n"));

    s.click_start();
    EXPECT_EQ(bytes_of(paths.deck_file()).count("\r\n"), 40);
    EXPECT_TRUE(QDir(paths.resources_dir).isEmpty());
    EXPECT_TRUE(QDir(s.dir.path()).isEmpty());  // the program's folder stays untouched

    w.info_item()->trigger();
    const QString info = w.panel(Panels::info).toPlainText();
    EXPECT_TRUE(info.contains(paths.config_dir)) << info.toStdString();
    EXPECT_TRUE(info.contains(paths.data_dir)) << info.toStdString();
}

}  // namespace
}  // namespace velvaro
