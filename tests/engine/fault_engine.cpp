// An engine that goes wrong on purpose, for the tests of the pipe:
//   fault-engine MODE   with MODE one of
//   sleep    answers each turn after twice its clock
//   garbage  writes a line that is not a message before each play
//   illegal  plays a card it does not hold
//   exit     exits at its fifth turn, in the middle of the round
//   silent   never says hello, ignores the end of its stdin, and leaves a
//            child of its own running (which the referee must kill too)
// Otherwise it plays its first legal card. It writes its pids on stderr.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    std::cerr << "pid " << getpid() << std::endl;
    if (mode == "silent") {
        const pid_t child = fork();
        if (child == 0) {
            for (;;) pause();
        }
        std::cerr << "child " << child << std::endl;
        signal(SIGTERM, SIG_IGN);
        for (;;) pause();
    }
    std::cout << R"({"type":"hello","protocol":1,"name":"fault-)" << mode << R"("})" << std::endl;
    int turns = 0;
    for (std::string line; std::getline(std::cin, line);) {
        const auto message = nlohmann::json::parse(line);
        if (message.at("type") != "turn") continue;
        ++turns;
        int card = message.at("legal").at(0).get<int>();
        if (mode == "sleep")
            std::this_thread::sleep_for(std::chrono::milliseconds(2 * message.at("clock_ms").get<int>()));
        if (mode == "garbage") std::cout << "this is no message\n";
        if (mode == "illegal") {
            const auto legal = message.at("legal").get<std::vector<int>>();
            for (card = 1; std::find(legal.begin(), legal.end(), card) != legal.end(); ++card) {
            }
        }
        if (mode == "exit" && turns == 5) return 3;
        std::cout << R"({"type":"play","card":)" << card << '}' << std::endl;
    }
}
