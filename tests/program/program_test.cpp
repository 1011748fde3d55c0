// The real table window, driven the way a player drives it: clicks at the
// window pixels of Start, of the cards and of the deck, the menus, and
// quitting in every kind of wait. Clocks go on at once and the devices are
// silent; the program's folder is a temporary one.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <optional>
#include <random>

#include "table/table_seats.h"
#include "session.h"

namespace velvaro {
namespace {

TEST(ProgramWindow, PlaysAWholeRoundByClicksAtTheWindowPixels) {
    for (std::uint64_t seed : {3u, 11u}) {
        Session s(seed);
        TableWindow& w = s.program->window();
        EXPECT_EQ(w.windowTitle(), "Orsolab  -  Velvaro");
        ASSERT_TRUE(s.program->game().intro_showing());
        ASSERT_TRUE(w.start_button().isVisible());
        // The Start button sits right under the intro's dancer.
        const QRectF frame = s.view().to_widget(s.program->game().intro_frame_box());
        EXPECT_NEAR(w.start_button().geometry().top(), frame.bottom(), 2);
        EXPECT_NEAR(w.start_button().geometry().center().x(), frame.center().x(), 2);

        s.play_until([&] { return s.finished; });
        ASSERT_TRUE(s.finished) << "seed " << seed;
        Session::settle();
        EXPECT_FALSE(s.program->game().round_running());
        EXPECT_EQ(s.waits.human_cards, 20);
        EXPECT_FALSE(w.start_button().isVisible());
        EXPECT_EQ(s.program->game().seen().points(TableSeats::you) +
                      s.program->game().seen().points(TableSeats::across),
                  120);
        // The finished table stays on screen, the window usable.
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.isEnabled());
        EXPECT_TRUE(w.play_enabled());
    }
}

TEST(ProgramWindow, PressesInTheMarginsAndOnTheGreenAreIgnored) {
    Session s(5);
    TableWindow& w = s.program->window();
    w.setWindowState(Qt::WindowNoState);
    w.resize(1000, 500);  // wider than the table: margins left and right
    Session::settle();
    s.play_until([&] { return s.waits.pending == WaitFor::card; });
    ASSERT_EQ(s.waits.pending, WaitFor::card);
    const QRectF table = s.view().to_widget(QRectF(0, 0, 800, 600));
    ASSERT_GT(table.left(), 10);
    QTest::mouseClick(&s.view(), Qt::LeftButton, {}, QPoint(static_cast<int>(table.left() / 2), 300));
    QTest::mouseClick(&s.view(), Qt::LeftButton, {}, s.pixel_of({30, 300}));
    Session::settle();
    EXPECT_EQ(s.waits.human_cards, 0);
    s.click_a_card();
    EXPECT_EQ(s.waits.human_cards, 1);
}

class QuitIn : public ::testing::TestWithParam<const char*> {};

TEST_P(QuitIn, EndsTheProgramCleanly) {
    const std::string at = GetParam();
    Session s(7);
    Program& p = *s.program;
    if (at != "intro") {
        s.click_start();
        if (at == "deck") {
            // Play until the player must draw.
            s.play_until([&] { return s.waits.pending == WaitFor::deck; });
            ASSERT_EQ(s.waits.pending, WaitFor::deck);
        } else if (at == "pause" || at == "slide") {
            (at == "pause" ? s.pacer.hold : s.ticker.hold) = true;
            s.play_until([&] { return s.pacer.held || s.ticker.running; });
        } else {
            s.play_until([&] { return s.waits.pending == WaitFor::card; });
        }
    }
    ASSERT_TRUE(p.game().round_running());
    if (at == "slide") {
        // The table is disabled while the hand is collected; Quit stays
        // enabled, and the window manager's close request still quits.
        ASSERT_FALSE(p.window().play_enabled());
        ASSERT_TRUE(p.window().quit_item()->isEnabled());
        p.window().close();
    } else {
        p.window().quit_item()->trigger();
    }
    EXPECT_TRUE(p.quitting());
    // The program's event loop ends with status 0 (a watchdog fails the
    // test rather than hang it, should the quit never come).
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(p.game().round_running());
    EXPECT_FALSE(s.finished);
}

INSTANTIATE_TEST_SUITE_P(EveryWait, QuitIn, ::testing::Values("intro", "card", "deck", "pause", "slide"));

TEST(ProgramWindow, MenusWorkDuringTheIntroAndPanelsHideOnAClick) {
    Session s(9);
    TableWindow& w = s.program->window();
    Panels& panels = s.program->panels();

    // The play rate's check mark follows the choice.
    w.play_rate_item(3)->trigger();
    EXPECT_EQ(s.program->options().speed(), 3);
    EXPECT_TRUE(w.play_rate_item(3)->isChecked());
    EXPECT_FALSE(w.play_rate_item(1)->isChecked());
    w.music_item(0)->trigger();
    EXPECT_TRUE(w.music_item(0)->isChecked());

    // Rules over the table's corner; a click on the logo hides them.
    w.rules_english_item()->trigger();
    EXPECT_TRUE(w.panel(Panels::rules_english).isVisible());
    EXPECT_EQ(w.panel(Panels::rules_english).geometry().topLeft(), s.pixel_of({0, 0}));
    s.click_at(s.program->game().logo_box().center());
    EXPECT_FALSE(w.panel(Panels::rules_english).isVisible());

    // The information stays through a click on the logo, and goes with a
    // click inside its own text.
    w.info_item()->trigger();
    s.click_at(s.program->game().logo_box().center());
    ASSERT_TRUE(w.panel(Panels::info).isVisible());
    QTest::mouseClick(w.panel(Panels::info).viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(panels.visible(Panels::info));
    EXPECT_FALSE(w.panel(Panels::info).isVisible());
    EXPECT_TRUE(s.program->game().intro_showing());
}

TEST(ProgramWindow, ADeckFileThatCannotBeWrittenIsToldAndPlayGoesOn) {
    QTemporaryDir parent;
    Session s(13, parent.filePath("no-such-folder"));
    EXPECT_FALSE(s.program->window().message_shown().isEmpty());
    s.play_until([&] { return s.waits.human_cards == 2; });
    EXPECT_EQ(s.waits.human_cards, 2);
}

QByteArray random_bytes(int count, unsigned seed) {
    std::mt19937 gen(seed);
    QByteArray bytes;
    for (int i = 0; i < count; ++i) bytes.append(static_cast<char>(gen() & 0xff));
    return bytes;
}

void put_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Damaged option files are each told once, in a sentence that names the
// file and where it was set aside, and the damaged bytes are kept there;
// play goes on with the defaults.
TEST(ProgramWindow, DamagedOptionFilesAreToldOnceEachAndSetAside) {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QByteArray ini = random_bytes(300, 18);
    put_file(dir.filePath("velvaro.ini"), ini);
    put_file(dir.filePath("velset.osl"), "garbage");
    Session s(13, folder.path());
    const QString told = s.program->window().message_shown();
    EXPECT_EQ(told.count("velvaro.ini.bak"), 1) << told.toStdString();
    EXPECT_EQ(told.count("velset.osl.bak"), 1) << told.toStdString();
    EXPECT_EQ(file_bytes(dir.filePath("velvaro.ini.bak")), ini);
    EXPECT_EQ(file_bytes(dir.filePath("velset.osl.bak")), "garbage");
    EXPECT_FALSE(QFile::exists(dir.filePath("velset.osl")));
    EXPECT_EQ(s.program->options().speed(), speed_middle);
    EXPECT_EQ(s.program->preferences().opponent(), OpponentLevel::standard);
    s.play_until([&] { return s.waits.human_cards == 1; });
    EXPECT_EQ(s.waits.human_cards, 1);

    // Good files are read as they are: no word, no copy, not a byte changed.
    s.program.reset();
    put_file(dir.filePath("velset.osl"), " 3 \r\n 1 \r\n 0 \r\n");
    put_file(dir.filePath("velvaro.ini"), "[General]\nopponent=expert\nlanguage=en\n");
    QFile::remove(dir.filePath("velvaro.ini.bak"));
    QFile::remove(dir.filePath("velset.osl.bak"));
    Session good(13, folder.path());
    EXPECT_FALSE(good.program->window().message_shown().contains(".bak"))
        << good.program->window().message_shown().toStdString();
    EXPECT_EQ(file_bytes(dir.filePath("velset.osl")), " 3 \r\n 1 \r\n 0 \r\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("velvaro.ini.bak")));
    EXPECT_FALSE(QFile::exists(dir.filePath("velset.osl.bak")));
    EXPECT_EQ(good.program->options().speed(), speed_high);
    EXPECT_EQ(good.program->preferences().opponent(), OpponentLevel::expert);
}

// Without its music folder the game says so once, and the Music menu offers
// only None.
TEST(ProgramWindow, AMissingMusicFolderIsToldOnceAndItsPiecesAreGreyed) {
    QTemporaryDir without_music;
    Session s(13, without_music.path());
    const QString told = s.program->window().message_shown();
    EXPECT_EQ(told.count("The music folder"), 1) << told.toStdString();
    EXPECT_TRUE(s.program->window().music_item(0)->isEnabled());
    for (int track = 1; track <= music_track_count; ++track)
        EXPECT_FALSE(s.program->window().music_item(track)->isEnabled()) << track;
}

}  // namespace
}  // namespace velvaro
