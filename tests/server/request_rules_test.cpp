// Which browsers' requests the listener takes, and whose address a request
// has behind a proxy: read from the headers alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "server/request_rules.h"
#include "server/server_options.h"

namespace velvaro::server {
namespace {

TEST(RequestRules, OriginsAreComparedInOneForm) {
    struct Case {
        const char* origin;
        // Empty when the text is no origin at all. A path, a user part, a port above 65535 or an
        // unclosed bracket refuses the whole text; nothing is trimmed to make it fit.
        std::optional<std::string> normal;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8473", "http://127.0.0.1:8473"},
        {"HTTPS://Velvaro.Example", "https://velvaro.example"},
        {"https://velvaro.example:443", "https://velvaro.example"},
        {"http://velvaro.example:80", "http://velvaro.example"},
        {"https://velvaro.example:8443", "https://velvaro.example:8443"},
        {"http://[::1]:8473", "http://[::1]:8473"},
        {"https://velvaro.example.", "https://velvaro.example"},
        {"https://velvaro.example..", std::nullopt},
        {"https://velvaro..example", std::nullopt},
        {"https://.velvaro.example", std::nullopt},
        {"null", std::nullopt},
        {"", std::nullopt},
        {"velvaro.example", std::nullopt},
        {"https://", std::nullopt},
        {"https://velvaro.example/", std::nullopt},
        {"https://user@velvaro.example", std::nullopt},
        {"https://velvaro.example:99999", std::nullopt},
        {"https://velvaro.example:", std::nullopt},
        {"https://[::1", std::nullopt},
        {"https://[not-an-address]", std::nullopt},
        {"1ttp://velvaro.example", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(normal_origin(c.origin), c.normal) << c.origin;
}

// Address literals, localhost and names under it pass unlisted. Another name must equal a listed
// one in full, after case and port are set aside, so a listed name at the front of a longer one
// does not help: "velvaro.example.attacker.example" is refused.
TEST(RequestRules, BrowsersMayNameTheServerByAddressLocalhostOrAListedName) {
    RequestRules rules;
    rules.allowed_hosts = {"velvaro.example"};
    // A listed origin also lends its host name to the Host check. Its port plays no part there:
    // "play.example" passes below although the origin says 8443.
    rules.allowed_origins = {"https://play.example:8443"};
    struct Case {
        const char* host;
        bool allowed;
    };
    const Case cases[] = {
        {"127.0.0.1:8473", true},
        {"192.168.1.20", true},
        {"[::1]:8473", true},
        {"[2001:db8::7]", true},
        {"localhost:8473", true},
        {"LOCALHOST", true},
        {"table.localhost:8473", true},
        {"velvaro.example", true},
        {"Velvaro.Example:443", true},
        {"play.example", true},  // the name of a listed origin
        // Names nobody listed: what a page pointed at this server by DNS sends.
        {"attacker.example:8473", false},
        {"velvaro.example.attacker.example", false},
        {"localhost.attacker.example", false},
        {"127.0.0.1.attacker.example", false},
        {"0x7f.1", false},
        // Not a host at all.
        {"", false},
        {"127.0.0.1:", false},
        {"127.0.0.1:port", false},
        {"velvaro.example/x", false},
        {"user@127.0.0.1", false},
        {"[::1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(host_allowed(c.host, rules), c.allowed) << c.host;
}

TEST(RequestRules, AnUpgradeIsTakenWithoutOriginFromTheServersOwnOrFromAListedOne) {
    RequestRules rules;
    rules.allowed_origins = {"https://friends.example"};
    rules.allowed_hosts = {"velvaro.example"};
    struct Case {
        // Empty means the header is absent, which is taken. A header that is present but blank is
        // a different case, and is refused.
        std::optional<std::string> origin;
        const char* host;
        OriginVerdict verdict;
    };
    const auto taken = OriginVerdict::taken;
    const auto refused = OriginVerdict::refused;
    const Case cases[] = {
        {std::nullopt, "127.0.0.1:8473", taken},  // the desktop game, a bot
        {std::nullopt, "attacker.example", taken},
        {"http://127.0.0.1:8473", "127.0.0.1:8473", taken},
        {"http://localhost:8473", "localhost:8473", taken},
        {"https://velvaro.example", "velvaro.example", taken},
        {"https://velvaro.example", "velvaro.example:443", taken},
        {"https://velvaro.example:443", "velvaro.example", taken},
        {"https://friends.example", "velvaro.example", taken},
        {"https://friends.example", "attacker.example", taken},
        {"null", "127.0.0.1:8473", refused},
        {"", "127.0.0.1:8473", refused},
        {"https://attacker.example", "127.0.0.1:8473", refused},
        {"http://127.0.0.1:9000", "127.0.0.1:8473", refused},
        {"http://127.0.0.1", "127.0.0.1:8473", refused},
        {"https://127.0.0.1:8473", "127.0.0.1:8473", taken},
        {"http://velvaro.example", "velvaro.example:8473", refused},
        {"https://friends.example:8443", "velvaro.example", refused},
        // DNS rebinding: the page's name points at this server, so its
        // origin and the Host agree; the name is nobody's listed one.
        {"http://attacker.example:8473", "attacker.example:8473", refused},
        {"ftp://127.0.0.1:8473", "127.0.0.1:8473", refused},
    };
    for (const Case& c : cases) {
        // The absent header has to stay absent: turned into an empty string it would be refused.
        // The view points into the row's own string, which outlives the call.
        const std::optional<std::string_view> origin = c.origin ? std::optional<std::string_view>(*c.origin)
                                                                : std::nullopt;
        EXPECT_EQ(check_origin(origin, c.host, rules), c.verdict) << c.origin.value_or("(none)") << " at " << c.host;
    }
}

TEST(RequestRules, TheClientIsTheRightmostHopNoTrustedProxyVouchesFor) {
    RequestRules rules;
    rules.trusted_proxies = {*parse_address_range("127.0.0.1"), *parse_address_range("10.0.0.0/8"),
                             *parse_address_range("fd00::/8")};
    struct Case {
        const char* peer;
        const char* forwarded_for;
        const char* client;
    };
    const Case cases[] = {
        {"127.0.0.1", "203.0.113.5", "203.0.113.5"},
        {"127.0.0.1", "203.0.113.5, 10.1.2.3", "203.0.113.5"},
        // A client's own header is on the left, the proxy's hop on the right.
        {"127.0.0.1", "198.51.100.1, 203.0.113.5", "203.0.113.5"},
        {"127.0.0.1", "10.0.0.1, 198.51.100.1, 203.0.113.5, 10.9.9.9", "203.0.113.5"},
        {"127.0.0.1", "2001:db8::5", "2001:db8::5"},
        {"127.0.0.1", "[2001:db8::5]:51234", "2001:db8::5"},
        {"127.0.0.1", "203.0.113.5:51234", "203.0.113.5"},
        {"::ffff:127.0.0.1", "203.0.113.5", "203.0.113.5"},
        {"fd00::1", "203.0.113.5", "203.0.113.5"},
        // Only trusted hops: the leftmost of them.
        {"127.0.0.1", "10.0.0.1, 10.0.0.2", "10.0.0.1"},
        // A hop that is no address ends the walk at the last one vouched for.
        {"127.0.0.1", "203.0.113.5, garbage", "127.0.0.1"},
        {"127.0.0.1", "garbage, 203.0.113.5", "203.0.113.5"},
        {"127.0.0.1", "203.0.113.5,, 10.0.0.1", "10.0.0.1"},
        {"127.0.0.1", "", "127.0.0.1"},
        // A peer nobody trusts names itself, whatever it says.
        {"198.51.100.7", "203.0.113.5", "198.51.100.7"},
        {"::ffff:198.51.100.7", "203.0.113.5", "198.51.100.7"},
        {"2001:db8::1", "203.0.113.5", "2001:db8::1"},
        {"?", "203.0.113.5", "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client_address(c.peer, c.forwarded_for, rules), c.client) << c.peer << " with " << c.forwarded_for;
    // With default rules no proxy is trusted, not even one on loopback, so the header is ignored.
    EXPECT_EQ(client_address("127.0.0.1", "203.0.113.5", RequestRules{}), "127.0.0.1");
}

TEST(RequestRules, AddressRangesAndLoopback) {
    const auto net = parse_address_range("10.1.0.0/16");
    ASSERT_TRUE(net);
    EXPECT_TRUE(net->contains(*parse_address("10.1.255.3")));
    EXPECT_FALSE(net->contains(*parse_address("10.2.0.1")));
    // A prefix that ends inside a byte: /25 also compares the top bit of the last one. It is set
    // in 128 and in 200, but not in 100.
    const auto odd = parse_address_range("192.168.0.128/25");
    ASSERT_TRUE(odd);
    EXPECT_TRUE(odd->contains(*parse_address("192.168.0.200")));
    EXPECT_FALSE(odd->contains(*parse_address("192.168.0.100")));
    // A prefix of zero compares no bits, so any IPv6 address is inside.
    EXPECT_TRUE(parse_address_range("::/0")->contains(*parse_address("2001:db8::1")));
    // The prefix may not exceed the address's own width, 32 or 128 bits, nor be left blank after
    // the slash. Ports, names and shortened addresses are no ranges either.
    for (const char* bad : {"", "10.0.0.0/33", "::1/129", "10.0.0.0/", "10.0.0.1:80", "host.example", "10.0.0/8"})
        EXPECT_FALSE(parse_address_range(bad)) << bad;
    for (const char* here : {"127.0.0.1", "127.8.9.10", "::1", "::ffff:127.0.0.1"})
        EXPECT_TRUE(loopback_address(here)) << here;
    // Text that is no address gets a plain false, so an unknown peer does not pass for a local
    // one.
    for (const char* there : {"128.0.0.1", "::2", "10.0.0.1", "?", ""}) EXPECT_FALSE(loopback_address(there)) << there;
}

TEST(ServerOptions, TheListenersRulesAreTakenAndWrongOnesRefused) {
    // The arguments come by value because argv needs writable strings. The pointers are collected
    // only after the program's name is inserted, since the insertion moves the strings they point
    // to.
    const auto parse = [](std::vector<std::string> args, std::string* message) {
        args.insert(args.begin(), "velvaro-server");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        bool ok = false;
        return parse_server_options(static_cast<int>(argv.size()), argv.data(), message, &ok);
    };
    std::string message;
    // Repeating an option adds to its list and does not replace the earlier value: both proxies
    // are kept.
    const auto o = parse({"--trusted-proxy", "127.0.0.1", "--trusted-proxy", "10.0.0.0/8", "--allow-origin",
                          "HTTPS://Play.Example:443", "--allow-host", "Velvaro.Example", "--metrics-listen",
                          "[::1]:9473", "--drain-seconds", "0"},
                         &message);
    ASSERT_TRUE(o) << message;
    EXPECT_EQ(o->rules.trusted_proxies.size(), 2U);
    // Stored in the form normal_origin gives, lower-cased and without 443, so a request's origin
    // can be compared with it directly.
    EXPECT_EQ(o->rules.allowed_origins, std::vector<std::string>{"https://play.example"});
    EXPECT_EQ(o->rules.allowed_hosts, std::vector<std::string>{"velvaro.example"});
    // The brackets only separate the IPv6 address from its port, and are gone from the stored
    // host.
    EXPECT_EQ(o->metrics_host, "::1");
    EXPECT_EQ(o->metrics_port, 9473);
    // Zero is a value of its own and does not fall back to the default of 5 seen below.
    EXPECT_EQ(o->drain_seconds, 0);
    const auto plain = parse({}, &message);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->metrics_host.empty());
    EXPECT_EQ(plain->drain_seconds, 5);
    for (const auto& [option, value] : std::vector<std::pair<std::string, std::string>>{
             {"--trusted-proxy", "proxy.example"},
             {"--trusted-proxy", "10.0.0.0/40"},
             {"--allow-origin", "null"},
             {"--allow-origin", "play.example"},
             {"--allow-origin", "https://play.example/table"},
             {"--allow-host", "velvaro.example:443"},
             {"--allow-host", "a b"},
             {"--metrics-listen", "127.0.0.1"},
             {"--drain-seconds", "-1"},
             {"--drain-seconds", "soon"},
         }) {
        // Several rows in a row test the same option, so a message left over from the row before
        // would satisfy the search below.
        message.clear();
        EXPECT_FALSE(parse({option, value}, &message)) << option << " " << value;
        // The message has to name the option at fault, since a command line may hold many.
        EXPECT_NE(message.find(option), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace velvaro::server
