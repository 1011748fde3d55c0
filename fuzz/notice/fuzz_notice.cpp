// Reads a notification's text as the listening connection does: anything
// that is not a notice is left alone, and a notice read names a match and
// a seat that exist.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/match_notice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto notice = velvaro::server::read_notice(text);
    if (!notice) return 0;
    if (notice->match.empty() || notice->match.find(' ') != std::string::npos) std::abort();
    if (notice->side != velvaro::Seat{0} && notice->side != velvaro::Seat{1}) std::abort();
    return 0;
}
