// The game's command line: --lang and --trace, and the mistakes that stop
// the program before it starts.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace velvaro {
namespace {

// Checks how the program's arguments are read, that the written documents agree with the code, and
// how a language is picked from the system's locale. Each table row goes through
// parse_command_line and is compared field by field with the result the row states. The
// documentation tests read the manual page and the README from the source tree and hold them
// against the usage text and a fixed list of keys. The last tests turn lists of locale names into
// a language, then start this same test program as a child to see the effect of a different LANG.
struct CommandLineCase {
    QStringList arguments;  // after the program's name
    std::optional<Language> language;
    const char* trace;
    bool help;
    const char* error_contains;  // "" when the line is good
};

class CommandLineCases : public ::testing::TestWithParam<CommandLineCase> {};

// The program's name is put in front of the row's arguments, as a real argument list has it, so
// the row {"--lang", "it"} is parsed as velvaro --lang it.
TEST_P(CommandLineCases, Parse) {
    const CommandLineCase& c = GetParam();
    const CommandLine got = parse_command_line(QStringList{"velvaro"} + c.arguments);
    EXPECT_EQ(got.language, c.language);
    EXPECT_EQ(got.trace_file, QString::fromUtf8(c.trace));
    EXPECT_EQ(got.help, c.help);
    // The empty string needs a branch of its own: every string contains "", so a contains check
    // would let a good line pass with an error set.
    if (*c.error_contains == '\0') EXPECT_TRUE(got.error.isEmpty()) << got.error.toStdString();
    else EXPECT_TRUE(got.error.contains(QString::fromUtf8(c.error_contains))) << got.error.toStdString();
    // Checked for every row, so the usage text has to be filled in for wrong lines too and not
    // only for --help.
    EXPECT_TRUE(got.usage.contains("--lang <it|en>"));
}

// Rows with an error still have their other fields compared, so a refused language must leave the
// language unset. Codes are matched by case: it is taken, IT is refused. The rows for --server,
// --create, --join and --name check only whether an error is given, since the case has no field
// for their values. The long name has 32 characters against the limit of 24.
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
        CommandLineCase{{"extra"}, std::nullopt, "", false, "Unexpected argument 'extra'"},
        CommandLineCase{
            {"--server", "ws://127.0.0.1:8473/ws", "--create", "--name", "Ann"}, std::nullopt, "", false, ""},
        CommandLineCase{{"--server", "ws://h:1/ws", "--join", "KX7M2QP"}, std::nullopt, "", false, ""},
        CommandLineCase{{"--create"}, std::nullopt, "", false, "need --server"},
        CommandLineCase{{"--server", "ws://h:1/ws"}, std::nullopt, "", false, "--server needs --create or --join"},
        CommandLineCase{
            {"--server", "ws://h:1/ws", "--create", "--join", "X"}, std::nullopt, "", false, "cannot go together"},
        CommandLineCase{{"--server", "ws://h:1/ws", "--create", "--name", "A very long name of more than 24"},
                        std::nullopt,
                        "",
                        false,
                        "1 to 24"}));

// The macro is joined to "/" at compile time, so it must be a string literal. A fatal ASSERT
// cannot be used in a function that returns a value; after a failed open the text is empty.
QString source_file(const char* name) {
    QFile f(QStringLiteral(VELVARO_SOURCE_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

// The manual page names every option that --help prints, and no option the
// program does not take.
TEST(Documentation, TheManualPageListsTheOptionsHelpPrints) {
    const QString usage = parse_command_line({"velvaro", "--help"}).usage;
    const QString man = source_file("assets/velvaro.6");
    QStringList in_help, in_man;
    for (const auto& m : QRegularExpression(QStringLiteral("--([a-z]+)")).globalMatch(usage)) in_help << m.captured(1);
    // The manual page writes a hyphen as \- in its source, so the pattern looks for that pair
    // twice: \-\-lang gives lang, the same bare name that --lang gives in the usage text.
    for (const auto& m : QRegularExpression(QStringLiteral(R"(\\-\\-([a-z]+))")).globalMatch(man))
        in_man << m.captured(1);
    // Either text may name an option several times and in its own order. Without duplicates and
    // sorted, the two lists compare as sets.
    in_help.removeDuplicates();
    in_man.removeDuplicates();
    in_help.sort();
    in_man.sort();
    // The written list keeps two empty lists from passing as equal. A new option has to be added
    // here as well as to the usage text and the manual page.
    EXPECT_EQ(in_help, (QStringList{"create", "help", "join", "lang", "name", "resume", "server", "trace"}));
    EXPECT_EQ(in_man, in_help);
    // The word boundary after h keeps \-\-help from counting as the short option.
    EXPECT_TRUE(man.contains(QRegularExpression(QStringLiteral(R"(\\-h\b)")))) << "the short -h too";
    EXPECT_FALSE(man.contains(QStringLiteral("None."))) << "no \"OPTIONS None\" left";
}

// The README's table of keys has every key of play, the hint's H included.
TEST(Documentation, TheReadmeKeyTableHasEveryKey) {
    const QString readme = source_file("README.md");
    // Each cell is matched with its bars and single spaces, so "| Return |" is not satisfied by
    // the row for "Return or Space". Padding the table's first column would break the match.
    for (const char* row : {"| Return or Space |", "| 1, 2, 3 |", "| Left, Right |", "| Return |", "| D or Space |",
                            "| H |", "| Ctrl+Q |"})
        EXPECT_TRUE(readme.contains(QLatin1String(row))) << row;
}

// The first entry in a language the game has decides, whatever its territory and whether _ or -
// separates it. For de_DE, it_IT the German entry is passed over and Italian is chosen; en_GB
// before it stays English. With no match, or an empty list, the answer is English.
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
    // This variable tells the child from the parent. It is set only for the child, which checks
    // its own language and returns; without that return each child would start further children.
    const QByteArray expected = qgetenv("VELVARO_EXPECTED_LANGUAGE");
    if (!expected.isEmpty()) {
        EXPECT_EQ(language_code(system_language()), QString::fromLatin1(expected));
        return;
    }
    for (const auto& [lang, language] : {std::pair{"it_IT.UTF-8", "it"}, std::pair{"en_US.UTF-8", "en"}}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // These variables take precedence over LANG for messages, so one inherited from the
        // machine running the tests would hide the value under test.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QString::fromLatin1(name));
        env.insert("LANG", lang);
        env.insert("VELVARO_EXPECTED_LANGUAGE", language);
        QProcess child;
        child.setProcessEnvironment(env);
        // The filter limits the child to this one test, so its exit code speaks for this check
        // alone.
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SystemLanguage.FollowsLang"});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0) << lang << ": " << child.readAllStandardOutput().toStdString();
    }
}

}  // namespace
}  // namespace velvaro
