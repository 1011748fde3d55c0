/*
 * Gathers a name, an address and a code, then stays open to tell how the connection goes. Fields a
 * mode doesn't use are still made and only hidden, so the rest of the code reads them without null
 * checks. ok_pressed() checks the input and emits chosen; from then on waiting_ holds back further
 * presses until the owner calls show_problem(), while show_waiting() keeps it set.
 */
#include "ui/network_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace velvaro {

NetworkDialog::NetworkDialog(Mode mode, const QString& name, const QString& address, QWidget* parent)
    : QDialog(parent), mode_(mode) {
    setWindowTitle(mode == Mode::join     ? tr("Join a match")
                   : mode == Mode::online ? tr("Play online")
                                          : tr("Host a match"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(name, this);
    name_->setMaxLength(24);
    name_->setAccessibleName(tr("Your name"));
    form->addRow(tr("Your &name:"), name_);
    address_ = new QLineEdit(address, this);
    address_->setPlaceholderText(QStringLiteral("ws://192.168.1.20:8473/ws"));
    address_->setAccessibleName(tr("Server address"));
    // Without a place in the form an unhidden field would appear loose in the dialog's corner.
    if (mode != Mode::host) form->addRow(tr("Server &address:"), address_);
    else address_->hide();
    create_ = new QRadioButton(tr("A &new match for a friend"), this);
    join_ = new QRadioButton(tr("&Join a friend's match"), this);
    if (mode == Mode::online) {
        form->addRow(create_);
        form->addRow(join_);
    } else {
        create_->hide();
        join_->hide();
    }
    create_->setChecked(mode != Mode::join);
    join_->setChecked(mode == Mode::join);
    code_ = new QLineEdit(this);
    code_->setAccessibleName(tr("The match's code"));
    if (mode != Mode::host) form->addRow(tr("&Code:"), code_);
    else code_->hide();
    layout->addLayout(form);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    status_->hide();
    layout->addWidget(status_);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &NetworkDialog::ok_pressed);
    // waiting_ is set from the moment Ok is accepted, so Cancel while still connecting emits
    // cancelled too, before the dialog closes.
    connect(buttons_, &QDialogButtonBox::rejected, this, [this] {
        if (waiting_) emit cancelled();
        reject();
    });
    connect(create_, &QRadioButton::toggled, this, &NetworkDialog::update_fields);
    // The buttons were checked before toggled was connected, so the code field's first state has
    // to be set by hand.
    update_fields();
    // Wide enough for an address and the code's lines without wrapping them.
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 34);
}

// isHidden() tells only whether the label itself was hidden, so the text is given even when the
// dialog is not on screen.
QString NetworkDialog::status_text() const { return status_->isHidden() ? QString() : status_->text(); }

bool NetworkDialog::ok_enabled() const { return buttons_->button(QDialogButtonBox::Ok)->isEnabled(); }

// Radio buttons under one parent exclude each other: checking one unchecks the other, and toggled
// then updates the code field.
void NetworkDialog::choose_create(bool create) { (create ? create_ : join_)->setChecked(true); }

void NetworkDialog::update_fields() { code_->setEnabled(mode_ == Mode::join || join_->isChecked()); }

void NetworkDialog::ok_pressed() {
    if (waiting_) return;
    Choice c;
    c.name = name_->text().trimmed();
    c.address = mode_ == Mode::host ? QString() : address_->text().trimmed();
    c.create = mode_ == Mode::host || (mode_ == Mode::online && create_->isChecked());
    c.code = code_->text().trimmed();
    // A browser's link names the match's code (after its '#', or as its
    // "join"): Join takes it from there.
    if (mode_ != Mode::host) {
        // With the code field empty, an address ending in "#K7" gives the code K7, and so does
        // "?join=K7" when there is no fragment. A typed code wins over the link's, but a link that
        // names a code makes this a join even if a new match was chosen.
        const QUrl link(c.address);
        QString linked = link.fragment().trimmed();
        if (linked.isEmpty()) linked = QUrlQuery(link).queryItemValue(QStringLiteral("join")).trimmed();
        if (c.code.isEmpty()) c.code = linked;
        if (!linked.isEmpty()) c.create = false;
    }
    // These checks come after the link is read, since it may have supplied the code. Only the
    // first problem is told.
    if (c.name.isEmpty()) return show_problem(tr("Write the name the other player will see."));
    if (mode_ != Mode::host && c.address.isEmpty()) return show_problem(tr("Write the server's address."));
    if (!c.create && c.code.isEmpty()) return show_problem(tr("Write the code your friend gave you."));
    status_->setText(tr("Connecting…"));
    status_->show();
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(false);
    waiting_ = true;
    emit chosen(c);
}

void NetworkDialog::show_waiting(const QString& code, const QStringList& links) {
    // Set here as well, so that Cancel gives the match up even if Ok was never pressed.
    waiting_ = true;
    waiting_text_ = tr("Your friend joins with the code %1.").arg(code);
    if (!links.isEmpty())
        waiting_text_ += QLatin1Char('\n') +
                         tr("Or send them this link: a browser opens it, and Join a match takes it: %1")
                             .arg(links.join(QStringLiteral(", ")));
    waiting_text_ += QLatin1Char('\n') + tr("Waiting for your friend…");
    status_->setText(waiting_text_);
    status_->show();
    status_->setFocus();
    adjustSize();
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(false);
}

void NetworkDialog::show_problem(const QString& sentence) {
    // Lets ok_pressed() through again; a Cancel from now on just closes, without cancelled.
    waiting_ = false;
    status_->setText(sentence);
    status_->show();
    // The sentence takes the focus, so that a screen reader says it at once;
    // Tab goes back to the fields to mend what it names.
    status_->setFocus();
    adjustSize();
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(true);
}

}  // namespace velvaro
