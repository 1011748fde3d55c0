// Feeds any bytes to the settings reader: it must never crash, must always
// give values the menus can show, and what it gives must survive being
// written and read again unchanged. What it writes is never taken for a
// damaged file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "options/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const velvaro::Settings read = velvaro::parse_settings(text);
    if (read.speed < velvaro::speed_low || read.speed > velvaro::speed_high) std::abort();
    if (read.rustle_on < 0 || read.rustle_on > 1) std::abort();
    if (read.music_track < 0 || read.music_track > velvaro::music_track_count) std::abort();
    if (velvaro::parse_settings(velvaro::format_settings(read)) != read) std::abort();
    const velvaro::ParsedSettings checked = velvaro::parse_settings_checked(text);
    if (checked.settings != read) std::abort();
    if (velvaro::parse_settings_checked(velvaro::format_settings(read)).damaged) std::abort();
    return 0;
}
