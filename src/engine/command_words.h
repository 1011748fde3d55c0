#pragma once
// An engine's command as a person writes it, "python3 -u 'my bot.py' --deep",
// split into the program and its arguments by the shell's quoting rules
// (single and double quotes, backslashes) but with none of its expansions: no
// variables, no globs, no ~, no operators. The words go to the program as
// they are, never through a shell.
#include <string>
#include <string_view>
#include <vector>

namespace velvaro {

struct CommandWords {
    std::vector<std::string> words;  // the program first; empty on an error
    std::string error;               // why the text is not a command
};

CommandWords command_words(std::string_view text);

}  // namespace velvaro
