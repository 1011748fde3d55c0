#pragma once
// The player's preferences beyond the three options of "velset.osl": which
// opponent plays, which language the interface speaks and whether the
// player's draws are made for them. They live in
// "velvaro.ini" beside the settings file, an INI file that Qt reads and
// writes (QSettings), so a player can also edit it by hand.
#include <QString>

namespace velvaro {

inline constexpr const char* preferences_file_name = "velvaro.ini";

enum class OpponentLevel { standard, expert };

// What a preferences file holds once read: every value is one the menus can
// show. problem is empty for a good or missing file, else a sentence for the
// player saying what was wrong and that the defaults are used instead.
struct PreferenceValues {
    OpponentLevel opponent = OpponentLevel::standard;
    QString language;  // "" follows the system's locale, else "en" or "it"
    // The player's draws are made for them as soon as they are due.
    bool draw_for_me = false;
    // The command of an engine that plays instead of the computer; empty
    // when the computer plays. Kept under its own key only while set, so a
    // file without an engine keeps its bytes.
    QString engine;
    // The server address last played on (ws://HOST:PORT/ws) and the name
    // the player plays people under; each kept only once given.
    QString server;
    QString player_name;
    bool operator==(const PreferenceValues&) const = default;
};

struct PreferencesRead {
    PreferenceValues values;
    QString problem;
    // The file was read but is not a preferences file of ours (random
    // bytes, a broken line, a value no menu offers): Preferences sets it
    // aside. A file that cannot be read at all is left where it is.
    bool damaged = false;
};

// A damaged preferences file is set aside under its name and this.
inline constexpr const char* preferences_backup_suffix = ".bak";

// Reads the file at path. A missing file gives the defaults quietly; an
// unreadable or damaged file, or a value that no menu offers, gives the
// defaults for the values it spoils and a problem to show. Never fails.
PreferencesRead read_preferences(const QString& path);

// Writes every value to the file at path through a temporary file that is
// renamed over it, so that the old file stays whole if the write fails.
// Keys of other versions in the file are kept. Returns the problem, empty
// when saved.
QString write_preferences(const QString& path, const PreferenceValues& values);

// The file's words for the values: "standard" / "expert".
QString opponent_key(OpponentLevel level);
bool is_known_language(const QString& language);

// The preferences as the game holds them: read once, each change saved at
// once. A change that cannot be saved still holds until the game ends, and
// message() says why it was not kept.
class Preferences {
public:
    explicit Preferences(QString path) : path_(std::move(path)) {}

    // Reads the file; message() tells of a damaged one, which is set aside
    // as "velvaro.ini.bak" (replacing an earlier copy) so that the next save
    // does not overwrite it unseen.
    void load();

    OpponentLevel opponent() const { return values_.opponent; }
    bool set_opponent(OpponentLevel level);

    const QString& language() const { return values_.language; }
    // An unknown language is refused (false) and changes nothing.
    bool set_language(const QString& language);

    bool draw_for_me() const { return values_.draw_for_me; }
    bool set_draw_for_me(bool on);

    const QString& engine() const { return values_.engine; }
    bool set_engine(const QString& command);

    const QString& server() const { return values_.server; }
    bool set_server(const QString& address);
    const QString& player_name() const { return values_.player_name; }
    bool set_player_name(const QString& name);

    // Ok when the last load or save went well; message() is then empty.
    bool ok() const { return message_.isEmpty(); }
    const QString& message() const { return message_; }
    const QString& path() const { return path_; }

private:
    bool save();

    QString path_;
    PreferenceValues values_;
    QString message_;
};

}  // namespace velvaro
