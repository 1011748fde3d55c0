// An engine that goes wrong on purpose, for the tests of the pipe:
//   fault-engine MODE [N]   with MODE one of
//   sleep     answers each turn after twice its clock
//   garbage   writes a line that is not a message before each play
//   illegal   plays a card it does not hold
//   exit      exits at its turn N (5 unless given), in the middle of a round
//   die       exits at once, before its hello
//   hang      says hello, then reads nothing and never answers
//   silent    never says hello, ignores the end of its stdin, and leaves a
//             child of its own running (which the referee must kill too)
//   escape    starts a child in a session of its own (which leaves the
//             engine's process group) that outlives the engine, then plays
//   long      at its first turn writes a line of N MB (1 unless given)
//             with no end, then waits
//   chatty    writes N KB (1024 unless given) on stderr at each turn
//   unknown   writes a message of a type no referee knows before each play
//   rehello   says hello again before each play
//   longname  says hello with a name of 30 characters
// Otherwise it plays its first legal card. It writes its pids on stderr.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

[[noreturn]] void wait_forever() {
    signal(SIGTERM, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const long n = argc > 2 ? std::atol(argv[2]) : 0;
    std::cerr << "pid " << getpid() << std::endl;
    if (mode == "die") return 1;
    if (mode == "silent") {
        const pid_t child = fork();
        if (child == 0) wait_forever();
        std::cerr << "child " << child << std::endl;
        wait_forever();
    }
    if (mode == "escape") {
        const pid_t child = fork();
        if (child == 0) {
            setsid();
            // Its stdio still holds the engine's pipes, as a careless
            // engine's child would; the referee must not wait for them.
            wait_forever();
        }
        std::cerr << "child " << child << std::endl;
    }
    const std::string name = mode == "longname" ? std::string(30, 'n') : "fault-" + mode;
    std::cout << R"({"type":"hello","protocol":1,"name":")" << name << R"("})" << std::endl;
    if (mode == "hang") wait_forever();
    int turns = 0;
    for (std::string line; std::getline(std::cin, line);) {
        const auto message = nlohmann::json::parse(line);
        if (message.at("type") != "turn") continue;
        ++turns;
        int card = message.at("legal").at(0).get<int>();
        if (mode == "sleep")
            std::this_thread::sleep_for(std::chrono::milliseconds(2 * message.at("clock_ms").get<int>()));
        if (mode == "garbage") std::cout << "this is no message\n";
        if (mode == "unknown") std::cout << R"({"type":"analysis","depth":3})" << '\n';
        if (mode == "rehello") std::cout << R"({"type":"hello","protocol":1,"name":"again"})" << '\n';
        if (mode == "illegal") {
            const auto legal = message.at("legal").get<std::vector<int>>();
            for (card = 1; std::find(legal.begin(), legal.end(), card) != legal.end(); ++card) {
            }
        }
        if (mode == "long") {
            const std::string megabyte(std::size_t{1} << 20, 'x');
            for (long k = 0; k < (n > 0 ? n : 1); ++k) std::cout << megabyte;
            std::cout.flush();
            wait_forever();
        }
        if (mode == "chatty") {
            const std::string kilobyte(1023, 'e');
            for (long k = 0; k < (n > 0 ? n : 1024); ++k) std::cerr << kilobyte << '\n';
            std::cerr.flush();
        }
        if (mode == "exit" && turns == (n > 0 ? n : 5)) return 3;
        std::cout << R"({"type":"play","card":)" << card << '}' << std::endl;
    }
}
