#include "options/settings.h"

#include "files/atomic_file.h"

#include <fstream>

namespace velvaro {
namespace {

bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Takes the next number from the text, moving past it. A sign is allowed, as
// the platform prints one for negative numbers. Returns nothing for text
// that is not a number or is too long to be any of ours.
std::optional<long> next_number(std::string_view& text) {
    std::size_t i = 0;
    while (i < text.size() && is_separator(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t first_digit = i;
    long value = 0;
    while (i < text.size() && is_digit(text[i])) {
        if (i - first_digit >= 9) return std::nullopt;  // no menu has such an index
        value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (i == first_digit) return std::nullopt;
    if (i < text.size() && !is_separator(text[i])) return std::nullopt;  // "2x" is damage
    text.remove_prefix(i);
    return negative ? -value : value;
}

int in_range_or(std::optional<long> value, long low, long high, int fallback) {
    if (!value || *value < low || *value > high) return fallback;
    return static_cast<int>(*value);
}

}  // namespace

Settings parse_settings(std::string_view text) { return parse_settings_checked(text).settings; }

ParsedSettings parse_settings_checked(std::string_view text) {
    const Settings defaults;
    ParsedSettings parsed;
    Settings& read = parsed.settings;
    // Once a value is damaged the ones after it cannot be placed either.
    auto speed = next_number(text);
    auto rustle = speed ? next_number(text) : std::nullopt;
    auto track = rustle ? next_number(text) : std::nullopt;
    read.speed = in_range_or(speed, speed_low, speed_high, defaults.speed);
    read.rustle_on = in_range_or(rustle, 0, 1, defaults.rustle_on);
    read.music_track = in_range_or(track, 0, music_track_count, defaults.music_track);
    const auto mended = [](std::optional<long> value, long low, long high) {
        return !value || *value < low || *value > high;
    };
    parsed.damaged = mended(speed, speed_low, speed_high) || mended(rustle, 0, 1) ||
                     mended(track, 0, music_track_count);
    return parsed;
}

std::string format_settings(const Settings& settings) {
    std::string out;
    for (int value : {settings.speed, settings.rustle_on, settings.music_track}) {
        out += value < 0 ? "-" : " ";
        out += std::to_string(value < 0 ? -static_cast<long>(value) : value);
        out += " \r\n";
    }
    return out;
}

Settings read_settings(const std::filesystem::path& program_folder) {
    return read_settings_file(program_folder).settings;
}

SettingsRead read_settings_file(const std::filesystem::path& program_folder) {
    const auto path = program_folder / settings_file_name;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return {};
    SettingsRead read;
    read.file = SettingsFile::unreadable;
    if (status.type() != std::filesystem::file_type::regular) return read;
    std::ifstream in(path, std::ios::binary);
    if (!in) return read;
    std::string text(settings_file_limit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return read;
    text.resize(static_cast<std::size_t>(in.gcount()));
    read.file = SettingsFile::damaged;
    if (text.size() > settings_file_limit) return read;
    const ParsedSettings parsed = parse_settings_checked(text);
    read.settings = parsed.settings;
    read.file = parsed.damaged ? SettingsFile::damaged : SettingsFile::good;
    return read;
}

std::optional<WriteError> write_settings(const std::filesystem::path& program_folder, const Settings& settings) {
    // Saved whole or not at all: a failed save keeps the options last saved.
    const auto path = program_folder / settings_file_name;
    if (auto why = write_file_atomically(path, format_settings(settings)))
        return WriteError{path.string() + ": " + *why};
    return std::nullopt;
}

}  // namespace velvaro
