// Engines in the arena through their pipes: the example engines and our own
// players as engines play whole runs cleanly, and an engine that goes wrong
// in each way a program can (too slow, garbage, a card it does not hold, an
// exit mid-round, no hello) still lets the run complete, has the report say
// what happened, and leaves no process behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/command_words.h"
#include "engine/engine_arena.h"
#include "play/arena.h"

namespace velvaro {
namespace {

using std::chrono::milliseconds;

struct RunResult {
    ArenaReport report;
    std::string summary;
    std::string log;
    std::vector<int> pids;  // every engine and child of one that the log names
};

struct EngineRun {
    std::string command;  // the engine in seat a, against standard
    int deals = 3;
    int jobs = 1;
    // The seats made for the second place of each job are the first
    // place's, as one process for both plays of every deal would be.
    bool one_process_a_job = false;
    EngineProcess::StderrBudget stderr_budget = {};
    milliseconds move_time{10000};
    milliseconds hello_time{10000};
    std::function<EngineProcess::Clock::time_point()> now = {};
    std::ostream* transcript = nullptr;
};

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// Another place's seat, shared: its faults are counted where it stands.
class SameSeat final : public StandingPlayer {
public:
    explicit SameSeat(StandingPlayer& seat) : seat_(seat) {}
    std::string seat_name() const override { return seat_.seat_name(); }
    int missed() const override { return 0; }
    int botched() const override { return 0; }
    std::optional<std::string> lost() const override { return std::nullopt; }
    bool reads_messages() const override { return true; }
    void receive(const ToSeat& message) override { seat_.receive(message); }
    void round_starts() override { seat_.round_starts(); }
    std::optional<int> choose_now(const PlayerView& view) override { return seat_.choose_now(view); }
    bool chose_automatically() const override { return seat_.chose_automatically(); }

private:
    StandingPlayer& seat_;
};

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

RunResult run_engine(const EngineRun& e) {
    std::ostringstream log;
    EngineJournal journal(&log, e.transcript);
    EngineSettings settings;
    settings.command = command_words(e.command).words;
    settings.move_time = e.move_time;
    settings.hello_time = e.hello_time;
    settings.stderr_budget = e.stderr_budget;
    if (e.now) settings.now = e.now;
    ArenaOptions o;
    o.a = "engine:" + e.command;
    o.b = "standard";
    o.deals = e.deals;
    o.seed = 3;
    o.jobs = e.jobs;
    o.a_seat = engine_player_maker(settings, journal, 'a');
    std::mutex making;
    std::map<int, StandingPlayer*> first_place;
    if (e.one_process_a_job)
        o.a_seat = [maker = o.a_seat, &making,
                    &first_place](const StandingPlayerStart& start) -> std::unique_ptr<StandingPlayer> {
            const std::lock_guard lock(making);
            if (start.place == 1) {
                auto seat = maker(start);
                first_place[start.job] = seat.get();
                return seat;
            }
            return std::make_unique<SameSeat>(*first_place.at(start.job));
        };
    RunResult r;
    r.report = run_arena(o);
    r.summary = arena_summary(o, r.report);
    r.log = log.str();
    for (const std::string key : {"as process ", "stderr: child "})
        for (auto at = r.log.find(key); at != std::string::npos; at = r.log.find(key, at + 1))
            r.pids.push_back(std::stoi(r.log.substr(at + key.size())));
    return r;
}

// Whether the process has a SIGKILL on its way: it runs no more, though on
// a busy machine it may not have been scheduled to exit yet.
bool being_killed(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0)
            if ((std::stoull(line.substr(7), nullptr, 16) >> (SIGKILL - 1)) & 1U) return true;
    return false;
}

// Whether a process of that group or session is still running (a zombie waiting for
// its parent to reap it runs no more, nor does one being killed).
bool group_alive(int group) {
    DIR* proc = opendir("/proc");
    if (!proc) return false;
    bool alive = false;
    while (const dirent* entry = readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string text;
        if (!std::getline(stat, text)) continue;
        const auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(text.substr(close + 2));
        char state = 0;
        int parent = 0, its_group = 0, its_session = 0;
        fields >> state >> parent >> its_group >> its_session;
        if ((its_group == group || its_session == group || std::to_string(group) == entry->d_name) && state != 'Z' &&
            state != 'X' && !being_killed(entry->d_name))
            alive = true;
    }
    closedir(proc);
    return alive;
}

void expect_all_gone(const RunResult& r) {
    EXPECT_FALSE(r.pids.empty()) << r.log;
    for (const int pid : r.pids) EXPECT_FALSE(group_alive(pid)) << "process " << pid << " outlived the run";
}

TEST(EngineArena, ExampleEnginesAndOurPlayersPlayWholeRunsCleanly) {
    const struct {
        std::string command, name;
    } engines[] = {
        {quoted(FIRST_TAKER), "first-taker"},
        {quoted(PYTHON3) + " " + quoted(POINT_KEEPER), "point-keeper"},
        {quoted(VELVARO_ENGINE) + " --player standard", "standard"},
        {quoted(VELVARO_ENGINE) + " --player expert --nodes 2000 --name 'the expert'", "the expert"},
    };
    for (const auto& engine : engines) {
        const RunResult r = run_engine({.command = engine.command, .deals = 4, .jobs = 2});
        EXPECT_EQ(r.report.rounds, 8) << engine.command;
        EXPECT_EQ(r.report.a_name, engine.name);
        EXPECT_EQ(r.report.a_faults.missed, 0) << r.log;
        EXPECT_EQ(r.report.a_faults.botched, 0) << r.log;
        EXPECT_TRUE(r.report.a_faults.lost.empty()) << r.log;
        EXPECT_EQ(r.report.a_times.moves, 4 * 40);
        EXPECT_EQ(r.summary.rfind(engine.name + " vs standard: score ", 0), 0U) << r.summary;
        EXPECT_NE(r.summary.find("; " + engine.name + " missed 0 botched 0 moves"), std::string::npos) << r.summary;
        EXPECT_EQ(r.pids.size(), 4U) << "one process for each job and place";
        expect_all_gone(r);
    }
}

// The memory engine plays as the standard computer unless it recognizes a
// deal it has played from the other seat: then it plays knowing the other
// hand and every draw. Given one process for both plays of each deal it
// recognizes every second round and scores otherwise than without memory;
// the arena gives it none to recognize, and so the very same rounds.
TEST(EngineArena, AnEngineThatRemembersEveryDealGainsNothing) {
    const int deals = 16;
    for (const int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        const RunResult forgetting = run_engine(
            {.command = quoted(MEMORY_ENGINE) + " forget", .deals = deals, .jobs = jobs});
        const RunResult remembering = run_engine(
            {.command = quoted(MEMORY_ENGINE) + " remember", .deals = deals, .jobs = jobs});
        EXPECT_EQ(count_of(remembering.log, "seen before"), 0) << remembering.log;
        EXPECT_EQ(remembering.report.deal_scores, forgetting.report.deal_scores);
        EXPECT_TRUE(remembering.report.a_faults.lost.empty()) << remembering.log;
        expect_all_gone(remembering);

        // The control: one process a job for both places, and it does know.
        const RunResult shared = run_engine(
            {.command = quoted(MEMORY_ENGINE) + " remember", .deals = deals, .jobs = jobs, .one_process_a_job = true});
        EXPECT_EQ(count_of(shared.log, "seen before"), deals) << shared.log;
        EXPECT_NE(shared.report.deal_scores, forgetting.report.deal_scores);
    }
}

// 16 KB on its stderr at each turn, 40 turns for each of its processes:
// the log takes 4 KB a turn until 50,000 bytes a process, and says so.
TEST(EngineArena, AnEnginesStderrReachesTheLogWithinItsBudget) {
    const RunResult r = run_engine({.command = quoted(FAULT_ENGINE) + " chatty 16",
                                    .deals = 2,
                                    .stderr_budget = {.per_turn = 4096, .per_run = 50000}});
    EXPECT_TRUE(r.report.a_faults.lost.empty()) << r.log.substr(0, 2000);
    for (const std::string label : {"a.1.1", "a.1.2"}) {
        SCOPED_TRACE(label);
        std::size_t bytes = 0;
        int turn_notes = 0, run_notes = 0;
        std::istringstream in(r.log);
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("engine " + label + " stderr: ")) bytes += line.size() - label.size() - 16;
            turn_notes += line.starts_with("engine " + label +
                                           ": fault-chatty: its stderr passed 4096 bytes this turn");
            run_notes += line ==
                         "engine " + label + ": fault-chatty: its stderr passed 50000 bytes: the rest of it is dropped";
        }
        EXPECT_LE(bytes, 50000U);
        EXPECT_GT(bytes, 40000U);
        EXPECT_GE(turn_notes, 10);
        EXPECT_EQ(run_notes, 1);
    }
    expect_all_gone(r);
}

