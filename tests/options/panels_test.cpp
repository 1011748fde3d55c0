// The rules and information panels: menu commands work as switches showing at
// most one panel, clicks hide them, and the texts carry the card points.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "options/panels.h"

namespace velvaro {
namespace {

// Replays strings of one-letter commands on a fresh Panels object and compares which of the three
// panels are visible with the flags stored beside each string. Two more tests count the changed
// signals through a QSignalSpy and search the panel texts for exact lines. No Panels object is
// shared between tests, so each string starts from what a new one shows, which the empty string
// pins as nothing.
struct SwitchCase {
    const char* commands;  // E English, I Italiano, A Info, 2/3/4 click in a panel, L logo, H hide all
    bool english, italian, info;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SwitchCase. Without it a failing case would be shown as raw bytes instead of its commands.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << '"' << c.commands << '"'; }

class PanelSwitching : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(PanelSwitching, ShowsWhatTheCommandsLeaveOpen) {
    Panels panels;
    for (const char* c = GetParam().commands; *c; ++c) {
        switch (*c) {
        case 'E': panels.toggle_rules_english(); break;
        case 'I': panels.toggle_rules_italian(); break;
        case 'A': panels.toggle_info(); break;
        case '2': panels.hide(Panels::rules_english); break;
        case '3': panels.hide(Panels::rules_italian); break;
        case '4': panels.hide(Panels::info); break;
        case 'L': panels.hide_rules(); break;
        case 'H': panels.hide_all(); break;
        }
    }
    EXPECT_EQ(panels.visible(Panels::rules_english), GetParam().english) << GetParam().commands;
    EXPECT_EQ(panels.visible(Panels::rules_italian), GetParam().italian) << GetParam().commands;
    EXPECT_EQ(panels.visible(Panels::info), GetParam().info) << GetParam().commands;
}

// "AL" and "E3" are the rows where a hide must change nothing: hiding the rules leaves Info open,
// and a click meant for the Italian panel leaves the English one.
INSTANTIATE_TEST_SUITE_P(Commands, PanelSwitching,
                         ::testing::Values(SwitchCase{"", false, false, false}, SwitchCase{"E", true, false, false},
                                           SwitchCase{"EE", false, false, false}, SwitchCase{"EI", false, true, false},
                                           SwitchCase{"IA", false, false, true}, SwitchCase{"AE", true, false, false},
                                           SwitchCase{"EL", false, false, false}, SwitchCase{"AL", false, false, true},
                                           SwitchCase{"E2", false, false, false}, SwitchCase{"E3", true, false, false},
                                           SwitchCase{"A4", false, false, false},
                                           SwitchCase{"IH", false, false, false}));

TEST(Panels, ReportsEachPanelShownOrHidden) {
    Panels panels;
    QSignalSpy changed(&panels, &Panels::changed);
    panels.toggle_rules_english();
    panels.toggle_info();
    // Two commands give three signals, because showing Info first hides the English rules. The
    // assertion stops the test here, since at(2) below needs a third entry.
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(0).at(0).value<Panels::Panel>(), Panels::rules_english);
    EXPECT_TRUE(changed.at(0).at(1).toBool());
    EXPECT_EQ(changed.at(1).at(0).value<Panels::Panel>(), Panels::rules_english);
    EXPECT_FALSE(changed.at(1).at(1).toBool());
    EXPECT_EQ(changed.at(2).at(0).value<Panels::Panel>(), Panels::info);
    panels.hide(Panels::rules_english);  // already hidden: nothing to mirror
    EXPECT_EQ(changed.count(), 3);
}

TEST(Panels, TextsCarryTheCardPointsAndTheVersion) {
    const QString english = rules_english_text();
    // The line ends and trailing blanks belong to the match, so each entry must stand on a line of
    // its own with exactly this spacing.
    for (const char* line : {"\nAce 11  \n", "\nThree  10  \n", "\nGirl 2  \n", "\nHorse 3  \n", "\nKing 4  \n"})
        EXPECT_TRUE(english.contains(QLatin1String(line))) << line;
    const QString italian = rules_italian_text();
    for (const char* line : {"\nAsso 11  \n", "\nTre 10  \n", "\nDonna 2  \n", "\nCavallo 3  \n", "\nRe 4  \n"})
        EXPECT_TRUE(italian.contains(QLatin1String(line))) << line;
    EXPECT_TRUE(italian.contains(QLatin1String("Partita, Rivincita e Bella (Game, Return Game, Final Game)")));
    EXPECT_TRUE(information_text().contains(QLatin1String("Velvaro ver. 5.1")));
    EXPECT_TRUE(information_text().contains(QLatin1String("Carte triestine")));
    // The game is played against a friend online too.
    EXPECT_FALSE(information_text().contains(QLatin1String("one player")));
    EXPECT_TRUE(information_text().contains(QLatin1String("friend")));
}

}  // namespace
}  // namespace velvaro
