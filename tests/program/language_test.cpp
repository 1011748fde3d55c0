// The program in Italian: the menus and the score screen from the catalogue
// compiled beside the test, Options > Language switching at once and
// remembered in velvaro.ini, --lang over the remembered choice, and a missing
// catalogue told while the game goes on in English.
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>
#include <optional>
#include <string>
#include <gtest/gtest.h>

#include "table/table_seats.h"
#include "session.h"
#include "ui/statistics_window.h"

namespace velvaro {
namespace {

// The menu bar's titles, then each menu's items, as the player reads them.
QStringList menu_texts(QMainWindow& w) {
    QStringList texts;
    for (QAction* a : w.menuBar()->actions()) {
        texts << a->text();
        if (QMenu* m = a->menu())
            for (QAction* item : m->actions()) {
                if (item->isSeparator()) continue;
                texts << QStringLiteral("  ") + item->text();
                if (QMenu* sub = item->menu())
                    for (QAction* subitem : sub->actions()) texts << QStringLiteral("    ") + subitem->text();
            }
    }
    return texts;
}

// The menus a line each, as they stand in the menu bar.
// clang-format off
const QStringList kEnglishTableMenus = {
    "&Options", "  &Play rate", "    Low", "    Middle", "    High", "  &Language", "    English", "    Italiano",
    "  &Opponent", "    Standard", "    Expert", "    &Engine...", "  &Hint", "  Last h&and", "  &Draw for me",
    "&Network", "  &Join a match...", "  &Play online...", "  &Host a match...", "  &Leave the match",
    "&Sounds", "  &Card_rustle", "    NO", "    YES",
    "&Music", "  None", "  Velvaro", "  Chill1", "  Cool1", "  Amb_iant", "  Gd_vibes", "  Net_velvaro",
    "&Rules", "  English", "  Italiano", "&Info", "S&tatistics", "&Quit"};
const QStringList kItalianTableMenus = {
    "&Opzioni", "  &Velocit\u00e0 di gioco", "    Bassa", "    Media", "    Alta", "  &Lingua", "    English",
    "    Italiano", "  &Avversario", "    Normale", "    Esperto", "    &Motore...", "  &Suggerimento", "  &Ultima mano", "  &Pesca per me",
    "Re&te", "  &Entra in una partita...", "  &Gioca in rete...", "  &Ospita una partita...", "  &Abbandona la partita", "&Suoni", "  &Fruscio delle carte", "    NO", "    S\u00cc",
    "&Musica", "  Nessuna", "  Velvaro", "  Chill1", "  Cool1", "  Amb_iant", "  Gd_vibes", "  Net_velvaro",
    "&Regole", "  English", "  Italiano", "&Info", "S&tatistiche", "&Esci"};
const QStringList kEnglishScoreMenus = {"&Game", "  Repeat the last hand", "  New game", "  Continue", "Re&view", "&Quit"};
const QStringList kItalianScoreMenus = {"&Gioco", "  Ripeti l'ultima mano", "  Nuova partita", "  Continua",
                                        "Ana&lisi", "&Esci"};
// clang-format on

void speak(Language language, ProgramConfig& c) { c.language = language; }

TEST(Language, ItalianMenusAndAnItalianRoundOnTheScoreScreen) {
    Session s(5, {}, {}, [](ProgramConfig& c) { speak(Language::italian, c); });
    Program& p = *s.program;
    EXPECT_EQ(p.translation().current(), Language::italian);
    EXPECT_EQ(menu_texts(p.window()), kItalianTableMenus);
    EXPECT_EQ(menu_texts(p.score_screen()), kItalianScoreMenus);
    EXPECT_EQ(p.window().start_button().text(), "Inizia");
    EXPECT_TRUE(p.window().language_item(Language::italian)->isChecked());
    EXPECT_FALSE(p.window().language_item(Language::english)->isChecked());
    // The rules keep their two languages; the information speaks Italian.
    EXPECT_TRUE(p.window().panel(Panels::rules_english).toPlainText().startsWith("THE RULES OF VELVARO"));
    EXPECT_TRUE(p.window().panel(Panels::info).toPlainText().contains("Contro il computer"));

    s.play_until([&] { return s.finished; });
    ASSERT_TRUE(s.finished);
    Session::settle();
    ScoreScreen& score = p.score_screen();
    EXPECT_EQ(score.title_text(), "PUNTEGGI  Partita");
    const int computer = s.program->game().seen().points(TableSeats::across);
    ASSERT_NE(computer, 60) << "a seed with a drawn first round shows no history";
    const QString expected = computer > 60 ? QStringLiteral("-Computer %1/%2").arg(computer, 3).arg(120 - computer, 3)
                                           : QStringLiteral("-Tu       %1/%2").arg(120 - computer, 3).arg(computer, 3);
    EXPECT_EQ(score.history_lines(), QStringList({"", expected}));
}

TEST(Language, OptionsLanguageSwitchesAtOnceAndIsRemembered) {
    QTemporaryDir folder;
    {
        Session s(5, folder.path());
        Program& p = *s.program;
        EXPECT_EQ(menu_texts(p.window()), kEnglishTableMenus);
        s.play_until([&] { return s.finished; });
        ASSERT_TRUE(s.finished);
        Session::settle();
        const QString english_title = p.score_screen().title_text();
        EXPECT_EQ(english_title, "SCORES  Game");
        const QStringList english_history = p.score_screen().history_lines();

        p.window().language_item(Language::italian)->trigger();
        Session::settle();
        EXPECT_EQ(menu_texts(p.window()), kItalianTableMenus);
        EXPECT_EQ(menu_texts(p.score_screen()), kItalianScoreMenus);
        EXPECT_EQ(p.score_screen().title_text(), "PUNTEGGI  Partita");
        EXPECT_TRUE(p.window().language_item(Language::italian)->isChecked());
        EXPECT_FALSE(p.window().language_item(Language::english)->isChecked());
        const QSettings ini(QDir(folder.path()).filePath("velvaro.ini"), QSettings::IniFormat);
        EXPECT_EQ(ini.value("language").toString(), "it");

        // And back, every text exactly as it was.
        p.window().language_item(Language::english)->trigger();
        Session::settle();
        EXPECT_EQ(menu_texts(p.window()), kEnglishTableMenus);
        EXPECT_EQ(menu_texts(p.score_screen()), kEnglishScoreMenus);
        EXPECT_EQ(p.score_screen().title_text(), english_title);
        EXPECT_EQ(p.score_screen().history_lines(), english_history);
        p.window().language_item(Language::italian)->trigger();
    }
    // The next start speaks the remembered language; --lang still wins.
    Session remembered(5, folder.path(), {}, [](ProgramConfig& c) { c.language.reset(); });
    EXPECT_EQ(remembered.program->translation().current(), Language::italian);
    EXPECT_EQ(menu_texts(remembered.program->window()), kItalianTableMenus);
    remembered.program.reset();
    Session overridden(5, folder.path(), {}, [](ProgramConfig& c) { speak(Language::english, c); });
    EXPECT_EQ(menu_texts(overridden.program->window()), kEnglishTableMenus);
}

// The table as a player sees it at a moment of the round: at the intro, or
// once a few hands are played and the player's card is awaited.
struct TableSeen {
    QImage image;
    QString status;  // what the narrator says of the table
};

TableSeen table_at(const char* moment, Language start, std::optional<Language> switch_to) {
    Session s(5, {}, {}, [&](ProgramConfig& c) { speak(start, c); });
    if (std::string(moment) == "round") {
        s.play_until([&] { return s.waits.pending == WaitFor::card && s.program->game().seen().tricks_played() >= 3; });
        EXPECT_EQ(s.waits.pending, WaitFor::card);
    }
    if (switch_to) s.program->choose_language(*switch_to);
    Session::settle();
    return {s.program->surface().image().copy(), s.program->narrator().status()};
}

// After a switch the table looks, and its status reads, exactly as they do
// for a player who spoke the new language from the start: no word of the old
// one is left ("White is the turn turno"), none waits for the next hand.
TEST(Language, ASwitchPrintsEveryTextOfTheTableAgainAtOnce) {
    for (const char* moment : {"intro", "round"}) {
        for (const auto& [from, to] :
             {std::pair{Language::italian, Language::english}, std::pair{Language::english, Language::italian}}) {
            const TableSeen expected_seen = table_at(moment, to, std::nullopt);
            const TableSeen switched_seen = table_at(moment, from, to);
            EXPECT_EQ(switched_seen.status, expected_seen.status);
            const QImage& expected = expected_seen.image;
            const QImage& switched = switched_seen.image;
            ASSERT_EQ(switched.size(), expected.size());
            // The intro's dancer steps on a timer of its own: its box is left out.
            const double ppu = expected.width() / Surface::kWidth;
            const QRectF dancer = Layout{}.intro_frame_box();
            const QRect skipped = std::string(moment) == "intro"
                                      ? QRectF(dancer.topLeft() * ppu, dancer.size() * ppu).toAlignedRect()
                                      : QRect();
            int differing = 0;
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    differing += !skipped.contains(x, y) && switched.pixel(x, y) != expected.pixel(x, y);
            EXPECT_EQ(differing, 0) << moment << ", to " << language_code(to).toStdString();
        }
    }
}

// Qt's own buttons speak Italian with the game (its catalogue qtbase_it),
// and each opponent level has one name wherever it is shown.
TEST(Language, QtsOwnButtonsAndTheLevelsNamesAreItalianToo) {
    Session s(5, {}, {}, [](ProgramConfig& c) { speak(Language::italian, c); });
    Program& p = *s.program;
    EXPECT_EQ(p.window().opponent_item(0)->text(), "Normale");
    EXPECT_EQ(p.window().opponent_item(1)->text(), "Esperto");
    p.show_statistics();
    StatisticsWindow* window = p.statistics_window();
    ASSERT_NE(window, nullptr);
    auto* buttons = window->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Close)->text(), "Chiudi");
    QStringList labels;
    for (const QLabel* label : window->findChildren<QLabel*>()) labels << label->text();
    const QString all = labels.join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains("Normale")) << all.toStdString();
    EXPECT_TRUE(all.contains("Esperto")) << all.toStdString();
    EXPECT_FALSE(all.contains("Standard")) << all.toStdString();

    // Reset asks in Italian, without a loop of its own; No keeps everything.
    window->ask_to_reset();
    QMessageBox* question = window->reset_question();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isVisible());
    EXPECT_EQ(question->button(QMessageBox::Yes)->text(), "&S\u00ec");
    EXPECT_EQ(question->button(QMessageBox::No)->text(), "&No");
    p.statistics().hint_used();
    question->button(QMessageBox::No)->click();
    Session::settle();
    EXPECT_EQ(window->reset_question(), nullptr);
    EXPECT_EQ(p.statistics().statistics().figures(Level::standard).hints_used, 1);
    window->ask_to_reset();
    window->reset_question()->button(QMessageBox::Yes)->click();
    Session::settle();
    EXPECT_EQ(p.statistics().statistics().figures(Level::standard).hints_used, 0);
}