// The engine starts a child that makes a session of its own (so it leaves
// the engine's group and session) and keeps the engine's pipes: the child
// is killed with the engine all the same, and the run does not wait for it.
TEST(EngineArena, NoProcessOutlivesAnEngineWhoseChildLeftItsSession) {
    const RunResult r = run_engine({.command = quoted(FAULT_ENGINE) + " escape", .deals = 2, .jobs = 2});
    EXPECT_EQ(r.report.rounds, 4);
    EXPECT_TRUE(r.report.a_faults.lost.empty()) << r.log;
    EXPECT_EQ(r.pids.size(), 8U) << "four processes, each with its child" << r.log;
    expect_all_gone(r);
}

// Later versions of the protocol only add messages: one of a type the
// referee does not know is answered, and costs the engine nothing; nor does
// a second hello, which is refused as the server refuses it.
TEST(EngineArena, WhatTheProtocolAllowsCostsTheEngineNothing) {
    const struct {
        const char* mode;
        const char* answer;  // the error the referee writes back each time
    } cases[] = {
        {"unknown", R"({"type":"error","code":"unknown_type","message":"there is no message of type \"analysis\""})"},
        {"rehello", R"({"type":"error","code":"bad_protocol","message":"hello comes once, as the first message"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        std::ostringstream transcript;
        const RunResult r = run_engine({.command = quoted(FAULT_ENGINE) + " " + c.mode, .transcript = &transcript});
        EXPECT_TRUE(r.report.a_faults.lost.empty()) << r.log;
        EXPECT_EQ(r.report.a_faults.botched, 0);
        EXPECT_EQ(r.report.a_faults.automatic, 0);
        EXPECT_EQ(count_of(transcript.str(), std::string("> ") + c.answer), 120) << transcript.str().substr(0, 3000);
        expect_all_gone(r);
    }
}

