/*
 * Formats a round's events as JSON text, one object to a line. Most TraceWriter methods write a
 * whole object and then call end_line(); the two kinds of deal leave theirs open, so that
 * end_deal() can add the players' names and the closing brace. Names and result texts pass through
 * json_string(), while numbers and fixed words need no escaping. round_result_json() returns its
 * object without a newline, the form line() takes.
 */
#include "play/trace_writer.h"

#include <cstdio>

namespace velvaro {

namespace {

const char* side_name(Seat s) { return s == Seat{0} ? "human" : "computer"; }

// %g keeps up to six significant digits and drops trailing zeros: 1.50 is written 1.5, and 2.0 is
// written 2.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

void TraceWriter::line(const std::string& json) {
    out_ << json;
    end_line();
}

void TraceWriter::end_line() {
    out_ << '\n';
    if (flush_lines_) out_.flush();
}

void TraceWriter::end_deal() {
    // The human's name decides for both: while it is empty, neither name is written.
    if (!human_player_.empty())
        out_ << R"(,"human":)" << json_string(human_player_) << R"(,"computer":)" << json_string(computer_player_);
    out_ << '}';
    end_line();
}

void TraceWriter::deal(int round, const Deck& deck, Seat opener) {
    out_ << R"({"event":"deal","round":)" << round << R"(,"deck":[)";
    // The deck's places count from 1, so deck[0] is not written.
    for (int p = 1; p <= kCards; ++p) out_ << (p > 1 ? "," : "") << deck[p];
    out_ << R"(],"opener":")" << side_name(opener) << '"';
    end_deal();
}

// Has the same event name as a full deal, but carries a hand and the trump where that one carries
// the deck.
void TraceWriter::seat_deal(int round, std::array<int, 3> hand, int trump, Seat opener) {
    out_ << R"({"event":"deal","round":)" << round << R"(,"hand":[)" << hand[0] << ',' << hand[1] << ',' << hand[2]
         << R"(],"trump":)" << trump << R"(,"opener":")" << side_name(opener) << '"';
    end_deal();
}

void TraceWriter::set_players(std::string human, std::string computer) {
    human_player_ = std::move(human);
    computer_player_ = std::move(computer);
}

void TraceWriter::pause(double units) {
    out_ << R"({"event":"pause","units":)" << number(units) << '}';
    end_line();
}

void TraceWriter::wait(WaitFor what) {
    // Indexed by the value of WaitFor, so the names must stay in the enum's order.
    static const char* const names[] = {"start", "card", "deck"};
    out_ << R"({"event":"wait","for":")" << names[static_cast<int>(what)] << "\"}";
    end_line();
}

void TraceWriter::play(Seat side, int slot, int card, std::array<int, 3> hand) {
    out_ << R"({"event":"play","side":")" << side_name(side) << R"(","slot":)" << slot << R"(,"card":)" << card
         << R"(,"hand":[)" << hand[0] << ',' << hand[1] << ',' << hand[2] << "]}";
    end_line();
}

void TraceWriter::trick_won(int hand, Seat winner, PerSeat<int> points) {
    out_ << R"({"event":"hand_won","hand":)" << hand << R"(,"winner":")" << side_name(winner) << R"(","points":[)"
         << points[Seat{0}] << ',' << points[Seat{1}] << "]}";
    end_line();
}

void TraceWriter::draw(Seat side, int slot, int card) {
    out_ << R"({"event":"draw","side":")" << side_name(side) << R"(","slot":)" << slot << R"(,"card":)" << card << '}';
    end_line();
}

void TraceWriter::round_end(PerSeat<int> points) {
    out_ << R"({"event":"round_end","points":[)" << points[Seat{0}] << ',' << points[Seat{1}] << "]}";
    end_line();
}

std::string round_result_json(const MatchState& m, const RoundOutcome& outcome) {
    const PerTeam<int> taken = rounds_taken(m);
    // Holds finished JSON, either a bare null or a name with its quotes, so it is joined below
    // without json_string().
    std::string winner = "null";
    if (outcome.match_winner) winner = *outcome.match_winner == Team{0} ? "\"You\"" : "\"Computer\"";
    return R"({"event":"round_result","round":)" + std::to_string(m.round_no) + R"(,"result":)" +
           json_string(round_result_text(outcome.result)) + R"(,"history":)" + json_string(outcome.history) +
           R"(,"rounds_won":[)" + std::to_string(taken[Team{0}]) + "," + std::to_string(taken[Team{1}]) +
           R"(],"match_over":)" + (outcome.match_over ? "true" : "false") + R"(,"winner":)" + winner + "}";
}

}  // namespace velvaro
