// velvaro-arena: measures two players against each other on the model alone.
//   velvaro-arena --a NAME --b NAME --deals N --seed S [--jobs J] [--trace FILE]
//                 [--a-nodes N] [--b-nodes N]
// Its last line is the summary that scripts read.
#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "play/arena.h"

using namespace velvaro;

namespace {

int usage(const std::string& why) {
    std::cerr << "velvaro-arena: " << why << "\n"
              << "usage: velvaro-arena --a NAME --b NAME --deals N --seed S [--jobs J] [--trace FILE]"
                 " [--a-nodes N] [--b-nodes N] [--a-ms MS] [--b-ms MS]\nplayers:";
    for (const auto& name : opponent_names()) std::cerr << ' ' << name;
    std::cerr << '\n';
    return 2;
}

template <typename T>
std::optional<T> number(std::string_view text) {
    T value{};
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    ArenaOptions o;
    std::string trace_path;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--help" || flag == "-h") return usage("plays two players against each other");
        if (i + 1 >= argc) return usage(std::string(flag) + " needs a value");
        const std::string_view value = argv[++i];
        bool ok = true;
        if (flag == "--a") {
            o.a = value;
        } else if (flag == "--b") {
            o.b = value;
        } else if (flag == "--deals") {
            const auto n = number<int>(value);
            ok = n && *n > 0;
            if (ok) o.deals = *n;
        } else if (flag == "--seed") {
            const auto n = number<std::uint64_t>(value);
            ok = n.has_value();
            if (ok) o.seed = *n;
        } else if (flag == "--jobs") {
            const auto n = number<int>(value);
            ok = n && *n > 0;
            if (ok) o.jobs = *n;
        } else if (flag == "--a-nodes" || flag == "--b-nodes") {
            const auto n = number<std::int64_t>(value);
            ok = n && *n >= 0;
            if (ok) (flag == "--a-nodes" ? o.a_settings : o.b_settings).node_budget = *n;
        } else if (flag == "--a-ms" || flag == "--b-ms") {
            const auto n = number<int>(value);
            ok = n && *n > 0;
            if (ok) (flag == "--a-ms" ? o.a_settings : o.b_settings).time_budget_ms = *n;
        } else if (flag == "--trace") {
            trace_path = value;
        } else {
            return usage("unknown option " + std::string(flag));
        }
        if (!ok) return usage(std::string(flag) + " takes a whole number, not " + std::string(value));
    }

    std::ofstream trace_file;
    if (!trace_path.empty()) {
        trace_file.open(trace_path, std::ios::binary | std::ios::trunc);
        if (!trace_file) {
            std::cerr << "velvaro-arena: cannot write the trace file " << trace_path << '\n';
            return 1;
        }
    }
    try {
        const ArenaReport report = run_arena(o, trace_file.is_open() ? &trace_file : nullptr);
        if (trace_file.is_open() && !trace_file.flush()) {
            std::cerr << "velvaro-arena: the trace file could not be written in full\n";
            return 1;
        }
        std::cout << o.a << " won " << report.a_wins << ", " << o.b << " won " << report.b_wins << ", drawn "
                  << report.draws << '\n'
                  << arena_summary(o, report) << std::endl;
    } catch (const std::invalid_argument& e) {
        return usage(e.what());
    } catch (const std::exception& e) {
        std::cerr << "velvaro-arena: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
