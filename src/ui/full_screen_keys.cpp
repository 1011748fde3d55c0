/*
 * Changes the window's state from two shortcuts, while an event filter follows that state to
 * decide whether Escape is taken.
 */
#include "ui/full_screen_keys.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

namespace velvaro {

FullScreenKeys::FullScreenKeys(QWidget& window) : QObject(&window), window_(window) {
    toggle_ = new QAction(this);
    toggle_->setShortcut(QKeySequence(Qt::Key_F11));
    leave_ = new QAction(this);
    leave_->setShortcut(QKeySequence(Qt::Key_Escape));
    leave_->setEnabled(window_.isFullScreen());
    // Actions added to the window answer while it is the active window.
    window_.addAction(toggle_);
    window_.addAction(leave_);
    connect(toggle_, &QAction::triggered, this, &FullScreenKeys::toggle);
    connect(leave_, &QAction::triggered, this, &FullScreenKeys::leave);
    // The window can enter or leave full screen without these actions, so Escape's action follows
    // the window's own event, not toggle() or leave().
    window_.installEventFilter(this);
}

void FullScreenKeys::toggle() {
    if (window_.isFullScreen()) leave();
    else window_.setWindowState(window_.windowState() | Qt::WindowFullScreen);
}

void FullScreenKeys::leave() {
    // Back to the maximised window the game always shows.
    window_.setWindowState((window_.windowState() & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
}

bool FullScreenKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::WindowStateChange) leave_->setEnabled(window_.isFullScreen());
    // The event is only watched: the base filter lets it through to the window.
    return QObject::eventFilter(watched, event);
}

}  // namespace velvaro
