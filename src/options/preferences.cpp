/*
 * Turns the preferences file into checked values and back, and holds the values in force. Loading
 * first tests the raw bytes for the shape of an INI text, then takes the keys one by one, so one
 * bad value does not spoil the good ones beside it. A setter changes the value in memory and saves
 * the whole set, leaving the outcome in message_. load() has to run before the first setter, or
 * that save would put defaults over what the file held.
 */
#include "options/preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>
#include <optional>

namespace velvaro {
namespace {

// Reading and writing share these keys. After a renaming, the value in an existing file would
// count as missing and silently take its default.
constexpr auto opponent_name = "opponent";
constexpr auto language_name = "language";
constexpr auto draw_for_me_name = "draw_for_me";
constexpr auto engine_name = "engine";
constexpr auto server_name = "server";
constexpr auto player_name_name = "player_name";

// A preferences file is a few lines; anything far larger is not ours.
constexpr qint64 preferences_file_limit = 64 * 1024;

QString damaged(const QString& path, const QString& why) {
    // Both arguments go in with one arg() call, so a "%2" inside the path is not taken for a
    // placeholder.
    return QCoreApplication::translate("velvaro::Preferences",
                                       "The preferences in %1 are damaged (%2); the game uses its defaults for them.")
        .arg(QDir::toNativeSeparators(path), why);
}

// The value under key when it is plain text; a list ("a,b") or a value in
// Qt's own notation ("@Variant(...)") is no word of ours.
std::optional<QString> text_value(const QSettings& file, const char* key, bool& wrong_kind) {
    // A missing key leaves wrong_kind alone and so raises no complaint. The flag is only ever set
    // here, so the caller clears it before the next key it wants to judge separately.
    if (!file.contains(QLatin1String(key))) return std::nullopt;
    const QVariant value = file.value(QLatin1String(key));
    if (value.typeId() != QMetaType::QString) {
        wrong_kind = true;
        return std::nullopt;
    }
    return value.toString();
}

// QSettings reads almost any bytes as an INI file without complaint, so
// that random bytes would give the defaults unseen. Ours is text: every
// line blank, a comment, a [section] or a key=value, and no control
// character but tab and the line ends.
bool looks_like_ini(const QByteArray& bytes) {
    // A byte order mark, as some editors write, is no damage.
    const QByteArray utf8 = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const QString text = QString::fromUtf8(utf8);
    // Decoding replaces invalid bytes with U+FFFD, so they do not survive the way back: a lone FF
    // returns as EF BF BD and the comparison fails.
    if (text.toUtf8() != utf8) return false;  // not UTF-8
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\r' && c != u'\n') return false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) continue;
        // The key must not be empty: "engine=" passes with the sign at index 6, "=expert" fails
        // with it at 0. An empty file has one blank line and passes.
        if (line.indexOf(u'=') > 0) continue;
        return false;
    }
    return true;
}

}  // namespace

// The reader compares against these words too, so changing one makes files already written count
// as damaged.
QString opponent_key(OpponentLevel level) {
    return level == OpponentLevel::expert ? QStringLiteral("expert") : QStringLiteral("standard");
}

bool is_known_language(const QString& language) {
    return language.isEmpty() || language == QLatin1String("en") || language == QLatin1String("it");
}

