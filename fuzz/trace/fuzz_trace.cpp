// Feeds arbitrary bytes to the trace reader. What it refuses must say which
// line and why; every round it accepts must replay by the rules to the
// point it reached, and a finished one to its end. Nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "review/trace_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const velvaro::TraceRead read = velvaro::read_trace(text);
    if (!read.ok() && read.error.rfind("line ", 0) != 0) std::abort();
    for (const velvaro::RoundRecord& r : read.rounds) {
        if (r.plays.size() > static_cast<std::size_t>(velvaro::kCards)) std::abort();
        const velvaro::RoundState s = velvaro::replay(r, velvaro::Moment{static_cast<int>(r.plays.size()), true});
        if (r.finished() != s.over()) std::abort();
    }
    return 0;
}
