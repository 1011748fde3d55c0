#pragma once
// F11 toggles a window between full screen and its usual maximised state;
// Escape leaves full screen. Escape is taken only while the window is full
// screen, so that otherwise it reaches whatever else wants it.
#include <QObject>

class QAction;
class QWidget;

namespace velvaro {

class FullScreenKeys : public QObject {
    Q_OBJECT
public:
    // Lives as long as window, its parent.
    explicit FullScreenKeys(QWidget& window);

    QAction* toggle_action() const { return toggle_; }
    QAction* leave_action() const { return leave_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle();
    void leave();

    QWidget& window_;
    QAction* toggle_;
    QAction* leave_;
};

}  // namespace velvaro
