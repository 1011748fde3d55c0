// velvaro-engine, our players as an engine, reads the referee's lines as
// they come: a line far longer than a message is dropped as it comes in,
// never held whole, and the next turn is answered. Run with its address
// space capped below that line's size, as a program that held it whole
// could not be.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace velvaro {
namespace {

[[maybe_unused]] std::string output_of(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char chunk[4096];
    for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
    pclose(pipe);
    return out;
}

TEST(EngineBridge, ALineFarTooLongIsDroppedAsItComesAndTheTurnAnswered) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under a cap on the address space";
#else
    // 300 MB with no line end, then a deal and a turn; the engine may map 200 MB.
    const std::string command =
        "{ head -c 300000000 /dev/zero | tr '\\0' x; printf '\\n%s\\n%s\\n' "
        "'{\"type\":\"deal\",\"round\":1,\"hand\":[20,26,6],\"trump\":19,\"deck\":34,\"leader\":\"you\"}' "
        "'{\"type\":\"turn\",\"legal\":[20,26,6],\"led\":0,\"clock_ms\":1000}'; } | "
        "prlimit --as=200000000 -- '" VELVARO_ENGINE "' --player standard 2>&1";
    const std::string out = output_of(command);
    EXPECT_NE(out.find("velvaro-engine: a line from the referee is over 4096 bytes: dropped"), std::string::npos)
        << out.substr(0, 2000);
    EXPECT_NE(out.find(R"({"type":"play","card":)"), std::string::npos) << out.substr(0, 2000);
#endif
}

}  // namespace
}  // namespace velvaro
