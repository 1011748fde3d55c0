// Feeds arbitrary bytes to the web table's router as a request target and as
// an Accept-Encoding header. Whatever path it names must stay under the web
// root: relative, of safe characters only, without an empty or dot segment.
#include <cstddef>
#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "server/static_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto path = velvaro::server::web_path(text)) {
        if (path->empty() || path->front() == '/' || path->back() == '/') std::abort();
        if (path->find("//") != std::string::npos || path->find("/.") != std::string::npos || path->front() == '.')
            std::abort();
        for (const char c : *path)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == '/'))
                std::abort();
    }
    (void)velvaro::server::accepts_gzip(text);
    (void)velvaro::server::hashed_name(text);
    return 0;
}
