// An engine's command is split by the shell's quoting alone: nothing in it
// is expanded, so no text of the command can reach a shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/command_words.h"

namespace velvaro {
namespace {

TEST(CommandWords, QuotesGroupAndNothingExpands) {
    const struct {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"engine", {"engine"}},
        {"  python3  -u bot.py ", {"python3", "-u", "bot.py"}},
        {R"(python3 "my bot.py" 'its "deep" mode')", {"python3", "my bot.py", R"(its "deep" mode)"}},
        {R"(a\ b c\"d)", {"a b", R"(c"d)"}},
        {"bot $HOME ~ *.py $(rm -rf x) `id` a;b a|b",
         {"bot", "$HOME", "~", "*.py", "$(rm", "-rf", "x)", "`id`", "a;b", "a|b"}},
        {R"(bot "$HOME")", {"bot", "$HOME"}},
    };
    for (const auto& c : cases) {
        const CommandWords got = command_words(c.text);
        EXPECT_EQ(got.words, c.words) << c.text;
        EXPECT_TRUE(got.error.empty()) << c.text;
    }
}

TEST(CommandWords, RefusesWhatIsNoCommand) {
    for (const char* text : {"", "   ", "bot 'open", R"(bot "open)", "bot \\"}) {
        const CommandWords got = command_words(text);
        EXPECT_TRUE(got.words.empty()) << text;
        EXPECT_FALSE(got.error.empty()) << text;
    }
}

}  // namespace
}  // namespace velvaro
