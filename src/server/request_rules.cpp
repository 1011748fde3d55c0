/*
 * Reads Host and Origin headers and IP addresses into comparable forms and decides from those who
 * may connect and which address a request counts as coming from. Both address families become 16
 * bytes, so one prefix comparison serves them, and both Host and Origin pass through authority(),
 * so their hosts compare as plain strings. check_origin() builds on parse_origin() and
 * host_allowed(), and client_address() on parse_address() and AddressRange::contains(). A failed
 * parse is an empty optional, which the header checks answer with a refusal and the proxy walk
 * with a stop. No state is kept between calls.
 */
#include "server/request_rules.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

namespace velvaro::server {

namespace {

using Bytes = std::array<std::uint8_t, 16>;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The lambda takes unsigned char because std::tolower is undefined for negative char values, which
// bytes above 127 can be.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A port of one to five digits, at most 65535.
std::optional<unsigned> port_number(std::string_view s) {
    unsigned port = 0;
    if (!all_digits(s) || s.size() > 5) return std::nullopt;
    // The result needs no check: up to five digits reach at most 99999, which fits an unsigned,
    // and a value such as 70000 is turned away by the next line.
    std::from_chars(s.data(), s.data() + s.size(), port);
    if (port > 65535) return std::nullopt;
    return port;
}

// inet_pton of a plain address, without brackets or port.
std::optional<Bytes> plain_address(std::string_view text) {
    if (text.empty() || text.size() > 45) return std::nullopt;
    char buf[46];
    // inet_pton needs a terminated string and a string_view has no terminator, so the text is
    // copied. The limit of 45 characters leaves room for the final zero in the 46 bytes.
    std::memcpy(buf, text.data(), text.size());
    buf[text.size()] = '\0';
    Bytes out{};
    if (text.find(':') == std::string_view::npos) {
        std::uint8_t v4[4];
        if (inet_pton(AF_INET, buf, v4) != 1) return std::nullopt;
        out[10] = out[11] = 0xff;
        std::copy(v4, v4 + 4, out.begin() + 12);
        return out;
    }
    if (inet_pton(AF_INET6, buf, out.data()) != 1) return std::nullopt;
    return out;
}

bool mapped_v4(const Bytes& b) {
    return std::all_of(b.begin(), b.begin() + 10, [](std::uint8_t x) { return x == 0; }) && b[10] == 0xff &&
           b[11] == 0xff;
}

// A mapped address is written back in dotted form, so a client has one text whichever spelling it
// arrived in.
std::string address_text(const Bytes& b) {
    char buf[INET6_ADDRSTRLEN];
    if (mapped_v4(b)) return inet_ntop(AF_INET, b.data() + 12, buf, sizeof buf) ? buf : "?";
    return inet_ntop(AF_INET6, b.data(), buf, sizeof buf) ? buf : "?";
}

bool name_char(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_'; }

// host[:port] of a URL or a Host header: the host in lower case ("[::1]"
// for IPv6, a final dot dropped) and the port when one is written.
struct Authority {
    std::string host;
    std::optional<unsigned> port;
};

std::optional<Authority> authority(std::string_view text) {
    Authority a;
    std::string_view rest;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        // The bracket at index 0 puts close at 1 or more, so close - 1 cannot wrap around; "[]"
        // gives an empty address and is refused.
        if (close == std::string_view::npos || !plain_address(text.substr(1, close - 1))) return std::nullopt;
        a.host = lower(text.substr(0, close + 1));
        rest = text.substr(close + 1);
    } else {
        // Splitting at the first colon also refuses IPv6 without brackets: "::1" leaves an empty
        // name, and "fe80::1" leaves ":1" as its port.
        const auto colon = text.find(':');
        std::string_view name = text.substr(0, colon);
        if (!name.empty() && name.back() == '.') name.remove_suffix(1);
        // Labels of name characters, none empty (one final dot was dropped above).
        if (name.empty() || name.front() == '.' || name.back() == '.' || name.find("..") != std::string_view::npos ||
            !std::all_of(name.begin(), name.end(), [](unsigned char c) { return name_char(c); }))
            return std::nullopt;
        a.host = lower(name);
        // The colon stays in rest, so "host:" still reaches port_number(), with empty text, and is
        // refused instead of passing for a host without a port.
        rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon);
    }
    if (!rest.empty()) {
        if (rest.front() != ':') return std::nullopt;
        a.port = port_number(rest.substr(1));
        if (!a.port) return std::nullopt;
    }
    return a;
}

std::optional<unsigned> default_port(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    return std::nullopt;
}

struct Origin {
    std::string scheme;
    Authority where;
};

std::optional<Origin> parse_origin(std::string_view text) {
    text = trim(text);
    const auto sep = text.find("://");
    // A separator at 0 would leave an empty scheme, and front() below needs at least one
    // character.
    if (sep == std::string_view::npos || sep == 0) return std::nullopt;
    Origin o;
    o.scheme = lower(text.substr(0, sep));
    if (!std::isalpha(static_cast<unsigned char>(o.scheme.front())) ||
        !std::all_of(o.scheme.begin(), o.scheme.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }))
        return std::nullopt;
    // Whatever follows "://" must be host[:port] to its end, so an origin with a path, even a lone
    // "/", is refused.
    auto where = authority(text.substr(sep + 3));
    if (!where) return std::nullopt;
    o.where = std::move(*where);
    if (o.where.port && o.where.port == default_port(o.scheme)) o.where.port.reset();
    return o;
}

