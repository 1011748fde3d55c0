#pragma once
// The intro before a match: the blue screen with the logo and a footer, and
// the dancer's frames brought to the front one after another while the
// screen waits for Start.
#include <QObject>
#include <QRectF>
#include <QTimer>

#include "round/table_texts.h"
#include "table/surface.h"
#include "table/table_state.h"

namespace velvaro {

class IntroScreen : public QObject {
    Q_OBJECT
public:
    IntroScreen(Surface& surface, TableState& table, TableTexts& texts);

    // Before the shuffle: the blue screen, the logo and the footer.
    void paint();
    // The first frame shows and the next ones follow until Start.
    void animate();
    // Start was pressed, or a later round of the match needs no intro.
    void close();
    // The round is abandoned: no more frames.
    void stop() { timer_.stop(); }
    // One step of the animation (every 124 ms while the intro shows).
    void next_frame();
    // The footer again in the language now in force.
    void print_footer();

    bool showing() const { return showing_; }
    bool logo_visible() const { return logo_visible_; }
    QRectF logo_box() const { return table_.layout.logo_box(); }
    QRectF frame_box() const { return table_.layout.intro_frame_box(); }

private:
    Surface& surface_;
    TableState& table_;
    TableTexts& texts_;
    QTimer timer_;
    bool showing_ = false;
    bool logo_visible_ = false;
};

}  // namespace velvaro