TEST(EngineArena, TheTranscriptHoldsTheRunLineByLine) {
    std::ostringstream transcript;
    run_engine({.command = quoted(FIRST_TAKER), .deals = 1, .transcript = &transcript});
    std::vector<std::string> lines;
    std::istringstream in(transcript.str());
    // The deal's two rounds go to two processes, one for each place.
    int second_place = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("engine a.1.1 ")) lines.push_back(line);
        second_place += line.starts_with("engine a.1.2 ");
    }
    EXPECT_GT(second_place, 40);
    ASSERT_GT(lines.size(), 4U);
    EXPECT_EQ(lines[0], R"(engine a.1.1 < {"type":"hello","protocol":1,"name":"first-taker"})");
    EXPECT_EQ(lines[1].rfind(R"(engine a.1.1 > {"type":"welcome","protocol":1,"token":")", 0), 0U) << lines[1];
    EXPECT_EQ(lines[2].rfind(
                  R"(engine a.1.1 > {"type":"match_start","match":"arena","you":"first-taker","other":"standard")", 0),
              0U)
        << lines[2];
    EXPECT_EQ(lines[3].rfind(R"(engine a.1.1 > {"type":"deal","round":1,)", 0), 0U) << lines[3];
    int deals = 0, turns = 0, plays_sent = 0, round_ends = 0;
    for (const auto& line : lines) {
        if (line.find(R"(> {"type":"deal","round":)" + std::to_string(deals + 1)) != std::string::npos) ++deals;
        if (line.find(R"(> {"type":"turn",)") != std::string::npos) {
            ++turns;
            EXPECT_NE(line.find(R"("clock_ms":10000)"), std::string::npos) << line;
        }
        if (line.find(R"(< {"type":"play",)") != std::string::npos) ++plays_sent;
        if (line.find(R"(> {"type":"round_end","round":)" + std::to_string(round_ends + 1)) != std::string::npos)
            ++round_ends;
        EXPECT_EQ(line.find("match_end"), std::string::npos) << "a run is no match";
    }
    EXPECT_EQ(deals, 1);
    EXPECT_EQ(round_ends, 1);
    EXPECT_EQ(turns, 20);
    EXPECT_EQ(plays_sent, 20);
    EXPECT_NE(transcript.str().find(R"("rounds_won":{"you":)"), std::string::npos);
}

