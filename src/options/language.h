#pragma once
// The language the program speaks: English, its source texts, or Italian
// from the catalogue compiled beside the executable, with Qt's own Italian
// catalogue (qtbase_it) for the texts Qt itself shows: the standard buttons
// (Close, Yes, No) and its dialogs. Switching installs or removes the
// translators, and Qt tells every window through QEvent::LanguageChange so
// that each sets its texts again.
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <optional>

namespace velvaro {

enum class Language { english, italian };

// "en" / "it" and back; anything else is no language of ours.
std::optional<Language> language_from_code(const QString& code);
QString language_code(Language language);

// The first of the player's languages, most wanted first, that the game
// speaks: "it_IT", "it-CH" give Italian, "en_GB" English; a language the game
// does not speak is passed over ("de", then "it" gives Italian). English when
// none is.
Language language_of_ui_languages(const QStringList& languages);
// The system's: LANGUAGE, LC_ALL, LC_MESSAGES, LANG as the locale says them
// (LANG=it_IT.UTF-8 gives Italian).
Language system_language();

class Translation : public QObject {
    Q_OBJECT
public:
    // folder: where velvaro_<code>.qm lives.
    explicit Translation(QString folder, QObject* parent = nullptr);
    ~Translation() override;

    // Speaks language from now on. False when its catalogue cannot be loaded:
    // the program then stays in English and why() says what is missing.
    bool set(Language language);
    Language current() const { return current_; }
    QString why() const { return why_; }

private:
    QString folder_;
    QTranslator translator_;
    bool installed_ = false;
    // Qt's own texts; without the catalogue they stay in English, and the
    // game's own texts are what matter.
    QTranslator qt_translator_;
    bool qt_installed_ = false;
    Language current_ = Language::english;
    QString why_;
};

}  // namespace velvaro
