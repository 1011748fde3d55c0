#pragma once
// The three read-only panels over the table's top-left corner: the rules in
// English, the rules in Italian and the information panel. This holds their
// texts and which of them is shown; the window
// mirrors the state on its text widgets through changed().
#include <QObject>
#include <QString>

namespace velvaro {

QString rules_english_text();
QString rules_italian_text();
QString information_text();
// The information panel's closing lines: where the game keeps the options
// and where the saved deal and the statistics.
QString file_places_text(const QString& config_dir, const QString& data_dir);

class Panels : public QObject {
    Q_OBJECT
public:
    enum Panel { rules_english = 0, rules_italian = 1, info = 2 };

    using QObject::QObject;

    bool visible(Panel panel) const { return visible_[panel]; }

    // The information panel's text, closed by the file places when known.
    // Worded when asked, in the language in force.
    QString information() const {
        return information_text() + (config_dir_.isEmpty() ? QString() : file_places_text(config_dir_, data_dir_));
    }
    void set_file_places(const QString& config_dir, const QString& data_dir) {
        config_dir_ = config_dir;
        data_dir_ = data_dir;
    }
    bool has_file_places() const { return !config_dir_.isEmpty(); }

    // The menu commands are switches: they hide the other two panels, then
    // hide their own if it is showing, else show it.
    void toggle_rules_english() { toggle(rules_english); }
    void toggle_rules_italian() { toggle(rules_italian); }
    void toggle_info() { toggle(info); }

    // A click inside a panel's text hides that panel.
    void hide(Panel panel) { set_visible(panel, false); }

    // A click on the intro's logo hides the rules; the information stays.
    void hide_rules();
    // A click on the table and the start of a round hide every panel.
    void hide_all();

signals:
    // One panel was shown or hidden; shown panels go in front of the table.
    void changed(velvaro::Panels::Panel panel, bool visible);

private:
    void toggle(Panel panel);
    void set_visible(Panel panel, bool on);

    bool visible_[3] = {false, false, false};
    QString config_dir_, data_dir_;
};

}  // namespace velvaro
