// The command lines of velvaro-arena, velvaro-engine, velvaro-review,
// velvaro-load and velvaro-server: what each takes, and that a wrong line
// stops the program with one line saying what is wrong and status 2, read
// without starting the programs' work. Numbers are read as the programs
// always read them: decimal, the whole text, in range.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/arena_command_line.h"
#include "app/engine_command_line.h"
#include "app/load_command_line.h"
#include "app/review_command_line.h"
#include "server/server_options.h"

namespace velvaro {
namespace {

// A command line as main() gets it, the program first.
class Line {
public:
    // Inserts the program before taking the pointers: an insertion moves the strings, and a short
    // string keeps its letters inside itself, so pointers taken earlier could dangle. For the same
    // reason words_ must not change in number after this.
    Line(const char* program, std::vector<std::string> args) : words_(std::move(args)) {
        words_.insert(words_.begin(), program);
        for (std::string& w : words_) argv_.push_back(w.data());
        // main's argv ends with a null pointer, and a reader may walk up to it. argc() counts
        // words_, so the null is not counted: a program and two arguments give argc 3 and four
        // entries in argv_.
        argv_.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words_.size()); }
    // The letters are writable, which the readers do not need but hide_store_password does: it
    // changes a word in place, and a test then sees the change through this same pointer.
    char** argv() { return argv_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> argv_;
};

// A reader gives back one of two things, the options or a stop with its text and status, so a test
// first asks which one the variant holds before it gets it.
template <class Options>
using Reader = std::variant<Options, CommandLineStop> (*)(int, const char* const*);

// Builds the line, calls the reader and hands back its answer. The Line ends with this call, so
// the options and the stop must own their text: a pointer into argv kept in them would dangle by
// the time a test looks at it.
template <class Options>
std::variant<Options, CommandLineStop> read(Reader<Options> reader, const char* program,
                                            std::vector<std::string> args) {
    Line line(program, std::move(args));
    return reader(line.argc(), line.argv());
}

// A wrong line's stop: status 2, one line naming the program and holding said.
void expect_wrong(const CommandLineStop& stop, const std::string& program, const std::string& said) {
    EXPECT_EQ(stop.status, 2);
    // rfind with position 0 tries the beginning only, so this holds just when the text starts with
    // the program's name, a colon and a space.
    EXPECT_EQ(stop.text.rfind(program + ": ", 0), 0U) << stop.text;
    // One newline in all and, by the next check, a newline at the end: together they mean exactly
    // one whole line, with no usage text after it.
    EXPECT_EQ(std::count(stop.text.begin(), stop.text.end(), '\n'), 1) << stop.text;
    EXPECT_TRUE(stop.text.ends_with('\n')) << stop.text;
    EXPECT_NE(stop.text.find(said), std::string::npos) << stop.text;
}

// said is a piece the message must contain, not the whole of it. Many cases give only its
// beginning, so the range named in the rest of the message can change without touching them.
struct WrongCase {
    std::vector<std::string> args;
    const char* said;
};

// The mistakes every program's line may hold, as each program says them.
const std::vector<WrongCase> kEveryProgramsMistakes = {
    {{"--no-such-option"}, "unknown option --no-such-option"},
    {{"-x"}, "unknown option -x"},
};

// Reads an empty line first, to pin the defaults, then one long line whose values mostly differ
// from those defaults, so that an option read but not stored shows up.
TEST(ArenaCommandLine, TakesEachOptionAndKeepsTheDefaultsOfThoseNotGiven) {
    auto plain = read<ArenaCommandLine>(read_arena_command_line, "velvaro-arena", {});
    ASSERT_TRUE(std::holds_alternative<ArenaCommandLine>(plain));
    const ArenaCommandLine& d = std::get<ArenaCommandLine>(plain);
    EXPECT_EQ(d.arena.a, "standard");
    EXPECT_EQ(d.arena.b, "standard");
    EXPECT_EQ(d.arena.deals, 1000);
    EXPECT_EQ(d.arena.seed, 0U);
    EXPECT_EQ(d.arena.jobs, 1);
    EXPECT_EQ(d.arena.a_settings.node_budget, 0);
    EXPECT_EQ(d.arena.b_settings.time_budget_ms, 20);
    EXPECT_EQ(d.engine.move_time, std::chrono::milliseconds(1000));
    EXPECT_TRUE(d.trace_path.empty() && d.transcript_path.empty() && d.log_path.empty());

    // --deals comes twice, and its last value, 010, must give 10: 7 would mean the first one was
    // kept, 8 that the leading zero was read as octal. --log is written with an equals sign, the
    // others with a space. The seed is the largest 64-bit unsigned number, which no signed type of
    // that width holds.
    auto full = read<ArenaCommandLine>(read_arena_command_line, "velvaro-arena",
                                       {"--a",
                                        "engine:\"./bot --deep\"",
                                        "--b",
                                        "expert",
                                        "--deals",
                                        "7",
                                        "--seed",
                                        "18446744073709551615",
                                        "--jobs",
                                        "3",
                                        "--a-nodes",
                                        "0",
                                        "--b-nodes",
                                        "2000",
                                        "--a-ms",
                                        "5",
                                        "--b-ms",
                                        "9",
                                        "--move-time",
                                        "20",
                                        "--trace",
                                        "t.jsonl",
                                        "--transcript",
                                        "run.txt",
                                        "--log=engine.log",
                                        "--deals",
                                        "010"});
    // The message is evaluated only when the assertion fails, and then the variant does hold a
    // stop. Taken outside the assertion, the same std::get would throw for a line that was read
    // well.
    ASSERT_TRUE(std::holds_alternative<ArenaCommandLine>(full)) << std::get<CommandLineStop>(full).text;
    const ArenaCommandLine& o = std::get<ArenaCommandLine>(full);
    EXPECT_EQ(o.arena.a, "engine:\"./bot --deep\"");
    EXPECT_EQ(o.arena.b, "expert");
    EXPECT_EQ(o.arena.deals, 10) << "the last one given, in decimal";
    EXPECT_EQ(o.arena.seed, 18446744073709551615ULL);
    EXPECT_EQ(o.arena.jobs, 3);
    EXPECT_EQ(o.arena.a_settings.node_budget, 0);
    EXPECT_EQ(o.arena.b_settings.node_budget, 2000);
    EXPECT_EQ(o.arena.a_settings.time_budget_ms, 5);
    EXPECT_EQ(o.arena.b_settings.time_budget_ms, 9);
    EXPECT_EQ(o.engine.move_time, std::chrono::milliseconds(20));
    EXPECT_EQ(o.trace_path, "t.jsonl");
    EXPECT_EQ(o.transcript_path, "run.txt");
    EXPECT_EQ(o.log_path, "engine.log");
}

TEST(ArenaCommandLine, AWrongLineIsSaidInOneLine) {
    // The number cases each catch a lenient way of reading: 5x has letters after the digits, " 5"
    // a space before them, and 99999999999 is too large for a 32-bit int. strtoull would turn -1
    // into the largest seed instead of refusing it. The last case shows that --deal is not taken
    // as short for --deals.
    std::vector<WrongCase> cases = {
        {{"--deals"}, "--deals needs a value"},
        {{"--a", "standard", "--b"}, "--b needs a value"},
        {{"--deals", "0"}, "--deals takes a whole number, 1 or more, not 0"},
        {{"--deals", "5x"}, "--deals takes a whole number"},
        {{"--deals", " 5"}, "--deals takes a whole number"},
        {{"--deals", "99999999999"}, "--deals takes a whole number"},
        {{"--seed", "-1"}, "--seed takes a whole number"},
        {{"--seed", "0x10"}, "--seed takes a whole number"},
        {{"--jobs", "0"}, "--jobs takes a whole number"},
        {{"--a-nodes", "-1"}, "--a-nodes takes a whole number"},
        {{"--b-ms", "0"}, "--b-ms takes a whole number"},
        {{"--move-time", "1.5"}, "--move-time takes a whole number"},
        {{"--deals", "5", "standard"}, "unexpected argument standard"},
        {{"--deal", "5"}, "unknown option --deal"},
    };
    cases.insert(cases.end(), kEveryProgramsMistakes.begin(), kEveryProgramsMistakes.end());
    for (const auto& c : cases) {
        // Names the failing case by its first word, so each case here needs at least one word:
        // front() of an empty list is undefined.
        SCOPED_TRACE(c.args.front());
        const auto got = read<ArenaCommandLine>(read_arena_command_line, "velvaro-arena", c.args);
        ASSERT_TRUE(std::holds_alternative<CommandLineStop>(got));
        expect_wrong(std::get<CommandLineStop>(got), "velvaro-arena", c.said);
    }
}

// The seed is the one option whose absence must stay visible: with an empty line it tests false,
// while the player, the name and the budgets have plain defaults.
TEST(EngineCommandLine, TakesEachOptionAndLeavesTheSeedToTheRunUnlessGiven) {
    auto plain = read<EngineCommandLine>(read_engine_command_line, "velvaro-engine", {});
    ASSERT_TRUE(std::holds_alternative<EngineCommandLine>(plain));
    const EngineCommandLine& d = std::get<EngineCommandLine>(plain);
    EXPECT_EQ(d.player, "standard");
    EXPECT_EQ(d.name, "");
    EXPECT_FALSE(d.seed);
    EXPECT_EQ(d.settings.node_budget, 0);
    EXPECT_EQ(d.settings.time_budget_ms, 20);

    // The player's value holds an equals sign of its own and must arrive whole, and a value with a
    // space, "the expert", is one word of argv and stays one.
    auto full = read<EngineCommandLine>(read_engine_command_line, "velvaro-engine",
                                        {"--player", "expert:horizon=2", "--nodes", "2000", "--ms", "15", "--seed", "0",
                                         "--name", "the expert"});
    ASSERT_TRUE(std::holds_alternative<EngineCommandLine>(full)) << std::get<CommandLineStop>(full).text;
    const EngineCommandLine& o = std::get<EngineCommandLine>(full);
    EXPECT_EQ(o.player, "expert:horizon=2");
    EXPECT_EQ(o.settings.node_budget, 2000);
    EXPECT_EQ(o.settings.time_budget_ms, 15);
    EXPECT_EQ(o.seed, 0U);
    EXPECT_EQ(o.name, "the expert");
}

TEST(EngineCommandLine, AWrongLineIsSaidInOneLine) {
    // The first two number cases spell out the range and the refused word, and show that the
    // ranges differ: --nodes allows 0, --ms begins at 1. This program takes no bare words, so a
    // player named without --player is refused.
    std::vector<WrongCase> cases = {
        {{"--player"}, "--player needs a value"},
        {{"--nodes", "-1"}, "--nodes takes a whole number, 0 or more, not -1"},
        {{"--ms", "0"}, "--ms takes a whole number, 1 or more, not 0"},
        {{"--seed", "x"}, "--seed takes a whole number"},
        {{"standard"}, "unexpected argument standard"},
    };
    cases.insert(cases.end(), kEveryProgramsMistakes.begin(), kEveryProgramsMistakes.end());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const auto got = read<EngineCommandLine>(read_engine_command_line, "velvaro-engine", c.args);
        ASSERT_TRUE(std::holds_alternative<CommandLineStop>(got));
        expect_wrong(std::get<CommandLineStop>(got), "velvaro-engine", c.said);
    }
}

// Unlike the other readers tested here, this one needs a bare word, the trace, so even the line
// that checks the defaults has to give it.
TEST(ReviewCommandLine, TakesTheTraceAndABudgetOfNodesOrOfTime) {
    auto plain = read<ReviewCommandLine>(read_review_command_line, "velvaro-review", {"t.jsonl"});
    ASSERT_TRUE(std::holds_alternative<ReviewCommandLine>(plain));
    const ReviewCommandLine& d = std::get<ReviewCommandLine>(plain);
    EXPECT_EQ(d.trace_path, "t.jsonl");
    EXPECT_EQ(d.round, 0);
    EXPECT_EQ(d.side, Seat{0});
    EXPECT_FALSE(d.json);
    EXPECT_EQ(d.settings.node_budget, 300'000);
    EXPECT_EQ(d.settings.time_budget_ms, 0);

    // The trace stands between options, with some before and some after it: its place in the line
    // is free. The side is typed as a word and kept as a seat, so "computer" becomes Seat{1},
    // against the default Seat{0}.
    auto nodes = read<ReviewCommandLine>(read_review_command_line, "velvaro-review",
                                         {"--side", "computer", "--round", "3", "t.jsonl", "--nodes", "500", "--json"});
    ASSERT_TRUE(std::holds_alternative<ReviewCommandLine>(nodes)) << std::get<CommandLineStop>(nodes).text;
    const ReviewCommandLine& n = std::get<ReviewCommandLine>(nodes);
    EXPECT_EQ(n.trace_path, "t.jsonl");
    EXPECT_EQ(n.round, 3);
    EXPECT_EQ(n.side, Seat{1});
    EXPECT_TRUE(n.json);
    EXPECT_EQ(n.settings.node_budget, 500);

    // After "--" a trace may be named as an option is.
    auto dashed = read<ReviewCommandLine>(read_review_command_line, "velvaro-review", {"--json", "--", "-t.jsonl"});
    ASSERT_TRUE(std::holds_alternative<ReviewCommandLine>(dashed)) << std::get<CommandLineStop>(dashed).text;
    EXPECT_EQ(std::get<ReviewCommandLine>(dashed).trace_path, "-t.jsonl");

    // A time budget wins over the nodes: the review window's way.
    auto timed = read<ReviewCommandLine>(read_review_command_line, "velvaro-review",
                                         {"t.jsonl", "--nodes", "500", "--ms", "40"});
    ASSERT_TRUE(std::holds_alternative<ReviewCommandLine>(timed));
    EXPECT_EQ(std::get<ReviewCommandLine>(timed).settings.node_budget, 0);
    EXPECT_EQ(std::get<ReviewCommandLine>(timed).settings.time_budget_ms, 40);
}

TEST(ReviewCommandLine, AWrongLineIsSaidInOneLine) {
    // The first case has no arguments at all, and the second shows that an option does not stand
    // in for the trace. --round 0 is refused although 0 is what round holds when the option is
    // absent: that value can only come from leaving it out.
    std::vector<WrongCase> cases = {
        {{}, "TRACE is required"},
        {{"--json"}, "TRACE is required"},
        {{"a.jsonl", "b.jsonl"}, "unexpected argument b.jsonl"},
        {{"t.jsonl", "--round", "0"}, "--round needs a round number"},
        {{"t.jsonl", "--round"}, "--round needs a value"},
        {{"t.jsonl", "--nodes", "0"}, "--nodes needs a number of cards, 1 or more"},
        {{"t.jsonl", "--ms", "fast"}, "--ms needs milliseconds, 1 or more"},
        {{"t.jsonl", "--side", "north"}, "--side is human or computer"},
    };
    // Taken by value, because the shared list is const and each case needs a change: the trace
    // goes in front, so {"-x"} becomes {"t.jsonl", "-x"}. Without it the line would hold two
    // mistakes, and the missing trace might be the one reported.
    for (WrongCase c : kEveryProgramsMistakes) {
        c.args.insert(c.args.begin(), "t.jsonl");
        cases.push_back(c);
    }
    for (const auto& c : cases) {
        // Names the case by its message, not by its first word as the arena's and the engine's
        // tests do, since one case has no words.
        SCOPED_TRACE(c.said);
        const auto got = read<ReviewCommandLine>(read_review_command_line, "velvaro-review", c.args);
        ASSERT_TRUE(std::holds_alternative<CommandLineStop>(got));
        expect_wrong(std::get<CommandLineStop>(got), "velvaro-review", c.said);
    }
}

TEST(LoadCommandLine, TakesEachOptionAndOnlyServersOnThisMachine) {
    auto plain = read<LoadOptions>(read_load_command_line, "velvaro-load", {});
    ASSERT_TRUE(std::holds_alternative<LoadOptions>(plain));
    const LoadOptions& d = std::get<LoadOptions>(plain);
    EXPECT_EQ(d.host, "127.0.0.1");
    EXPECT_EQ(d.port, "8473");
    EXPECT_EQ(d.split_port, "");
    EXPECT_EQ(d.matches, 100);
    EXPECT_EQ(d.seconds, 30);
    EXPECT_EQ(d.pace_ms, 1000);
    EXPECT_FALSE(d.resume || d.verify || d.bare_again);
    EXPECT_EQ(d.bare, 0);

    // One address carries a path and the other does not; either way host and port must come out
    // apart, with the port kept as text. --resume is not on this line, so o.resume can be true
    // only through --verify. A pace of 0 is a valid value.
    auto full = read<LoadOptions>(read_load_command_line, "velvaro-load",
                                  {"--server", "ws://127.0.0.1:25001/ws", "--split", "ws://127.0.0.1:25002",
                                   "--matches", "50", "--seconds", "20", "--pace", "0", "--verify", "--bare", "1000",
                                   "--bare-at", "5", "--bare-again"});
    ASSERT_TRUE(std::holds_alternative<LoadOptions>(full)) << std::get<CommandLineStop>(full).text;
    const LoadOptions& o = std::get<LoadOptions>(full);
    EXPECT_EQ(o.host, "127.0.0.1");
    EXPECT_EQ(o.port, "25001");
    EXPECT_EQ(o.split_port, "25002");
    EXPECT_EQ(o.matches, 50);
    EXPECT_EQ(o.seconds, 20);
    EXPECT_EQ(o.pace_ms, 0);
    EXPECT_TRUE(o.verify);
    EXPECT_TRUE(o.resume) << "--verify comes back by token";
    EXPECT_EQ(o.bare, 1000);
    EXPECT_EQ(o.bare_at, 5);
    EXPECT_TRUE(o.bare_again);

    for (const char* url : {"ws://localhost:25001", "ws://::1:25001"}) {
        const auto other = read<LoadOptions>(read_load_command_line, "velvaro-load", {"--server", url, "--resume"});
        ASSERT_TRUE(std::holds_alternative<LoadOptions>(other)) << url;
        EXPECT_EQ(std::get<LoadOptions>(other).port, "25001");
        EXPECT_TRUE(std::get<LoadOptions>(other).resume);
    }
}

TEST(LoadCommandLine, AWrongLineIsSaidInOneLine) {
    std::vector<WrongCase> cases = {
        {{"--matches", "abc"}, "--matches takes a whole number from 1 to 100000, not abc"},
        {{"--matches", "5x"}, "--matches takes a whole number"},
        {{"--matches", "0"}, "--matches takes a whole number"},
        {{"--matches", "100001"}, "--matches takes a whole number"},
        {{"--seconds", "3601"}, "--seconds takes a whole number"},
        {{"--pace", "-1"}, "--pace takes a whole number"},
        {{"--pace", "1.5"}, "--pace takes a whole number"},
        {{"--bare", "-1"}, "--bare takes a whole number"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--server", "ws://192.0.2.1:8473"}, "--server takes ws://127.0.0.1:PORT"},
        {{"--server", "ws://velvaro.example:8473"}, "--server takes"},
        {{"--server", "http://127.0.0.1:8473"}, "--server takes"},
        {{"--server", "ws://127.0.0.1"}, "--server takes"},
        {{"--server", "ws://127.0.0.1:http"}, "--server takes"},
        {{"--split", "ws://192.0.2.1:8474"}, "--split takes"},
        {{"--split", "ws://localhost:8474"}, "--split's server is on --server's host"},
        {{"--bare", "10", "--bare-at", "30"}, "--bare-at comes before the end"},
        {{"--server", "ws://::1:8473", "--bare", "10"}, "--bare needs a server on 127.0.0.1"},
        {{"--resume", "5"}, "unexpected argument 5"},
    };
    cases.insert(cases.end(), kEveryProgramsMistakes.begin(), kEveryProgramsMistakes.end());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const auto got = read<LoadOptions>(read_load_command_line, "velvaro-load", c.args);
        ASSERT_TRUE(std::holds_alternative<CommandLineStop>(got));
        expect_wrong(std::get<CommandLineStop>(got), "velvaro-load", c.said);
    }
}

// The server's reader answers in three parts, and this hands them on: options when the line is
// good, otherwise none, with the text in message. ok tells the two empty answers apart: true for
// the help, false for a mistake. A caller that does not care about the difference leaves ok out.
std::optional<server::ServerOptions> server_options(std::vector<std::string> args, std::string* message,
                                                    bool* ok = nullptr) {
    Line line("velvaro-server", std::move(args));
    bool fine = false;
    auto o = server::parse_server_options(line.argc(), line.argv(), message, &fine);
    if (ok) *ok = fine;
    return o;
}

// Two rules for a repeated option side by side: --engine adds to a list in the order given, while
// --think-threads keeps only its last value. In --engine=two=prog b the first equals sign ends the
// option and the second ends the engine's name; the rest is split at the space into "prog" and
// "b". The brackets around ::1 are not part of the host.
TEST(ServerCommandLine, TakesValuesAfterAnEqualsSignAndEveryEngineInOrder) {
    std::string message;
    const auto o = server_options({"--listen=[::1]:25003", "--engine", "one=prog a", "--engine=two=prog b",
                                   "--think-threads", "2", "--think-threads", "3"},
                                  &message);
    ASSERT_TRUE(o) << message;
    EXPECT_EQ(o->host, "::1");
    EXPECT_EQ(o->port, 25003);
    // An assertion that ends the test, because the next lines index the list.
    ASSERT_EQ(o->engines.size(), 2U);
    EXPECT_EQ(o->engines[0].name, "one");
    EXPECT_EQ(o->engines[1].command, (std::vector<std::string>{"prog", "b"}));
    EXPECT_EQ(o->hub.engines, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(o->think_threads, 3U) << "the last one given";
}

TEST(ServerCommandLine, AWrongLineIsSaidInOneLine) {
    std::vector<WrongCase> cases = {
        {{"--listen"}, "--listen needs a value"},
        {{"--store", "x", "--move-time"}, "--move-time needs a value"},
        {{"--move-time", "0x10"}, "--move-time does not take 0x10"},
        {{"--think-threads", "-1"}, "--think-threads does not take -1"},
        {{"8473"}, "unexpected argument 8473"},
    };
    cases.insert(cases.end(), kEveryProgramsMistakes.begin(), kEveryProgramsMistakes.end());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        std::string message;
        // Starts as the opposite of what is expected, so the check below can pass only on a value
        // the call has written.
        bool ok = true;
        EXPECT_FALSE(server_options(c.args, &message, &ok));
        EXPECT_FALSE(ok) << "an error, not the help";
        // The server's reader gives a text and no status, so the 2 is filled in here to share the
        // checks of the text. The status the server really ends with is seen further down, where
        // the programs are run.
        expect_wrong(CommandLineStop{2, message}, "velvaro-server", c.said);
    }
}

// The --store address's password is blanked in the process's arguments
// however the option was written; the options keep the address whole.
TEST(ServerCommandLine, ThePasswordInTheStoreIsHiddenInEitherForm) {
    Line spaced("velvaro-server", {"--store", "postgresql://velvaro:secret@db/velvaro"});
    Line joined("velvaro-server", {"--listen", "127.0.0.1:0", "--store=postgresql://velvaro:secret@db/velvaro"});
    // Goes over pointers, not the lines themselves: a braced list would copy them, and the argv_
    // of a copy still points into the words of the original.
    for (Line* line : {&spaced, &joined}) {
        std::string message;
        bool ok = false;
        const auto o = server::parse_server_options(line->argc(), line->argv(), &message, &ok);
        ASSERT_TRUE(o) << message;
        // Called after the options are read, and the order matters: once the stars are written,
        // the password can no longer be read from argv. The next check shows that the options hold
        // their own copy.
        EXPECT_TRUE(server::hide_store_password(line->argc(), line->argv()));
        EXPECT_EQ(o->store, "postgresql://velvaro:secret@db/velvaro");
        // The address is in the last word of both lines, at index 2 in the spaced form and index 3
        // in the joined one.
        const std::string last = line->argv()[line->argc() - 1];
        EXPECT_EQ(last.find("secret"), std::string::npos) << last;
        // Six stars for the six letters of the password, so the word keeps its length and can be
        // changed where it stands. The address is searched for, not compared whole, because the
        // joined form has --store= in front of it.
        EXPECT_NE(last.find("postgresql://velvaro:******@db/velvaro"), std::string::npos) << last;
    }
    // A store that is a file has no password: the call says false and leaves the word as it was.
    Line file("velvaro-server", {"--store", "/var/lib/velvaro/server.db"});
    EXPECT_FALSE(server::hide_store_password(file.argc(), file.argv()));
    EXPECT_STREQ(file.argv()[2], "/var/lib/velvaro/server.db");
}

// The options of a help text or a manual page, by name.
std::set<std::string> option_names(const std::string& text, const std::string& dash) {
    std::set<std::string> names;
    // dash is a piece of a regular expression, put in wherever a dash may stand. With "-" the text
    // --a-nodes gives a-nodes. The name is matched as far as it goes, so --bare-at is not also
    // found as bare, and -h is passed over for want of a second dash.
    const std::regex option(dash + dash + "([a-z]+(" + dash + "[a-z]+)*)");
    // The iterator keeps referring to both the text and the expression, so the expression has to
    // be a named variable that outlives the loop. end, made without arguments, marks the end of
    // the matches.
    for (std::sregex_iterator m(text.begin(), text.end(), option), end; m != end; ++m) {
        std::string name = (*m)[1];
        // On a manual page the dash inside a name is written with a backslash, which the match
        // includes: a\-nodes loses it here and becomes a-nodes, the same name the help gives.
        for (std::size_t at; (at = name.find('\\')) != std::string::npos;) name.erase(at, 1);
        names.insert(name);
    }
    return names;
}

// --help says every option, and goes to stdout with status 0.
TEST(CommandLines, TheHelpSaysEveryOption) {
    // Each reader returns a variant of its own, so there is a column of function pointers for
    // each, and a row fills one and leaves the others null. The options are written out by hand,
    // so a new option must be added here as well as to its help.
    const struct {
        const char* program;
        std::variant<ArenaCommandLine, CommandLineStop> (*arena)(int, const char* const*);
        std::variant<EngineCommandLine, CommandLineStop> (*engine)(int, const char* const*);
        std::variant<ReviewCommandLine, CommandLineStop> (*review)(int, const char* const*);
        std::variant<LoadOptions, CommandLineStop> (*load)(int, const char* const*);
        std::set<std::string> options;
    } cases[] = {
        {"velvaro-arena",
         read_arena_command_line,
         nullptr,
         nullptr,
         nullptr,
         {"a", "b", "deals", "seed", "jobs", "trace", "a-nodes", "b-nodes", "a-ms", "b-ms", "move-time", "transcript",
          "log", "help"}},
        {"velvaro-engine",
         nullptr,
         read_engine_command_line,
         nullptr,
         nullptr,
         {"player", "nodes", "ms", "seed", "name", "help"}},
        {"velvaro-review",
         nullptr,
         nullptr,
         read_review_command_line,
         nullptr,
         {"round", "side", "nodes", "ms", "json", "help"}},
        {"velvaro-load",
         nullptr,
         nullptr,
         nullptr,
         read_load_command_line,
         {"server", "split", "matches", "seconds", "pace", "resume", "verify", "bare", "bare-at", "bare-again",
          "help"}},
    };
    for (const auto& c : cases) {
        for (const char* help : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(c.program) + " " + help);
            Line line(c.program, {help});
            std::optional<CommandLineStop> stop;
            // Generic, because got has a different type for each reader. It keeps only a stop: if
            // a reader took --help for a run, stop stays empty and the assertion below fails.
            const auto take = [&stop](auto got) {
                if (const auto* s = std::get_if<CommandLineStop>(&got)) stop = *s;
            };
            if (c.arena) take(c.arena(line.argc(), line.argv()));
            if (c.engine) take(c.engine(line.argc(), line.argv()));
            if (c.review) take(c.review(line.argc(), line.argv()));
            if (c.load) take(c.load(line.argc(), line.argv()));
            ASSERT_TRUE(stop);
            EXPECT_EQ(stop->status, 0);
            // The sets must be equal, so an option missing from the help fails, and so does one
            // the help names but the row does not.
            EXPECT_EQ(option_names(stop->text, "-"), c.options) << stop->text;
        }
    }
}

// Reads a file of the source tree, whose folder the build gives as a macro. A file that does not
// open fails the test and gives an empty text; the check is an EXPECT because gtest's ASSERT can
// only be used in functions that return void.
std::string source_file(const char* name) {
    std::ifstream in(std::string(VELVARO_SOURCE_DIR "/") + name);
    EXPECT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The server's manual page names every option that --help prints, and no
// option the server does not take.
TEST(Documentation, TheServerManualPageListsTheOptionsHelpPrints) {
    std::string help;
    bool ok = false;
    EXPECT_FALSE(server_options({"--help"}, &help, &ok));
    EXPECT_TRUE(ok) << "the help is no error";
    const std::set<std::string> in_help = option_names(help, "-");
    // Guards the comparison that follows: if the pattern stopped matching, two empty sets would be
    // equal and the test would pass without comparing an option.
    EXPECT_GE(in_help.size(), 20U) << help;
    // After C++ unescaping the second argument is two backslashes and a dash, which the regular
    // expression reads as one real backslash and a dash: the way a manual page writes the dashes
    // of an option.
    EXPECT_EQ(option_names(source_file("docs/velvaro-server.1"), "\\\\-"), in_help);
}

// What a program run says on stderr, and its exit status (-1: a signal ended it).
struct ProgramRun {
    // Stays -1 as well when the program could not be started at all, so that never looks like a
    // status of 0.
    int status = -1;
    std::string err, out;
};

// Runs the program through the shell and waits for its end. popen carries one stream only, so
// stdout comes through the pipe and stderr goes by way of a temporary file.
ProgramRun run(const std::string& program, const std::string& arguments) {
    // An array and not a pointer to the literal, since mkstemp writes the name it chose over the
    // X's. The descriptor is closed at once because the shell opens the file again by its name.
    char err_path[] = "/tmp/velvaro-command-line-XXXXXX";
    const int fd = mkstemp(err_path);
    if (fd >= 0) close(fd);
    // The program's path is quoted, so it may hold spaces; the arguments are not, so that the
    // shell splits them into words. With stdin from /dev/null a program that reads its input meets
    // the end at once instead of waiting for a keyboard.
    const std::string command = "'" + program + "' " + arguments + " 2>" + err_path + " </dev/null";
    ProgramRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char chunk[4096];
    // Reads to the end of the output before pclose, which waits for the program: one that still
    // had more to write than the pipe holds would otherwise not get to finish normally.
    for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) r.out.append(chunk, n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code, so the code has to be taken out of it. The
    // file with stderr is read only after this, when the program has ended and its text is
    // complete.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err_path);
    std::stringstream text;
    text << in.rdbuf();
    r.err = text.str();
    std::remove(err_path);
    return r;
}

// The programs themselves, and the tools that measure players: a wrong
// line ends them with status 2 and one line on stderr before they start (a
// value that is no number, too), and --help goes to stdout with status 0.
TEST(Programs, AWrongLineEndsEachProgramWithStatusTwoAndOneLine) {
    // The paths of the built programs come from macros. Several lines also carry small values,
    // such as one second, one deal or one node, so a program that wrongly accepted its line would
    // have little to do before the test fails.
    const struct {
        const char* program;
        const char* arguments;
    } cases[] = {
        {VELVARO_LOAD, "--matches abc"},
        {VELVARO_LOAD, "--seconds 1 --server ws://127.0.0.1:1 --matches 5x"},
        {VELVARO_LOAD, "--seconds 1 --server ws://127.0.0.1:1 --pace 1.5"},
        {VELVARO_ARENA, "--deals 5 --seed"},
        {VELVARO_ENGINE, "--player standard --nodes -1"},
        {VELVARO_REVIEW, "--json"},
        {VELVARO_SERVER, "--listen 127.0.0.1:0 --no-such-option"},
        // A score over no deals, and an option without its value, once passed for a run.
        {VELVARO_CEILING_CHECK, "--deals 0x --nodes 1"},
        {VELVARO_CEILING_CHECK, "--deals 1 --nodes 1 --sees"},
        {VELVARO_READING_CHECK, "--rounds 1 --me-nodes 1 --rational 0.1x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arguments);
        const ProgramRun r = run(c.program, c.arguments);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // Nothing on stdout: a caller that reads results from there must not find the error among
        // them.
        EXPECT_EQ(r.out, "");
    }
    // The reverse of the cases above: the help is what was asked for, so it goes to stdout, stderr
    // stays empty and the status is 0. The two measuring tools are held to this too, though their
    // lines are not read in the tests above.
    for (const char* program : {VELVARO_LOAD, VELVARO_ARENA, VELVARO_ENGINE, VELVARO_REVIEW, VELVARO_SERVER,
                                VELVARO_CEILING_CHECK, VELVARO_READING_CHECK}) {
        SCOPED_TRACE(program);
        const ProgramRun r = run(program, "--help");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("--help"), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace velvaro
