#pragma once
// Which requests the listener takes, read from their headers alone (no
// sockets here, only the standard library and the C library's address
// parser, so a fuzzer builds it in):
// - Origin: a browser's WebSocket is taken only from the server's own
//   origin (the one its Host names) or one the operator lists; "null" and
//   every other origin are refused, so no other site's page can open seats
//   with its visitors' browsers. A client that sends no Origin (the
//   desktop game, bots, engines) is not a browser and is taken.
// - Host: a browser's request must name the server by an IP literal,
//   localhost, or a name the operator lists (--allow-host, or the name of
//   an --allow-origin), so a page whose own name was pointed at this
//   server (DNS rebinding) is refused even though its origin and Host agree.
// - The client's address behind a reverse proxy: taken from
//   X-Forwarded-For only when the connection comes from a proxy the
//   operator trusts, as the rightmost hop that is not one of them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velvaro::server {

// An IP address, IPv4 ones as IPv4-mapped IPv6, with a prefix length: one
// address (/128) or a network.
struct AddressRange {
    std::array<std::uint8_t, 16> bytes{};
    int prefix = 128;
    bool contains(const std::array<std::uint8_t, 16>& address) const;
};

// "ADDR" or "ADDR/BITS", IPv4 or IPv6; none when it is neither.
std::optional<AddressRange> parse_address_range(std::string_view text);

// An IP address as the listener and X-Forwarded-For write it ("10.0.0.7",
// "::1", "[2001:db8::1]:443", "10.0.0.7:5123"), as 16 bytes; none otherwise.
std::optional<std::array<std::uint8_t, 16>> parse_address(std::string_view text);

// An origin as a browser sends it, in the one form compared here:
// "scheme://host[:port]" in lower case, the scheme's default port left out
// ("https://Velvaro.Example:443" is "https://velvaro.example"). None for
// "null" and for anything that is not such an origin.
std::optional<std::string> normal_origin(std::string_view origin);

struct RequestRules {
    std::vector<std::string> allowed_origins;  // normal_origin() forms
    std::vector<std::string> allowed_hosts;    // lower-case names, no port
    std::vector<AddressRange> trusted_proxies;
};

// The name of a Host header without its port, in lower case ("[::1]" for
// IPv6); none when the header is empty or not a host[:port].
std::optional<std::string> host_name(std::string_view host_header);

// Whether a browser may reach the server by this Host header: an IP
// literal, localhost (or a name under .localhost), a listed name, or the
// name of a listed origin.
bool host_allowed(std::string_view host_header, const RequestRules& rules);

enum class OriginVerdict : std::uint8_t { taken, refused };

// A WebSocket upgrade's Origin (none: the header is absent) against the
// request's Host: taken without an Origin, or from the server's own origin
// by an allowed Host, or from a listed origin.
OriginVerdict check_origin(std::optional<std::string_view> origin, std::string_view host_header,
                           const RequestRules& rules);

// The address a request comes from: the connection's peer, or, when the
// peer is a trusted proxy, the rightmost hop of X-Forwarded-For (its
// headers joined with commas) that is not a trusted proxy. A hop that is
// not an address ends the walk at the hop to its right, the last one a
// trusted proxy vouched for.
std::string client_address(const std::string& peer, std::string_view forwarded_for, const RequestRules& rules);

// Whether the address is a loopback one (127.0.0.0/8, ::1, or 127.x mapped).
bool loopback_address(std::string_view address);

}  // namespace velvaro::server