bool ip_literal(const std::string& host) {
    if (host.size() > 2 && host.front() == '[')
        return plain_address(std::string_view(host).substr(1, host.size() - 2)).has_value();
    return host.find(':') == std::string::npos && plain_address(host).has_value();
}

}  // namespace

bool AddressRange::contains(const Bytes& address) const {
    const int whole = prefix / 8;
    if (!std::equal(bytes.begin(), bytes.begin() + whole, address.begin())) return false;
    // This return also keeps a /128 from reading index 16, one past the end.
    if (prefix % 8 == 0) return true;
    const auto mask = static_cast<std::uint8_t>(0xff << (8 - prefix % 8));
    return (bytes[static_cast<std::size_t>(whole)] & mask) == (address[static_cast<std::size_t>(whole)] & mask);
}

std::optional<AddressRange> parse_address_range(std::string_view text) {
    const auto slash = text.find('/');
    const auto address = plain_address(text.substr(0, slash));
    if (!address) return std::nullopt;
    AddressRange r;
    r.bytes = *address;
    if (slash != std::string_view::npos) {
        const auto bits = port_number(text.substr(slash + 1));
        const bool v4 = text.substr(0, slash).find(':') == std::string_view::npos;
        if (!bits || *bits > (v4 ? 32U : 128U)) return std::nullopt;
        // IPv4 bits are counted from the start of the mapped form, 96 bits in: /8 becomes 104.
        // Address bits beyond the prefix may be set, since contains() masks both sides.
        r.prefix = static_cast<int>(*bits) + (v4 ? 96 : 0);
    }
    return r;
}

std::optional<Bytes> parse_address(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view after = text.substr(close + 1);
        if (!after.empty() && (after.front() != ':' || !port_number(after.substr(1)))) return std::nullopt;
        return plain_address(text.substr(1, close - 1));
    }
    const auto colon = text.find(':');
    // Exactly one colon can only mean IPv4 with a port, because IPv6 text has at least two. The
    // port is checked, then dropped.
    if (colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos) {
        // IPv4 with its port.
        if (!port_number(text.substr(colon + 1))) return std::nullopt;
        return plain_address(text.substr(0, colon));
    }
    return plain_address(text);
}

