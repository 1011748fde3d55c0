/*
 * Maps languages to their codes and back, picks one from the player's list, and switches the
 * running program between them. A switch first takes out whatever translators are installed, then
 * loads the game's catalogue and, only if that is in place, Qt's. The two installed flags record
 * what the application currently holds, so the next switch and the destructor remove just that.
 */
#include "options/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace velvaro {

std::optional<Language> language_from_code(const QString& code) {
    if (code == QLatin1String("en")) return Language::english;
    if (code == QLatin1String("it")) return Language::italian;
    return std::nullopt;
}

QString language_code(Language language) {
    return language == Language::italian ? QStringLiteral("it") : QStringLiteral("en");
}

Language language_of_ui_languages(const QStringList& languages) {
    for (const QString& name : languages) {
        // A name QLocale does not recognise becomes the C locale, which matches neither test and
        // is passed over like a foreign language.
        const QLocale::Language language = QLocale(name).language();
        if (language == QLocale::Italian) return Language::italian;
        if (language == QLocale::English) return Language::english;
    }
    return Language::english;
}

Language system_language() { return language_of_ui_languages(QLocale::system().uiLanguages()); }

Translation::Translation(QString folder, QObject* parent) : QObject(parent), folder_(std::move(folder)) {}

Translation::~Translation() {
    if (installed_) QCoreApplication::removeTranslator(&translator_);
    if (qt_installed_) QCoreApplication::removeTranslator(&qt_translator_);
}

bool Translation::set(Language language) {
    why_.clear();
    if (installed_) {
        QCoreApplication::removeTranslator(&translator_);
        installed_ = false;
    }
    if (qt_installed_) {
        QCoreApplication::removeTranslator(&qt_translator_);
        qt_installed_ = false;
    }
    // From here until a catalogue is installed the program speaks English, so the early returns
    // below leave current_ right.
    current_ = Language::english;
    // English is the source language: no catalogue at all.
    if (language == Language::english) return true;

    const QString name = QStringLiteral("velvaro_") + language_code(language);
    // load() adds the .qm suffix itself; the message has to spell it out.
    if (!translator_.load(name, folder_)) {
        why_ = QStringLiteral("The Italian texts cannot be loaded: %1 is missing or damaged.")
                   .arg(QDir::toNativeSeparators(QDir(folder_).filePath(name + QStringLiteral(".qm"))));
        return false;
    }
    installed_ = QCoreApplication::installTranslator(&translator_);
    if (installed_) current_ = language;
    // Qt's catalogue: one shipped beside the game's first, else the system's.
    const QString qt_name = QStringLiteral("qtbase_") + language_code(language);
    // A missing Qt catalogue does not change the result: only the game's own decides it.
    if (installed_ && (qt_translator_.load(qt_name, folder_) ||
                       qt_translator_.load(qt_name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))))
        qt_installed_ = QCoreApplication::installTranslator(&qt_translator_);
    return installed_;
}

}  // namespace velvaro
