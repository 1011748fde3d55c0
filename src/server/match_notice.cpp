#include "server/match_notice.h"

#include <charconv>
#include <utility>

namespace velvaro::server {

std::optional<MatchNotice> read_notice(std::string_view payload) {
    const auto blank = payload.find(' ');
    if (blank == std::string_view::npos || blank == 0) return std::nullopt;
    MatchNotice n;
    n.match = std::string(payload.substr(0, blank));
    const std::string_view rest = payload.substr(blank + 1);
    if (rest == "ended") {
        n.kind = MatchNotice::Kind::ended;
        return n;
    }
    for (const auto& [word, kind] : {std::pair{std::string_view("left "), MatchNotice::Kind::left},
                                     std::pair{std::string_view("back "), MatchNotice::Kind::back}})
        if (rest.substr(0, word.size()) == word) {
            const std::string_view s = rest.substr(word.size());
            if (s != "0" && s != "1") return std::nullopt;
            n.kind = kind;
            n.side = s == "0" ? Seat{0} : Seat{1};
            return n;
        }
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n.version);
    if (ec != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    return n;
}

}  // namespace velvaro::server
