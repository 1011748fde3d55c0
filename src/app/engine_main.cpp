// velvaro-engine: one of our own players as an engine. It speaks the seat
// protocol on stdin and stdout, one JSON object a line, so that any referee
// that seats engines (the arena, the game, another program) can use it.
//   velvaro-engine --player NAME [--nodes N] [--ms MS] [--seed S] [--name NAME]
// A player that searches by time thinks for --ms (20 unless given) a move,
// or less when the turn's clock_ms asks it: never more than a share of the
// clock, which must also carry the pipe both ways. With --nodes it searches
// that many nodes whatever the clock.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <variant>

#include "engine/engine_clock.h"
#include "engine/line_buffer.h"
#include "engine/seat_view.h"
#include "opponent/opponent.h"
#include "play/codec.h"
#include "play/whole_number.h"

using namespace velvaro;

namespace {

int usage(const std::string& why) {
    std::cerr << "velvaro-engine: " << why << "\n"
              << "usage: velvaro-engine --player NAME [--nodes N] [--ms MS] [--seed S] [--name NAME]\nplayers:";
    for (const auto& name : opponent_names()) std::cerr << ' ' << name;
    std::cerr << '\n';
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string player_name = "standard", name;
    OpponentSettings settings;
    settings.seed = std::random_device{}();
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--help" || flag == "-h") return usage("plays one of our players over the seat protocol");
        if (i + 1 >= argc) return usage(std::string(flag) + " needs a value");
        const std::string_view value = argv[++i];
        bool ok = true;
        if (flag == "--player") {
            player_name = value;
        } else if (flag == "--name") {
            name = value;
        } else if (flag == "--nodes") {
            const auto n = whole_number<std::int64_t>(value);
            ok = n && *n >= 0;
            if (ok) settings.node_budget = *n;
        } else if (flag == "--ms") {
            const auto n = whole_number<int>(value);
            ok = n && *n > 0;
            if (ok) settings.time_budget_ms = *n;
        } else if (flag == "--seed") {
            const auto n = whole_number<std::uint64_t>(value);
            ok = n.has_value();
            if (ok) settings.seed = *n;
        } else {
            return usage("unknown option " + std::string(flag));
        }
        if (!ok) return usage(std::string(flag) + " takes a whole number, not " + std::string(value));
    }
    std::unique_ptr<Opponent> player = make_opponent(player_name, settings);
    if (!player) return usage("no player named " + player_name);
    if (name.empty()) name = player_name.substr(0, player_name.find(':'));
    if (name.size() > 24) name.resize(24);

    const double own_budget_ms = settings.time_budget_ms;
    const bool by_nodes = settings.node_budget > 0;

    std::ios::sync_with_stdio(false);
    std::cout << encode(from_seat::Hello{kProtocolVersion, name, std::nullopt}) << std::endl;
    SeatView seat;
    const auto take = [&](const std::string& line) {
        if (line.empty()) return;
        const auto decoded = decode_to_seat(line);
        if (!decoded) {
            std::cerr << "velvaro-engine: " << decoded.error.message << '\n';
            return;
        }
        const ToSeat& message = *decoded.message;
        seat.receive(message);
        if (std::holds_alternative<to_seat::Deal>(message)) player->new_round();
        if (const auto* error = std::get_if<to_seat::Error>(&message))
            std::cerr << "velvaro-engine: the referee says: " << error->message << '\n';
        if (const auto* turn = std::get_if<to_seat::Turn>(&message)) {
            if (!by_nodes) player->set_time_budget_ms(engine_move_budget_ms(own_budget_ms, turn->clock_ms));
            const int card = seat.card_at(player->choose(seat.view()));
            std::cout << encode(from_seat::Play{card}) << std::endl;
        }
    };
    // Lines are cut as they come: one longer than a message is refused as
    // it comes in, never held whole.
    LineBuffer lines(kMaxMessageBytes);
    std::string line;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // At the end, a last line without its line end still counts.
        lines.append(n > 0 ? std::string_view(chunk, static_cast<std::size_t>(n)) : std::string_view("\n"));
        while (const auto got = lines.next(line)) {
            if (*got == LineBuffer::Got::too_long)
                std::cerr << "velvaro-engine: a line from the referee is over " << kMaxMessageBytes
                          << " bytes: dropped\n";
            else take(line);
        }
        if (n <= 0) break;
    }
    return 0;
}
