// The line cutter of an engine's pipe: lines whole whatever the chunks, and
// a line longer than a message refused in its place as it comes in, so that
// it is never held whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/line_buffer.h"

namespace velvaro {
namespace {

// Every line the bytes make, fed in chunks of the size given; "<too long>"
// for each refused.
std::vector<std::string> cut(const std::string& bytes, std::size_t chunk, std::size_t max) {
    LineBuffer lines(max);
    std::vector<std::string> got;
    std::string line;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        lines.append(std::string_view(bytes).substr(at, chunk));
        while (const auto kind = lines.next(line)) got.push_back(*kind == LineBuffer::Got::line ? line : "<too long>");
    }
    return got;
}

TEST(LineBuffer, CutsLinesAndRefusesTheLongOnesInTheirPlace) {
    const std::string ten(10, 'x'), eleven(11, 'y'), forty(40, 'z');
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\nb\r\n\n", {"a", "b", ""}},
        {ten + "\n" + eleven + "\nc\n", {ten, "<too long>", "c"}},
        {"a\n" + forty + "\n" + forty + "\nb\n", {"a", "<too long>", "<too long>", "b"}},
        {forty + forty + "\nd\n", {"<too long>", "d"}},
        {"e\n" + forty, {"e", "<too long>"}},  // refused before its end has come
        {ten + "\r\n", {"<too long>"}},        // its "\r" counts while it comes
        {"no end", {}},
    };
    for (const auto& c : cases)
        for (const std::size_t chunk : {1, 3, 7, 64})
            EXPECT_EQ(cut(c.bytes, chunk, 10), c.lines) << c.bytes << " in " << chunk;
}

TEST(LineBuffer, ALineWithNoEndNeverHoldsMoreThanAMessage) {
    LineBuffer lines(4096);
    const std::string chunk(65536, 'x');
    std::string line;
    int refused = 0;
    for (int i = 0; i < 160; ++i) {  // 10 MB with no line end
        lines.append(chunk);
        EXPECT_LE(lines.held(), 4097U);
        while (const auto got = lines.next(line)) refused += *got == LineBuffer::Got::too_long;
    }
    lines.append("\n{\"type\":\"play\",\"card\":3}\n");
    while (const auto got = lines.next(line)) ASSERT_EQ(*got, LineBuffer::Got::line);
    EXPECT_EQ(line, R"({"type":"play","card":3})");
    EXPECT_EQ(refused, 1);
}

}  // namespace
}  // namespace velvaro
