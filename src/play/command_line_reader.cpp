#include "play/command_line_reader.h"

#include <utility>

namespace velvaro {

CLI::Option* add_value_option(CLI::App& app, const std::string& name, const std::string& value_name,
                              const std::string& description, TakeValue take) {
    CLI::Option* option = app.add_option(
        name,
        [take = std::move(take)](const CLI::results_t& values) {
            for (const std::string& value : values)
                if (std::string wrong = take(value); !wrong.empty()) throw CLI::ValidationError(wrong);
            return true;
        },
        description);
    // One value after each use of the option, every use kept in order.
    option->type_name(value_name)->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    return option;
}

namespace {

// CLI11's words for a missing value ("--deals: 1 required N missing") as a person says them.
std::string what_is_wrong(const CLI::ParseError& e) {
    const std::string what = e.what();
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr && what.ends_with(" missing")) {
        const auto colon = what.find(": ");
        if (colon != std::string::npos) return what.substr(0, colon) + " needs a value";
    }
    return what;
}

}  // namespace

std::optional<CommandLineStop> read_command_line(CLI::App& app, int argc, const char* const* argv) {
    // The arguments no option took are said below, the first of them by name.
    app.allow_extras();
    app.set_help_flag("-h,--help", "prints this help and stops");
    const auto wrong = [&app](const std::string& why) {
        return CommandLineStop{2, app.get_name() + ": " + why + " (see --help)\n"};
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return CommandLineStop{0, app.help()};
    } catch (const CLI::ParseError& e) {
        return wrong(what_is_wrong(e));
    }
    std::vector<std::string> extras = app.remaining();
    // "--" ends the options (what follows is taken as positional), as everywhere.
    std::erase(extras, "--");
    if (extras.empty()) return std::nullopt;
    const std::string& first = extras.front();
    return wrong((first.starts_with('-') ? "unknown option " : "unexpected argument ") + first);
}

}  // namespace velvaro