std::optional<std::string> normal_origin(std::string_view origin) {
    const auto o = parse_origin(origin);
    if (!o) return std::nullopt;
    return o->scheme + "://" + o->where.host + (o->where.port ? ":" + std::to_string(*o->where.port) : "");
}

std::optional<std::string> host_name(std::string_view host_header) {
    const auto a = authority(trim(host_header));
    if (!a) return std::nullopt;
    return a->host;
}

bool host_allowed(std::string_view host_header, const RequestRules& rules) {
    const auto host = host_name(host_header);
    if (!host) return false;
    // An IP literal involves no name lookup, so DNS cannot have pointed it here.
    if (ip_literal(*host) || *host == "localhost" || host->ends_with(".localhost")) return true;
    if (std::find(rules.allowed_hosts.begin(), rules.allowed_hosts.end(), *host) != rules.allowed_hosts.end())
        return true;
    // A listed origin admits its host whatever its scheme or port; an entry that does not parse
    // admits nothing.
    return std::any_of(rules.allowed_origins.begin(), rules.allowed_origins.end(), [&](const std::string& listed) {
        const auto o = parse_origin(listed);
        return o && o->where.host == *host;
    });
}

OriginVerdict check_origin(std::optional<std::string_view> origin, std::string_view host_header,
                           const RequestRules& rules) {
    if (!origin) return OriginVerdict::taken;
    const auto o = parse_origin(*origin);
    if (!o) return OriginVerdict::refused;  // "null", or no origin at all
    const auto normal = normal_origin(*origin);
    // A listed origin is taken before the Host is looked at. normal has a value here because
    // parse_origin() has already accepted the same text.
    if (std::find(rules.allowed_origins.begin(), rules.allowed_origins.end(), *normal) != rules.allowed_origins.end())
        return OriginVerdict::taken;
    // The server's own origin: the page was served under the name and port
    // the upgrade now asks for, and that name is one a browser may use here.
    const auto here = authority(trim(host_header));
    if (!here || !host_allowed(host_header, rules)) return OriginVerdict::refused;
    const auto scheme_port = default_port(o->scheme);
    if (!scheme_port) return OriginVerdict::refused;
    const unsigned origin_port = o->where.port.value_or(*scheme_port);
    const unsigned host_port = here->port.value_or(*scheme_port);
    return o->where.host == here->host && origin_port == host_port ? OriginVerdict::taken : OriginVerdict::refused;
}

std::string client_address(const std::string& peer, std::string_view forwarded_for, const RequestRules& rules) {
    const auto from = parse_address(peer);
    // A peer that is not an IP address is returned unchanged, and the forwarded header is ignored.
    if (!from) return peer;
    const auto trusted = [&rules](const Bytes& b) {
        return std::any_of(rules.trusted_proxies.begin(), rules.trusted_proxies.end(),
                           [&b](const AddressRange& r) { return r.contains(b); });
    };
    Bytes last = *from;
    if (trusted(last)) {
        std::string_view rest = forwarded_for;
        // Walks from the right, where the nearest proxy adds its hop. With "A, B, P" and P
        // trusted, last becomes P, then B, and A is not read, since B could have written it. If
        // every hop is trusted the leftmost one is the result; with an empty header it is the
        // peer.
        while (!trim(rest).empty()) {
            const auto comma = rest.rfind(',');
            const std::string_view hop = comma == std::string_view::npos ? rest : rest.substr(comma + 1);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
            const auto address = parse_address(hop);
            if (!address) break;
            last = *address;
            if (!trusted(last)) break;
        }
    }
    return address_text(last);
}

bool loopback_address(std::string_view address) {
    const auto b = parse_address(address);
    if (!b) return false;
    // Byte 12 is the first IPv4 octet of a mapped address.
    if (mapped_v4(*b)) return (*b)[12] == 127;
    return std::all_of(b->begin(), b->begin() + 15, [](std::uint8_t x) { return x == 0; }) && (*b)[15] == 1;
}

}  // namespace velvaro::server
