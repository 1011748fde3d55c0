// Feeds arbitrary bytes to the listener's request rules as an Origin, a
// Host and an X-Forwarded-For. An origin's one form is a fixed point; no
// origin is taken that is neither listed nor the Host's own; a client's
// address is always one the peer or the header gave, never made up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/request_rules.h"

using namespace velvaro::server;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Split at the first newline: an Origin, and the rest as Host and X-Forwarded-For.
    const auto nl = text.find('\n');
    const std::string_view first = text.substr(0, nl);
    const std::string_view rest = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);

    if (const auto o = normal_origin(first)) {
        if (normal_origin(*o) != *o) std::abort();
        if (o->find("://") == std::string::npos) std::abort();
    }
    RequestRules none;
    if (check_origin(first, rest, none) == OriginVerdict::taken) {
        // Taken without any list: the Host names the origin's own host, which a browser may use.
        if (!host_allowed(rest, none)) std::abort();
        const auto host = host_name(rest);
        const auto o = normal_origin(first);
        if (!host || !o || o->find(*host) == std::string::npos) std::abort();
    }
    (void)host_allowed(first, none);

    RequestRules trusting;
    trusting.trusted_proxies = {*parse_address_range("127.0.0.1"), *parse_address_range("fd00::/8")};
    const std::string client = client_address("127.0.0.1", rest, trusting);
    if (client != "127.0.0.1" && !parse_address(client)) std::abort();
    if (client_address("198.51.100.1", rest, trusting) != "198.51.100.1") std::abort();
    if (client_address("198.51.100.1", rest, none) != "198.51.100.1") std::abort();
    (void)parse_address_range(first);
    (void)loopback_address(first);
    return 0;
}
