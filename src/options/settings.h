#pragma once
// The three options kept between runs in "velset.osl" in the program's
// folder: three lines, speed, rustle_on and music_track, each printed as
// " N \r\n". Plain C++ so that the fuzzer can build it without Qt.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velvaro {

inline constexpr const char* settings_file_name = "velset.osl";
// A damaged settings file is set aside under its name and this.
inline constexpr const char* settings_backup_suffix = ".bak";
// A settings file is a dozen bytes; anything beyond this is not ours.
inline constexpr std::size_t settings_file_limit = 4096;

inline constexpr int speed_low = 1;
inline constexpr int speed_middle = 2;
inline constexpr int speed_high = 3;
inline constexpr int music_track_count = 6;  // tracks 1..6; 0 is no music

struct Settings {
    int speed = speed_middle;  // 1 Low, 2 Middle, 3 High: never 0, pauses divide by it
    int rustle_on = 0;         // 0 NO, 1 YES
    int music_track = 0;       // 0 None, 1..6 a track
    bool operator==(const Settings&) const = default;
};

// Reads the three numbers in order; blanks and line ends only separate them.
// A value that is missing, unreadable or outside its menu takes its default
// (speed Middle, no card sound, no music); text after the third number is
// ignored. Never fails.
Settings parse_settings(std::string_view text);

// What a settings text holds: the values as parse_settings gives them, and
// whether any of the three had to be mended (the file is damaged then).
struct ParsedSettings {
    Settings settings;
    bool damaged = false;
};
ParsedSettings parse_settings_checked(std::string_view text);

// The settings file as found at start-up.
enum class SettingsFile : std::uint8_t {
    missing,     // no file yet: the defaults, quietly
    good,        // three values, each one a menu offers
    unreadable,  // there, but it cannot be read (a folder, no rights)
    damaged,     // read, but some value had to be mended (or far too large)
};
struct SettingsRead {
    Settings settings;
    SettingsFile file = SettingsFile::missing;
};
SettingsRead read_settings_file(const std::filesystem::path& program_folder);

// The file's exact bytes: " 1 \r\n 1 \r\n 0 \r\n" for Low, card sound on, no music.
std::string format_settings(const Settings& settings);

// Reads "velset.osl" in the folder. A missing, unreadable or oversized file
// gives the defaults.
Settings read_settings(const std::filesystem::path& program_folder);

struct WriteError {
    std::string message;  // says which file and why, for the player
};

// Creates or replaces "velset.osl" in the folder, whole or not at all. A
// file that cannot be written gives an error, never an exception, and the
// old file stays as it was.
std::optional<WriteError> write_settings(const std::filesystem::path& program_folder, const Settings& settings);

}  // namespace velvaro