TEST(Language, AMissingCatalogueIsToldAndTheGameGoesOnInEnglish) {
    QTemporaryDir empty;
    Session s(5, {}, {}, [&](ProgramConfig& c) {
        speak(Language::italian, c);
        c.translations_dir = empty.path();
    });
    Program& p = *s.program;
    EXPECT_EQ(p.translation().current(), Language::english);
    EXPECT_EQ(menu_texts(p.window()), kEnglishTableMenus);
    EXPECT_TRUE(p.window().message_shown().contains("velvaro_it.qm")) << p.window().message_shown().toStdString();
    EXPECT_TRUE(p.window().language_item(Language::english)->isChecked());
    s.play_until([&] { return s.finished; });
    EXPECT_TRUE(s.finished);
}

// What is said of a person fits any name: Italian gives no man's ending to
// a sentence about Ann, and a winner is said in plain words.
TEST(Language, ItalianSentencesAboutAPersonFitAnyName) {
    Session s(5, {}, {}, [](ProgramConfig& c) { speak(Language::italian, c); });
    const QString back = QCoreApplication::translate("velvaro::OnlinePlay", "%1 is back.").arg("Ann");
    EXPECT_FALSE(back.contains("tornato")) << back.toStdString();
    EXPECT_TRUE(back.contains("Ann"));
    const QString winner = QCoreApplication::translate("velvaro::ScoreScreen", "%1 is the winner").arg("Ann");
    EXPECT_NE(winner, "Ann is the winner") << "translated";
    EXPECT_TRUE(winner.contains("Ann"));
}

}  // namespace
}  // namespace velvaro
