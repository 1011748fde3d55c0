// Programs seated by the server as computer players (--engine NAME=COMMAND):
// what the option takes, a match against one played to its end, a broken one
// replaced by the standard computer, the cap on programs running at once,
// and no program left once its match or the server has ended.
#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "hub_harness.h"
#include "loopback.h"
#include "server/server_options.h"

namespace velvaro::server::testing {
namespace {

// The live children of this test (its engines: the test runs no other
// program), zombies included: a zombie is a process not reaped.
int children() {
    int n = 0;
    DIR* proc = opendir("/proc");
    if (!proc) return -1;
    while (const dirent* entry = readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const auto paren = line.rfind(')');
        if (paren == std::string::npos) continue;
        std::istringstream rest(line.substr(paren + 2));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid == getpid()) ++n;
    }
    closedir(proc);
    return n;
}

// The server's options from its command line, or the message it printed.
std::optional<ServerOptions> options_from(std::vector<std::string> args, std::string* message) {
    args.insert(args.begin(), "velvaro-server");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    bool ok = false;
    return parse_server_options(static_cast<int>(argv.size()), argv.data(), message, &ok);
}

// What the engines said on losing their seats, from whichever thread.
struct LostLines {
    std::mutex lock;
    std::vector<std::string> lines;
    std::function<void(const std::string&)> sink() {
        return [this](const std::string& line) {
            const std::lock_guard guard(lock);
            lines.push_back(line);
        };
    }
};

const std::vector<std::string> kEngines = {
    "--engine", "first='" FIRST_TAKER "'",
    "--engine", "quitter='" FAULT_ENGINE "' exit",
    "--engine", "chatter='" FAULT_ENGINE "' chatty 64",
};

TEST(ServerEngines, TheOptionTakesANewNameAndACommandAndSaysWhatIsWrongOtherwise) {
    const struct {
        std::vector<std::string> args;
        const char* error;  // nullptr: taken
    } cases[] = {
        {{"--engine", "bot=python3 -u 'my bot.py' --deep"}, nullptr},
        {{"--engine", "bot"}, "NAME=COMMAND"},
        {{"--engine", "=prog"}, "1 to 32 letters"},
        {{"--engine", "my bot=prog"}, "1 to 32 letters"},
        {{"--engine", "expert:deep=prog"}, "1 to 32 letters"},
        {{"--engine", "standard=prog"}, "taken by another player"},
        {{"--engine", "expert=prog"}, "taken by another player"},
        {{"--engine", "random=prog"}, "taken by another player"},
        {{"--engine", "montecarlo=prog"}, "taken by another player"},
        {{"--engine", "friend=prog"}, "taken by another player"},
        {{"--engine", "bot=a", "--engine", "bot=b"}, "taken by another player"},
        {{"--engine", "bot="}, "not a command"},
        {{"--engine", "bot='unclosed"}, "not a command"},
        {{"--max-engines", "0"}, "does not take"},
        {{"--engine-time", "0"}, "does not take"},
        {{"--engine-time", "soon"}, "does not take"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        std::string message;
        const auto o = options_from(c.args, &message);
        if (!c.error) {
            ASSERT_TRUE(o) << message;
            ASSERT_EQ(o->engines.size(), 1U);
            EXPECT_EQ(o->engines[0].command, (std::vector<std::string>{"python3", "-u", "my bot.py", "--deep"}));
            EXPECT_EQ(o->hub.computers.back(), "bot");
            EXPECT_EQ(o->hub.engines, std::vector<std::string>{"bot"});
            continue;
        }
        EXPECT_FALSE(o);
        EXPECT_NE(message.find(c.error), std::string::npos) << message;
    }
}

// The lines of the engines of kEngines, registered once (as the server
// does at its start: a name taken is refused after).
LostLines& engines_lost() {
    static LostLines lost;
    return lost;
}
// The lines of the engines' log (their stderr and the notes on them).
LostLines& engines_log() {
    static LostLines log;
    return log;
}
ServerOptions engine_options() {
    static const ServerOptions once = [] {
        std::string message;
        auto o = options_from(kEngines, &message);
        if (!o) throw std::runtime_error(message);
        register_server_engines(o->engines, engines_lost().sink(), engines_log().sink());
        // A clock no loaded machine runs out: a miss here would be no fault of the engine.
        o->hub.engine_ms = 60'000;
        return *o;
    }();
    return once;
}

// A hub whose computer players think when the test says, with the engines of kEngines.
struct EngineHub {
    explicit EngineHub(int max_engines = 8) : lost(engines_lost()) {
        HubOptions options = engine_options().hub;
        options.max_engines = max_engines;
        lost.lines.clear();
        engines_log().lines.clear();
        h = std::make_unique<HubHarness>(options);
    }
    LostLines& lost;
    std::unique_ptr<HubHarness> h;
};

TEST(ServerEngines, AMatchAgainstAnEngineEndsAndABrokenOneIsPlayedForByTheStandardComputer) {
    for (const char* engine : {"first", "quitter"}) {
        SCOPED_TRACE(engine);
        EngineHub e;
        HubHarness& h = *e.h;
        const int a = h.connect();
        h.say(a, std::string(R"({"type":"create","opponent":")") + engine + "\"}");
        SeededRandom rng(5);
        RandomSeat sa{h, a, rng};
        int most_children = 0;
        for (int i = 0; i < 10'000 && !sa.match_over; ++i) {
            h.now += 100;
            const bool seat_moved = sa.step();
            most_children = std::max(most_children, children());
            if (!seat_moved && !h.thinker.run()) break;
        }
        EXPECT_TRUE(sa.match_over);
        EXPECT_EQ(most_children, 1) << "one program for the match";
        EXPECT_EQ(children(), 0) << "the program ends with its match";
        bool automatic = false;
        for (const auto& f : h.wire.frames) automatic = automatic || f.text.find(R"("auto":true)") != std::string::npos;
        if (std::string(engine) == "first") {
            EXPECT_FALSE(automatic);
            EXPECT_TRUE(e.lost.lines.empty());
        } else {
            EXPECT_TRUE(automatic) << "the standard computer's plays for it are marked auto";
            ASSERT_EQ(e.lost.lines.size(), 1U);
            EXPECT_NE(e.lost.lines[0].find("engine quitter (fault-exit) lost its seat: it exited"), std::string::npos)
                << e.lost.lines[0];
        }
    }
}

// An engine that writes 64 KB on its stderr at every turn: the log takes
// 8 KB of it a turn, each line named by the engine, and says the rest is
// dropped.
TEST(ServerEngines, AnEnginesStderrReachesTheLogCappedAndNamed) {
    EngineHub e;
    HubHarness& h = *e.h;
    const int a = h.connect();
    h.say(a, R"({"type":"create","opponent":"chatter"})");
    SeededRandom rng(5);
    RandomSeat sa{h, a, rng};
    for (int i = 0; i < 10'000 && !sa.match_over; ++i) {
        h.now += 100;
        const bool seat_moved = sa.step();
        if (!seat_moved && !h.thinker.run()) break;
    }
    ASSERT_TRUE(sa.match_over);
    EXPECT_EQ(children(), 0);
    const std::vector<std::string> lines = engines_log().lines;
    std::size_t stderr_bytes = 0;
    int dropped = 0, turns = 0;
    for (const auto& line : lines) {
        EXPECT_EQ(line.rfind("engine chatter.", 0), 0U) << line;
        const auto at = line.find(" stderr: ");
        if (at != std::string::npos) stderr_bytes += line.size() - at - 9 + 1;
        dropped += line.find("bytes this turn: the rest of it until its next turn is dropped") != std::string::npos;
    }
    for (const auto& f : h.wire.frames) turns += f.text.find(R"("type":"turn")") != std::string::npos;
    EXPECT_GT(stderr_bytes, 8192U) << "its stderr reaches the log";
    // It spoke at each of its turns, about as many as the seat's.
    EXPECT_GT(turns, 20);
    EXPECT_GE(dropped, turns - 2);
    EXPECT_LE(stderr_bytes, static_cast<std::size_t>(dropped + 2) * 8192U);
    EXPECT_TRUE(e.lost.lines.empty());
}

TEST(ServerEngines, CreateIsRefusedWhileEveryEngineSeatIsTakenAndTakenAgainOnceOneIsFree) {
    EngineHub e(1);
    HubHarness& h = *e.h;
    const int a = h.connect("Ann"), b = h.connect("Bob");
    h.say(a, R"({"type":"create","opponent":"first"})");
    ASSERT_NE(find<to_seat::Created>(h.take(a)), nullptr);
    h.say(b, R"({"type":"create","opponent":"quitter"})");
    const auto refused = h.take(b);
    const auto* error = find<to_seat::Error>(refused);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, ErrorCode::match_full);
    EXPECT_NE(error->message.find("every seat of the engine players is taken"), std::string::npos);
    // The built-in players take no engine seat.
    h.say(b, R"({"type":"create","opponent":"standard"})");
    EXPECT_NE(find<to_seat::Created>(h.take(b)), nullptr);
    h.say(b, R"({"type":"leave"})");
    h.take(b);

    h.say(a, R"({"type":"leave"})");
    h.thinker.jobs.clear();  // a move asked of the engine, never run
    h.take(a);
    h.say(b, R"({"type":"create","opponent":"quitter"})");
    EXPECT_NE(find<to_seat::Created>(h.take(b)), nullptr);
    h.say(b, R"({"type":"leave"})");
    h.thinker.jobs.clear();
    EXPECT_EQ(children(), 0);
}

TEST(ServerEngines, ANewMatchUnderAFullCapIsPlayedByTheStandardComputerAndTheLogSaysSo) {
    EngineHub e(1);
    HubHarness& h = *e.h;
    const int a = h.connect("Ann"), b = h.connect("Bob");
    h.say(a, R"({"type":"create","opponent":"first"})");
    SeededRandom rng(9);
    RandomSeat sa{h, a, rng};
    for (int i = 0; i < 10'000 && !sa.match_over; ++i) {
        h.now += 100;
        if (!sa.step() && !h.thinker.run()) break;
    }
    ASSERT_TRUE(sa.match_over);
    // Ann's engine ended with her match; Bob takes the one engine seat.
    h.say(b, R"({"type":"create","opponent":"quitter"})");
    ASSERT_NE(find<to_seat::Created>(h.take(b)), nullptr);
    EXPECT_EQ(h.hub->engines_running(), 1U);
    // Ann asks for a new match: it goes on, with the standard computer in the engine's place.
    h.say(a, R"({"type":"next"})");
    sa.match_over = false;
    for (int i = 0; i < 10'000 && !sa.match_over; ++i) {
        h.now += 100;
        if (!sa.step() && !h.thinker.run()) break;
    }
    EXPECT_TRUE(sa.match_over);
    EXPECT_EQ(h.hub->engines_running(), 1U);
    bool said = false;
    for (const std::string& line : h.log)
        said = said || line.find("every seat of the engine players is taken") != std::string::npos;
    EXPECT_TRUE(said);
    h.say(b, R"({"type":"leave"})");
    h.thinker.jobs.clear();
    h.take(b);
    EXPECT_EQ(children(), 0);
}

TEST(ServerEngines, ASeatPlaysAnEngineThroughTheServerToTheMatchEndAndNoProgramOutlivesIt) {
    const ServerOptions o = engine_options();
    LostLines& lost = engines_lost();
    lost.lines.clear();
    {
        LoopbackServer server(o.hub, 2);
        SeatClient seat(server.port());
        seat.hello("Ann");
        seat.send(R"({"type":"create","opponent":"first"})");
        std::string other;
        int rounds = 0;
        play_to_the_end(seat, 1, 0, {}, [&](const ToSeat& m) {
            if (const auto* start = std::get_if<to_seat::MatchStart>(&m)) other = start->other;
            rounds += std::holds_alternative<to_seat::RoundEnd>(m);
        });
        EXPECT_GT(rounds, 0);
        EXPECT_EQ(other, "First");
    }
    EXPECT_TRUE(lost.lines.empty());
    EXPECT_EQ(children(), 0) << "no engine outlives the server";
}

}  // namespace
}  // namespace velvaro::server::testing
