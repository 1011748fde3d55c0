// The example engines read each line as JSON, whatever the order of its
// fields: the protocol fixes the fields, not their order.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/command_words.h"
#include "engine/engine_process.h"
#include "play/codec.h"

namespace velvaro {
namespace {

// Waits thirty seconds at most, so that a silent engine fails the test instead of hanging it. Any
// outcome but a whole line becomes "(no line)", which is not JSON, so the caller's decoding fails
// and its assertion prints that text.
std::string next_line(EngineProcess& engine) {
    std::string line;
    const auto deadline = EngineProcess::Clock::now() + std::chrono::seconds(30);
    const auto got = engine.read_line(line, deadline, [] { return EngineProcess::Clock::now(); });
    return got == EngineProcess::Read::line ? line : "(no line)";
}

TEST(ExampleEngines, ReadTheFieldsOfAMessageInAnyOrder) {
    for (const std::string command : {"'" FIRST_TAKER "'", "'" PYTHON3 "' '" POINT_KEEPER "'"}) {
        SCOPED_TRACE(command);
        EngineProcess engine(command_words(command).words, {}, kMaxMessageBytes);
        const std::string hello = next_line(engine);
        const auto said = decode_from_seat(hello);
        ASSERT_TRUE(said && std::holds_alternative<from_seat::Hello>(*said.message)) << hello;
        // Each message sent here has its type last, where an engine that expects it at the start
        // of the line would miss it. The messages themselves keep their order: welcome, match
        // start, deal, the other side's lead, then the turn.
        engine.send(R"({"protocol":1,"token":"00","type":"welcome"})");
        engine.send(R"({"match":"arena","you":"x","other":"y","first":"other","type":"match_start"})");
        engine.send(R"({"round":1,"hand":[20,26,6],"trump":19,"deck":34,"leader":"other","type":"deal"})");
        engine.send(R"({"by":"other","card":4,"auto":false,"type":"play"})");
        engine.send(R"({"legal":[20,26,6],"led":4,"clock_ms":1000,"type":"turn"})");
        const std::string play = next_line(engine);
        const auto decoded = decode_from_seat(play);
        ASSERT_TRUE(decoded) << play;
        const auto* card = std::get_if<from_seat::Play>(&*decoded.message);
        ASSERT_NE(card, nullptr) << play;
        // Any card of the hand will do, since all three are legal; what is tested is the reading,
        // not the play.
        EXPECT_TRUE(card->card == 20 || card->card == 26 || card->card == 6) << play;
        engine.stop();
    }
}

}  // namespace
}  // namespace velvaro
