#pragma once
// The Network menu's window: who the player is, which server, and a new
// friend's match or a friend's code; then, while the friend is awaited, the
// code to pass on and the links to the match (for one hosted here, one at
// each of this computer's addresses), with a Cancel that gives the match up. It is shown without a loop of its
// own; what the player chose goes out as a signal.
#include <QDialog>
#include <QString>
#include <QStringList>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace velvaro {

class NetworkDialog : public QDialog {
    Q_OBJECT
public:
    // join: an address and a code; online: an address and a new match or a
    // code; host: a match on a server this game starts.
    enum class Mode { join, online, host };

    struct Choice {
        QString name;
        QString address;  // empty when hosting
        bool create = false;
        QString code;
    };

    NetworkDialog(Mode mode, const QString& name, const QString& address, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // The friend is awaited: the code, and the links to the match (a
    // browser opens them; Join a match takes them).
    void show_waiting(const QString& code, const QStringList& links);
    // What went wrong; the form is offered again.
    void show_problem(const QString& sentence);
    // The fields, for whoever drives the window without a mouse.
    QLineEdit& name_field() { return *name_; }
    QLineEdit& address_field() { return *address_; }
    QLineEdit& code_field() { return *code_; }
    const QString& waiting_text() const { return waiting_text_; }
    // What the window says under the fields now: connecting, waiting, or a problem.
    QString status_text() const;
    // Ok is offered again once a problem has been said.
    bool ok_enabled() const;
    // A new friend's match, or a friend's code (Play online...).
    void choose_create(bool create);

signals:
    void chosen(const velvaro::NetworkDialog::Choice& choice);
    // Cancel while the friend is awaited: the match is given up.
    void cancelled();

private:
    void ok_pressed();
    void update_fields();

    Mode mode_;
    QLineEdit* name_ = nullptr;
    QLineEdit* address_ = nullptr;
    QRadioButton* create_ = nullptr;
    QRadioButton* join_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLabel* status_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    bool waiting_ = false;
    QString waiting_text_;
};

}  // namespace velvaro
