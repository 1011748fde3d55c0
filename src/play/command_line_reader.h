#pragma once
// The programs' command lines, read with CLI11. Each option that takes a
// value hands every value given, in order, to a function that takes it or
// says what is wrong with it, so a number is read as the programs always
// read them (decimal, the whole text, in range: CLI11's own conversion
// would take 010 as eight and wrap -1 into a huge unsigned number). A
// program stops after --help with the help on stdout and status 0, and
// after a wrong line with one line on stderr and status 2.
#include <CLI/CLI.hpp>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "play/whole_number.h"

namespace velvaro {

// Where reading a command line stopped the program.
struct CommandLineStop {
    int status = 0;    // 0 after --help, 2 for a wrong line
    std::string text;  // the help for stdout, or a line saying what is wrong for stderr
};

// What a value is taken by: "" when taken, else what is wrong, as a
// sentence without the program's name.
using TakeValue = std::function<std::string(const std::string& value)>;

// An option that takes a value each time it is given (the last one counts
// where one value is kept; a list keeps them all).
CLI::Option* add_value_option(CLI::App& app, const std::string& name, const std::string& value_name,
                              const std::string& description, TakeValue take);

// Reads argv into app's options; none when the program goes on. An
// argument no option takes is wrong, never ignored.
std::optional<CommandLineStop> read_command_line(CLI::App& app, int argc, const char* const* argv);

// text as a whole number from low to high, else none.
template <typename T>
std::optional<T> whole_number_in(std::string_view text, T low, T high) {
    const auto n = whole_number<T>(text);
    if (!n || *n < low || *n > high) return std::nullopt;
    return n;
}

// An option whose text is kept as given.
inline CLI::Option* add_text_option(CLI::App& app, const std::string& name, const std::string& value_name,
                                    const std::string& description, std::string* out) {
    return add_value_option(app, name, value_name, description, [out](const std::string& value) {
        *out = value;
        return std::string();
    });
}

// An option that takes a whole number from low up, handed to set.
template <typename T, typename Set>
CLI::Option* add_whole_option(CLI::App& app, const std::string& name, const std::string& value_name,
                              const std::string& description, T low, Set set) {
    return add_value_option(app, name, value_name, description, [name, low, set](const std::string& value) {
        const auto n = whole_number_in<T>(value, low, std::numeric_limits<T>::max());
        if (!n) return name + " takes a whole number, " + std::to_string(low) + " or more, not " + value;
        set(*n);
        return std::string();
    });
}

}  // namespace velvaro
