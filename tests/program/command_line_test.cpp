// The game's command line: --lang and --trace, and the mistakes that stop
// the program before it starts.
#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include "round/command_line.h"

namespace velvaro {
namespace {

struct CommandLineCase {
    QStringList arguments;  // after the program's name
    std::optional<Language> language;
    const char* trace;
    bool help;
    const char* error_contains;  // "" when the line is good
};

class CommandLineCases : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineCases, Parse) {
    const CommandLineCase& c = GetParam();
    const CommandLine got = parse_command_line(QStringList{"velvaro"} + c.arguments);
    EXPECT_EQ(got.language, c.language);
    EXPECT_EQ(got.trace_file, QString::fromUtf8(c.trace));
    EXPECT_EQ(got.help, c.help);
    if (*c.error_contains == '\0')
        EXPECT_TRUE(got.error.isEmpty()) << got.error.toStdString();
    else
        EXPECT_TRUE(got.error.contains(QString::fromUtf8(c.error_contains))) << got.error.toStdString();
    EXPECT_TRUE(got.usage.contains("--lang <it|en>"));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineCases,
    ::testing::Values(
        CommandLineCase{{}, std::nullopt, "", false, ""},
        CommandLineCase{{"--lang", "it"}, Language::italian, "", false, ""},
        CommandLineCase{{"--lang=en"}, Language::english, "", false, ""},
        CommandLineCase{{"--trace", "/tmp/t.jsonl", "--lang", "it"}, Language::italian, "/tmp/t.jsonl", false, ""},
        CommandLineCase{{"--lang", "it", "--lang", "en"}, Language::english, "", false, ""},  // the last one counts
        CommandLineCase{{"--help"}, std::nullopt, "", true, ""},
        CommandLineCase{{"--lang", "de"}, std::nullopt, "", false, "Unknown language 'de'"},
        CommandLineCase{{"--lang", "IT"}, std::nullopt, "", false, "Unknown language 'IT'"},
        CommandLineCase{{"--lang"}, std::nullopt, "", false, "lang"},
        CommandLineCase{{"--trace"}, std::nullopt, "", false, "trace"},
        CommandLineCase{{"--trace="}, std::nullopt, "", false, "--trace needs a file name"},
        CommandLineCase{{"--colour", "red"}, std::nullopt, "", false, "colour"},
        CommandLineCase{{"extra"}, std::nullopt, "", false, "Unexpected argument 'extra'"}));

TEST(SystemLanguage, TheFirstLanguageTheGameSpeaks) {
    EXPECT_EQ(language_of_ui_languages({"it_IT"}), Language::italian);
    EXPECT_EQ(language_of_ui_languages({"it-CH", "en"}), Language::italian);
    EXPECT_EQ(language_of_ui_languages({"en_GB", "it"}), Language::english);
    EXPECT_EQ(language_of_ui_languages({"de_DE", "it_IT"}), Language::italian);
    EXPECT_EQ(language_of_ui_languages({"de_DE", "fr"}), Language::english);
    EXPECT_EQ(language_of_ui_languages({"C"}), Language::english);
    EXPECT_EQ(language_of_ui_languages({}), Language::english);
}

// The locale is read once per process: the test runs itself again with the
// environment a player's desktop would give.
TEST(SystemLanguage, FollowsLang) {
    const QByteArray expected = qgetenv("VELVARO_EXPECTED_LANGUAGE");
    if (!expected.isEmpty()) {
        EXPECT_EQ(language_code(system_language()), QString::fromLatin1(expected));
        return;
    }
    for (const auto& [lang, language] : {std::pair{"it_IT.UTF-8", "it"}, std::pair{"en_US.UTF-8", "en"}}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QString::fromLatin1(name));
        env.insert("LANG", lang);
        env.insert("VELVARO_EXPECTED_LANGUAGE", language);
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SystemLanguage.FollowsLang"});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0) << lang << ": " << child.readAllStandardOutput().toStdString();
    }
}

}  // namespace
}  // namespace velvaro
