// The option menus and the start-up, driven through recording devices: what
// each choice sends to the music and card-sound devices, what it writes, and
// the music's repeat.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "options/file_lookup.h"
#include "options/options.h"
#include "options/recording_device.h"

namespace velvaro {
namespace {

class OptionsTest : public ::testing::Test {
protected:
    void put_settings(const QByteArray& bytes) {
        QFile file(dir.filePath(settings_file_name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray settings_bytes() const {
        QFile file(dir.filePath(settings_file_name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString music(const char* title) const { return "open " + dir.path() + "/music/" + title + ".MID"; }

    QTemporaryDir dir;
    RecordingDevice music_device;
    RecordingDevice card_sound_device;
    Options options{dir.path(), &music_device, &card_sound_device};
};

TEST_F(OptionsTest, StartUpPlaysTheCheckedTrackAndOpensTheCardSound) {
    put_settings(" 2 \r\n 1 \r\n 3 \r\n");
    options.load();
    EXPECT_EQ(options.speed(), 2);
    EXPECT_EQ(options.music_track(), 3);
    EXPECT_EQ(music_device.commands, QStringList({music("Cool1"), "from 0", "play"}));
    EXPECT_EQ(card_sound_device.commands, QStringList({"open " + dir.path() + "/carta.wav"}));
}

TEST_F(OptionsTest, StartUpWithNothingOnOpensNothing) {
    put_settings(" 0 \r\n 0 \r\n 0 \r\n");
    options.load();
    EXPECT_EQ(options.speed(), speed_middle);
    EXPECT_TRUE(music_device.commands.isEmpty());
    EXPECT_TRUE(card_sound_device.commands.isEmpty());
}

TEST_F(OptionsTest, HighChangesOnlyTheFirstLine) {
    put_settings(" 1 \r\n 1 \r\n 4 \r\n");
    options.load();
    QSignalSpy changed(&options, &Options::changed);
    options.choose_play_rate(3);
    EXPECT_EQ(settings_bytes(), " 3 \r\n 1 \r\n 4 \r\n");
    EXPECT_EQ(options.speed(), 3);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(OptionsTest, MusicMenuClosesThenStartsTheChosenTrackFromTheBeginning) {
    options.choose_music(2);
    options.choose_music(2);  // the track that plays starts again
    EXPECT_EQ(music_device.commands,
              QStringList({"close", music("Chill1"), "from 0", "play", "close", music("Chill1"), "from 0", "play"}));
    EXPECT_EQ(settings_bytes(), " 2 \r\n 0 \r\n 2 \r\n");
    music_device.commands.clear();
    options.choose_music(0);
    EXPECT_EQ(music_device.commands, QStringList({"close"}));
    EXPECT_EQ(settings_bytes(), " 2 \r\n 0 \r\n 0 \r\n");
    EXPECT_EQ(options.music_track(), 0);
}

TEST_F(OptionsTest, CardRustleMenuReopensOnYesAndStaysSilentOnNo) {
    options.choose_card_sound(1);
    options.play_card_sound();
    options.play_card_sound();  // each card's sound from its beginning
    EXPECT_EQ(card_sound_device.commands,
              QStringList({"close", "open " + dir.path() + "/carta.wav", "play", "from 0", "play", "from 0"}));
    card_sound_device.commands.clear();
    options.choose_card_sound(0);
    options.play_card_sound();
    EXPECT_EQ(card_sound_device.commands, QStringList({"close"}));
    EXPECT_EQ(settings_bytes(), " 2 \r\n 0 \r\n 0 \r\n");
}

// The music repeats whether it started with the game or from the menu; a
// report that comes before the end leaves it alone.
TEST_F(OptionsTest, MusicRepeatsWhenItReachesItsEndOnly) {
    for (bool from_menu : {false, true}) {
        SCOPED_TRACE(from_menu ? "chosen from the menu" : "started with the game");
        music_device.set_notify(false);
        if (from_menu) {
            options.choose_music(6);
        } else {
            put_settings(" 2 \r\n 0 \r\n 6 \r\n");
            options.load();
        }
        music_device.commands.clear();
        music_device.report_at(music_device.piece_length - 1000);
        EXPECT_TRUE(music_device.commands.isEmpty());
        music_device.report_at(music_device.piece_length);
        EXPECT_EQ(music_device.commands, QStringList({"from 0", "play"}));
    }
}

TEST_F(OptionsTest, OptionsThatCannotBeSavedStayInForceAndAreReported) {
    QDir(dir.path()).mkdir(settings_file_name);  // the file's place is taken by a folder
    QSignalSpy message(&options, &Options::message);
    options.choose_play_rate(1);
    EXPECT_EQ(options.speed(), 1);
    ASSERT_EQ(message.count(), 1);
    EXPECT_TRUE(message.at(0).at(0).toString().startsWith("The options could not be saved: "));
}

TEST_F(OptionsTest, FilesAreFoundWhateverTheirLetterCase) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("MUSIC"));
    QFile(dir.path() + "/MUSIC/gd_vibes.mid").open(QIODevice::WriteOnly);
    QFile(dir.path() + "/Carta.WAV").open(QIODevice::WriteOnly);
    EXPECT_EQ(options.music_file(5), dir.path() + "/MUSIC/gd_vibes.mid");
    EXPECT_EQ(options.card_sound_file(), dir.path() + "/Carta.WAV");
    EXPECT_EQ(options.music_file(1), dir.path() + "/music/Velvaro.MID");  // none there: the name as given
}

// A settings file that is not ours is told once and set aside with its
// bytes; a good one is read as it is, with no word and no byte changed.
TEST_F(OptionsTest, ADamagedSettingsFileIsToldAndSetAsideAGoodOneIsLeftAlone) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("music"));  // no word on the music here
    for (int t = 1; t <= music_track_count; ++t)
        QFile(dir.filePath(QStringLiteral("music/%1.MID").arg(music_captions[t]))).open(QIODevice::WriteOnly);
    for (const char* damaged : {"garbage", " 0 \r\n 1 \r\n 3 \r\n", " 2 \r\n 1 \r\n", ""}) {
        put_settings(damaged);
        const QStringList problems = options.load();
        ASSERT_EQ(problems.size(), 1) << damaged;
        EXPECT_TRUE(problems[0].contains(dir.filePath("velset.osl.bak"))) << problems[0].toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(settings_file_name)));
        QFile backup(dir.filePath("velset.osl.bak"));
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
        EXPECT_EQ(backup.readAll(), QByteArray(damaged));
    }
    EXPECT_EQ(options.speed(), speed_middle);
    for (const char* good : {" 1 \r\n 1 \r\n 6 \r\n", "3 0 2"}) {
        QFile::remove(dir.filePath("velset.osl.bak"));
        put_settings(good);
        EXPECT_TRUE(options.load().isEmpty()) << good;
        EXPECT_EQ(settings_bytes(), QByteArray(good));
        EXPECT_FALSE(QFile::exists(dir.filePath("velset.osl.bak")));
    }
    EXPECT_EQ(options.speed(), 3);
    // No file at all: the defaults, quietly.
    QFile::remove(dir.filePath(settings_file_name));
    EXPECT_TRUE(options.load().isEmpty());
}

// Music that is not there is told once, at start-up, and its menu items
// cannot be chosen; None always can.
TEST_F(OptionsTest, MissingMusicIsToldOnceAndCannotBeChosen) {
    QStringList problems = options.load();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("music folder")) << problems[0].toStdString();
    EXPECT_TRUE(options.music_playable(0));
    for (int t = 1; t <= music_track_count; ++t) EXPECT_FALSE(options.music_playable(t)) << t;

    ASSERT_TRUE(QDir(dir.path()).mkpath("Music"));
    QFile(dir.filePath("Music/chill1.mid")).open(QIODevice::WriteOnly);
    problems = options.load();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("Velvaro, Cool1, Amb_iant, Gd_vibes, Net_velvaro")) << problems[0].toStdString();
    EXPECT_TRUE(options.music_playable(2));
    EXPECT_FALSE(options.music_playable(3));
}

}  // namespace
}  // namespace velvaro
