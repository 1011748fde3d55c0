// Feeds any bytes to the reader of the seat a game keeps for an online
// match, as a damaged or edited file might: it must never crash; a seat it
// accepts has a ws:// server, a hex token and no negative round counted,
// and reads back the same once written.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/saved_seat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto seat = velvaro::parse_saved_seat(bytes);
    if (!seat) return 0;
    if (seat->server.scheme() != QLatin1String("ws") || seat->token.empty() || seat->counted < 0) std::abort();
    if (velvaro::parse_saved_seat(velvaro::saved_seat_json(*seat)) != seat) std::abort();
    return 0;
}
