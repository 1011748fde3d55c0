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
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <variant>

#include "app/engine_command_line.h"
#include "engine/engine_clock.h"
#include "engine/line_buffer.h"
#include "engine/seat_view.h"
#include "opponent/opponent.h"
#include "play/codec.h"

using namespace velvaro;

int main(int argc, char** argv) {
    auto read = read_engine_command_line(argc, argv);
    if (const auto* stop = std::get_if<CommandLineStop>(&read)) {
        std::fputs(stop->text.c_str(), stop->status == 0 ? stdout : stderr);
        return stop->status;
    }
    auto& [player_name, name, settings, seed] = std::get<EngineCommandLine>(read);
    settings.seed = seed ? *seed : std::random_device{}();
    std::unique_ptr<Opponent> player = make_opponent(player_name, settings);
    if (!player) {
        std::cerr << "velvaro-engine: no player named " << player_name << " (see --help)\n";
        return 2;
    }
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