// A clock an hour further on at each look: every move's clock has run out
// when the referee first looks, so it never waits on the engine (the hello's
// wait, a hundred hours, lasts a hundred looks).
EngineProcess::Clock::time_point always_late() {
    static EngineProcess::Clock::time_point t = EngineProcess::Clock::now();
    t += std::chrono::hours(1);
    return t;
}

TEST(EngineArena, AFaultyEngineLosesItsSeatAndTheRunCompletes) {
    const struct {
        const char* what;
        EngineRun engine;
        int missed, botched;
        const char* lost;
    } cases[] = {
        {"sleeps past its clock",
         {.command = quoted(FAULT_ENGINE) + " sleep", .move_time = milliseconds(40)},
         3,
         0,
         "it let its clock run out three times"},
        {"sleeps past a clock that has run out",
         {.command = quoted(FAULT_ENGINE) + " sleep", .hello_time = std::chrono::hours(100), .now = always_late},
         3,
         0,
         "it let its clock run out three times"},
        {"prints garbage",
         {.command = quoted(FAULT_ENGINE) + " garbage"},
         0,
         3,
         "it wrote a line that is not a message three times"},
        {"plays a card it does not hold",
         {.command = quoted(FAULT_ENGINE) + " illegal"},
         0,
         3,
         "it played a card it may not play three times"},
        {"exits mid-round", {.command = quoted(FAULT_ENGINE) + " exit"}, 0, 0, "it exited"},
        {"never says hello",
         {.command = quoted(FAULT_ENGINE) + " silent", .hello_time = milliseconds(300)},
         0,
         0,
         "it never said hello"},
        {"cannot be started", {.command = "/nonexistent/engine"}, 0, 0, "it did not start"},
        {"says hello with a name too long",
         {.command = quoted(FAULT_ENGINE) + " longname"},
         0,
         0,
         "its hello was refused: a name is 1 to 24 characters long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = run_engine(c.engine);
        EXPECT_EQ(r.report.rounds, 6);
        EXPECT_EQ(r.report.a_wins + r.report.b_wins + r.report.draws, 6);
        // Each of the two processes (one for each place) does the same.
        EXPECT_EQ(r.report.a_faults.missed, 2 * c.missed) << r.log;
        EXPECT_EQ(r.report.a_faults.botched, 2 * c.botched) << r.log;
        ASSERT_EQ(r.report.a_faults.lost.size(), 2U) << r.log;
        EXPECT_EQ(r.report.a_faults.lost[0].rfind(c.lost, 0), 0U) << r.report.a_faults.lost[0];
        EXPECT_NE(r.summary.find(std::string("(lost its seat: ") + c.lost), std::string::npos) << r.summary;
        EXPECT_NE(r.log.find("loses its seat to the standard computer: " + std::string(c.lost)), std::string::npos)
            << r.log;
        if (std::string(c.what) != "cannot be started") expect_all_gone(r);
    }
}

}  // namespace
}  // namespace velvaro
