// The arena program as a script runs it: a run in which an engine lost a
// seat (the standard computer then made its moves) must not pass for a
// measure, so it exits with status 3 and says so on its first line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace velvaro {
namespace {

struct Ran {
    int status = -1;
    std::string out;
};

Ran run(const std::string& arguments) {
    const std::string command = "'" VELVARO_ARENA "' " + arguments + " --log /dev/null";
    Ran r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char chunk[4096];
    for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) r.out.append(chunk, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(ArenaProgram, ARunThatLostASeatFailsAndSaysSoFirst) {
    const std::string fault = "engine:\"'" FAULT_ENGINE "' ";
    const struct {
        const char* what;
        std::string arguments;
        const char* first;  // how the first line begins
    } cases[] = {
        {"dies at once", "--a " + fault + "die\" --b standard --deals 2 --seed 1",
         "SEAT LOST: fault-engine lost 2 of its 2 seats (it exited before saying hello; it exited before saying "
         "hello); the standard computer made 80 of its 80 moves, so the score below is not fault-engine's"},
        {"hangs", "--a " + fault + "hang\" --b standard --deals 2 --seed 1 --move-time 20",
         "SEAT LOST: fault-hang lost 2 of its 2 seats (it let its clock run out three times; it let its clock run "
         "out three times); the standard computer made 80 of its 80 moves"},
        // Each process plays two rounds, and exits at its 20th turn, unanswered.
        {"exits halfway", "--a " + fault + "exit 20\" --b standard --deals 4 --seed 1 --jobs 2",
         "SEAT LOST: fault-exit lost 4 of its 4 seats (it exited; it exited; it exited; it exited); the standard "
         "computer made 84 of its 160 moves"},
        {"the other side's engine dies", "--a standard --b " + fault + "die\" --deals 1 --seed 1",
         "SEAT LOST: fault-engine lost 2 of its 2 seats"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Ran r = run(c.arguments);
        EXPECT_EQ(r.status, 3) << r.out;
        EXPECT_EQ(first_line(r.out).rfind(c.first, 0), 0U) << r.out;
        EXPECT_NE(r.out.find("(lost its seat: "), std::string::npos) << r.out;
    }
}

TEST(ArenaProgram, ARunWithEverySeatKeptPassesAndStartsWithTheWins) {
    const Ran r = run("--a engine:\"'" FIRST_TAKER "'\" --b standard --deals 2 --seed 1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(first_line(r.out).rfind("first-taker won ", 0), 0U) << r.out;
    EXPECT_EQ(r.out.find("SEAT LOST"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace velvaro
