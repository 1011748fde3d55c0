#include "round/intro_screen.h"

#include <QCoreApplication>

#include "table/colours.h"
#include "table/picture.h"

namespace velvaro {

namespace {

// Our one-line footer on the intro screen. Its translation is filed under
// the round's driver, which printed it first.
const char* const kFooter = QT_TRANSLATE_NOOP("velvaro::Game",
                                              "Velvaro - two-player Italian card game. Press Start to play.");

}  // namespace

IntroScreen::IntroScreen(Surface& surface, TableState& table, TableTexts& texts)
    : surface_(surface), table_(table), texts_(texts) {
    timer_.setInterval(124);
    connect(&timer_, &QTimer::timeout, this, &IntroScreen::next_frame);
}

void IntroScreen::paint() {
    surface_.set_back_colour(kIntroBlue);
    // The blue intro hides the table: no card lies under a press.
    table_.painted.clear();
    texts_.forget();
    logo_visible_ = true;
    surface_.paint(logo(), logo_box());
    surface_.set_font_size(8);
    texts_.print(TableTexts::kFooter, table_.layout.intro_footer_spot(),
                 QCoreApplication::translate("velvaro::Game", kFooter));
}

void IntroScreen::print_footer() {
    surface_.set_font_size(8);
    // Size and colour are both set here, so the footer does not depend on what was printed last.
    surface_.set_fore_colour(kWhite);
    texts_.print(TableTexts::kFooter, table_.layout.intro_footer_spot(),
                 QCoreApplication::translate("velvaro::Game", kFooter));
}

void IntroScreen::animate() {
    showing_ = true;
    // A counter of 0 shows frame 1 but stays 0, so the first tick paints frame 1 as well.
    surface_.paint(intro_frame(table_.intro_counter == 0 ? 1 : table_.intro_counter), frame_box());
    timer_.start();
}

void IntroScreen::close() {
    timer_.stop();
    showing_ = false;
    logo_visible_ = false;
}

void IntroScreen::next_frame() {
    // The counter runs 1 to 13 and wraps: after 13 it goes to 0 and the increment makes it 1.
    if (table_.intro_counter == 13) table_.intro_counter = 0;
    ++table_.intro_counter;
    surface_.paint(intro_frame(table_.intro_counter), frame_box());
}

}  // namespace velvaro