PreferencesRead read_preferences(const QString& path) {
    PreferencesRead read;
    const QFileInfo info(path);
    if (!info.exists()) return read;
    QFile probe(path);
    // A folder or a file that will not open gives a problem but leaves damaged false, so load()
    // does not move it.
    if (!info.isFile() || !probe.open(QIODevice::ReadOnly)) {
        read.problem = QCoreApplication::translate(
                           "velvaro::Preferences",
                           "The preferences in %1 could not be read; the game uses its defaults for them.")
                           .arg(QDir::toNativeSeparators(path));
        return read;
    }
    // Set ahead for the early returns below; the end of the function works it out anew from the
    // problems found.
    read.damaged = true;
    // Checked before readAll(), so that a huge file is never taken into memory. 65536 bytes still
    // pass, 65537 do not.
    if (probe.size() > preferences_file_limit) {
        read.problem = damaged(path, QCoreApplication::translate("velvaro::Preferences", "it is far too large"));
        return read;
    }
    const QByteArray bytes = probe.readAll();
    probe.close();

    const QSettings file(path, QSettings::IniFormat);
    if (!looks_like_ini(bytes) || file.status() != QSettings::NoError) {
        read.problem = damaged(path, QCoreApplication::translate("velvaro::Preferences", "it is not a settings file"));
        return read;
    }
    // Gathers one phrase for each complaint. With opponent=expert and language=fr, the opponent
    // becomes expert, the language stays empty, one phrase is added and the file counts as
    // damaged.
    QStringList wrong;
    bool wrong_kind = false;
    if (const auto opponent = text_value(file, opponent_name, wrong_kind)) {
        if (*opponent == opponent_key(OpponentLevel::expert)) read.values.opponent = OpponentLevel::expert;
        else if (*opponent != opponent_key(OpponentLevel::standard)) wrong_kind = true;
    }
    if (wrong_kind)
        wrong << QCoreApplication::translate("velvaro::Preferences", "the opponent is neither standard nor expert");
    wrong_kind = false;
    if (const auto language = text_value(file, language_name, wrong_kind)) {
        if (is_known_language(*language)) read.values.language = *language;
        else wrong_kind = true;
    }
    if (wrong_kind)
        wrong << QCoreApplication::translate("velvaro::Preferences", "the language is none of en, it or empty");
    wrong_kind = false;
    if (const auto draw = text_value(file, draw_for_me_name, wrong_kind)) {
        // Only these exact words count: "True" or "1" is reported and leaves the default false.
        if (*draw == QLatin1String("true")) read.values.draw_for_me = true;
        else if (*draw != QLatin1String("false")) wrong_kind = true;
    }
    if (wrong_kind)
        wrong << QCoreApplication::translate("velvaro::Preferences", "draw_for_me is neither true nor false");
    wrong_kind = false;
    // Any text will do as a command. Only the kind can be wrong, as when a hand-written command
    // has an unquoted comma and QSettings reads it as a list.
    if (const auto engine = text_value(file, engine_name, wrong_kind)) read.values.engine = *engine;
    if (wrong_kind) wrong << QCoreApplication::translate("velvaro::Preferences", "the engine is not a command");
    wrong_kind = false;
    if (const auto server = text_value(file, server_name, wrong_kind)) read.values.server = *server;
    // The flag is not cleared between server and name, since the two share one complaint.
    if (const auto name = text_value(file, player_name_name, wrong_kind)) read.values.player_name = *name;
    if (wrong_kind)
        wrong << QCoreApplication::translate("velvaro::Preferences", "the server or the player's name is not a text");
    if (!wrong.isEmpty()) read.problem = damaged(path, wrong.join(QStringLiteral("; ")));
    read.damaged = !read.problem.isEmpty();
    return read;
}

QString write_preferences(const QString& path, const PreferenceValues& values) {
    QSettings file(path, QSettings::IniFormat);
    // Qt writes the whole file to a temporary one and renames it over the
    // old (QSaveFile); it never falls back to writing in place.
    file.setAtomicSyncRequired(true);
    file.setValue(QLatin1String(opponent_name), opponent_key(values.opponent));
    file.setValue(QLatin1String(language_name), values.language);
    file.setValue(QLatin1String(draw_for_me_name),
                  values.draw_for_me ? QStringLiteral("true") : QStringLiteral("false"));
    // Removing the key also drops an engine saved earlier; a missing key reads back as the same
    // empty text.
    if (values.engine.isEmpty()) file.remove(QLatin1String(engine_name));
    else file.setValue(QLatin1String(engine_name), values.engine);
    // Online keys are written once set, so a file of a game never played online keeps its bytes.
    for (const auto& [key, value] :
         {std::pair{server_name, &values.server}, std::pair{player_name_name, &values.player_name}}) {
        if (value->isEmpty()) file.remove(QLatin1String(key));
        else file.setValue(QLatin1String(key), *value);
    }
    // Forces the write now. Left to the destructor, it would happen after status() had been asked.
    file.sync();
    if (file.status() == QSettings::AccessError)
        return QCoreApplication::translate("velvaro::Preferences", "The preferences could not be saved to %1.")
            .arg(QDir::toNativeSeparators(path));
    return {};
}

void Preferences::load() {
    PreferencesRead read = read_preferences(path_);
    values_ = read.values;
    message_ = read.problem;
    // A good, missing or unreadable file stays in place.
    if (!read.damaged) return;
    const QString backup = path_ + QLatin1String(preferences_backup_suffix);
    // QFile::rename does not replace an existing file, so an earlier backup has to go first.
    QFile::remove(backup);
    message_ += QLatin1Char(' ');
    if (QFile::rename(path_, backup))
        message_ += QCoreApplication::translate("velvaro::Preferences", "The damaged file is kept as %1.")
                        .arg(QDir::toNativeSeparators(backup));
    else
        message_ += QCoreApplication::translate("velvaro::Preferences", "It could not be set aside as %1.")
                        .arg(QDir::toNativeSeparators(backup));
}

bool Preferences::set_opponent(OpponentLevel level) {
    values_.opponent = level;
    return save();
}

bool Preferences::set_language(const QString& language) {
    // Refused before anything is touched: message_ still tells of the last load or save, not of
    // the language.
    if (!is_known_language(language)) return false;
    values_.language = language;
    return save();
}

bool Preferences::set_draw_for_me(bool on) {
    values_.draw_for_me = on;
    return save();
}

bool Preferences::set_engine(const QString& command) {
    values_.engine = command;
    return save();
}

bool Preferences::set_server(const QString& address) {
    values_.server = address;
    return save();
}

bool Preferences::set_player_name(const QString& name) {
    values_.player_name = name;
    return save();
}

bool Preferences::save() {
    // A successful save clears message_, including what load() reported, so that has to be shown
    // before the first change.
    message_ = write_preferences(path_, values_);
    return message_.isEmpty();
}

}  // namespace velvaro
