// The preferences file velvaro.ini: what is kept, what a damaged file
// gives, and saves that fail without touching the file already there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "options/preferences.h"
#include "support/file_size_limit.h"

namespace velvaro {
namespace {

// Runs the preferences code on real files in a temporary folder, so that what is written, read
// back or refused can be compared byte for byte. The put and bytes helpers go round Preferences
// and touch the file directly, while the tests use either a Preferences object or the plain
// read_preferences function. Tests of persistence write through one object and load a second one
// from the same path, so the file is the only link between them. GoogleTest builds a new fixture
// for each test, which gives each its own empty folder.
class PreferencesFile : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(preferences_file_name); }
    // A failed ASSERT_TRUE returns from this helper only, not from the test that called it, and it
    // needs a void function. The file is closed, and so flushed, when the QFile goes out of scope
    // at the end.
    void put(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A file that cannot be opened gives the same empty result as an empty file, so a test that
    // must tell them apart asks QFile::exists.
    QByteArray bytes() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

TEST_F(PreferencesFile, AMissingFileGivesTheDefaultsQuietly) {
    Preferences preferences(path());
    preferences.load();
    EXPECT_EQ(preferences.opponent(), OpponentLevel::standard);
    EXPECT_EQ(preferences.language(), QString());
    EXPECT_TRUE(preferences.ok()) << preferences.message().toStdString();
}

TEST_F(PreferencesFile, EachChangeIsSavedAndReadBackByTheNextRun) {
    Preferences first(path());
    first.load();
    ASSERT_TRUE(first.set_opponent(OpponentLevel::expert));
    ASSERT_TRUE(first.set_language(QStringLiteral("it")));
    EXPECT_FALSE(first.set_language(QStringLiteral("fr")));  // no such translation: refused
    // The refused "fr" must leave the earlier choice in place, not reset it to the empty default.
    EXPECT_EQ(first.language(), QStringLiteral("it"));
    EXPECT_TRUE(bytes().contains("opponent=expert")) << bytes().toStdString();

    Preferences next(path());
    next.load();
    EXPECT_EQ(next.opponent(), OpponentLevel::expert);
    EXPECT_EQ(next.language(), QStringLiteral("it"));
    EXPECT_TRUE(next.ok());
}

TEST_F(PreferencesFile, AnEngineIsKeptUnderItsOwnKeyOnlyWhileItIsChosen) {
    Preferences first(path());
    first.load();
    ASSERT_TRUE(first.set_opponent(OpponentLevel::expert));
    const QByteArray without_engine = bytes();
    // Blanks, both kinds of quote and a comma are characters that an ini file treats specially:
    // QSettings, for one, reads an unquoted comma as a list separator. The command must survive
    // them all.
    const QString command = QStringLiteral("python3 'my bot.py' --deep, \"quoted\"");
    ASSERT_TRUE(first.set_engine(command));
    EXPECT_TRUE(bytes().contains("engine=")) << bytes().toStdString();

    Preferences next(path());
    next.load();
    EXPECT_EQ(next.engine(), command) << "any command reads back as written";
    EXPECT_EQ(next.opponent(), OpponentLevel::expert);
    // An empty command stands for no engine. The key has to vanish from the file altogether, since
    // the bytes are compared with those saved before it was set.
    ASSERT_TRUE(next.set_engine(QString()));
    EXPECT_EQ(bytes(), without_engine) << "the other keys keep their bytes";
}

TEST_F(PreferencesFile, DrawForMeIsOffUntilChosenThenKeptAndAnUnknownWordIsTold) {
    Preferences first(path());
    first.load();
    EXPECT_FALSE(first.draw_for_me()) << "off by default";
    ASSERT_TRUE(first.set_draw_for_me(true));
    EXPECT_TRUE(bytes().contains("draw_for_me=true")) << bytes().toStdString();
    Preferences next(path());
    next.load();
    EXPECT_TRUE(next.draw_for_me());
    EXPECT_TRUE(next.ok());

    // Only the exact words true and false are accepted; "yes" and "1" both fall back to false and
    // are reported. The bad line stands before the opponent in one case and after it in the other,
    // so a bad value may not stop the reading on either side.
    const struct {
        QByteArray file;
        bool draw_for_me;
        bool told;
    } cases[] = {
        {"draw_for_me=false\n", false, false},
        {"draw_for_me=true\nopponent=expert\n", true, false},
        {"draw_for_me=yes\nopponent=expert\n", false, true},
        {"opponent=expert\ndraw_for_me=1\n", false, true},
    };
    for (const auto& c : cases) {
        put(c.file);
        Preferences p(path());
        p.load();
        EXPECT_EQ(p.draw_for_me(), c.draw_for_me) << c.file.toStdString();
        EXPECT_EQ(!p.ok(), c.told) << c.file.toStdString();
        if (c.told) {
            EXPECT_TRUE(p.message().contains("draw_for_me")) << p.message().toStdString();
            EXPECT_EQ(p.opponent(), OpponentLevel::expert) << "the other values are kept";
        }
    }
}

TEST_F(PreferencesFile, KeysItDoesNotKnowSurviveASave) {
    put("[General]\nopponent=standard\nlater_version_key=42\n");
    Preferences preferences(path());
    preferences.load();
    ASSERT_TRUE(preferences.set_opponent(OpponentLevel::expert));
    EXPECT_TRUE(bytes().contains("later_version_key=42")) << bytes().toStdString();
}

struct DamageCase {
    const char* bytes;
    OpponentLevel opponent;
    const char* language;
    bool problem;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << '"' << c.bytes << '"'; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from PreferencesFile.
class PreferencesText : public PreferencesFile, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PreferencesText, GivesWhatTheMenusCanShowAndSaysWhenItMendedSomething) {
    put(GetParam().bytes);
    const PreferencesRead read = read_preferences(path());
    EXPECT_EQ(read.values.opponent, GetParam().opponent);
    EXPECT_EQ(read.values.language, QString::fromLatin1(GetParam().language));
    EXPECT_EQ(!read.problem.isEmpty(), GetParam().problem) << read.problem.toStdString();
    if (GetParam().problem) {
        EXPECT_TRUE(read.problem.contains(QLatin1String(preferences_file_name)));
    }
}

// Each key is mended alone: a wrong opponent becomes standard while "it" is kept, and an unknown
// language becomes empty while expert is kept. An empty file or an empty language is no problem.
// The doubled backslashes in the @Variant row put the escapes into the file as text; real zero
// bytes would end the const char* early.
INSTANTIATE_TEST_SUITE_P(
    Files, PreferencesText,
    ::testing::Values(DamageCase{"[General]\nopponent=expert\nlanguage=it\n", OpponentLevel::expert, "it", false},
                      DamageCase{"opponent=expert\r\nlanguage=en\r\n", OpponentLevel::expert, "en", false},
                      DamageCase{"language=\n", OpponentLevel::standard, "", false},
                      DamageCase{"", OpponentLevel::standard, "", false},
                      DamageCase{"opponent=grandmaster\nlanguage=it\n", OpponentLevel::standard, "it", true},
                      DamageCase{"opponent=expert\nlanguage=fr\n", OpponentLevel::expert, "", true},
                      DamageCase{"opponent=expert,standard\n", OpponentLevel::standard, "", true},
                      DamageCase{"opponent=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)\n", OpponentLevel::standard, "", true},
                      DamageCase{"[General\nopponent=expert\n", OpponentLevel::standard, "", true}));

// Bytes that are no text of ours are no preferences file, however QSettings
// reads them: the game says so once and sets the file aside with its bytes.
TEST_F(PreferencesFile, RandomBytesAreToldAndSetAside) {
    for (unsigned seed : {1u, 18u, 300u}) {
        // The standard fixes the output of mt19937 for a given seed, so each seed gives the same
        // 300 bytes on every platform.
        std::mt19937 gen(seed);
        QByteArray random;
        for (int i = 0; i < 300; ++i) random.append(static_cast<char>(gen() & 0xff));
        put(random);
        // Reading only reports the damage and must leave the file where it is. The load below
        // moves it aside, and would find no file and stay quiet if this call had already done so.
        const PreferencesRead read = read_preferences(path());
        EXPECT_TRUE(read.damaged) << seed;
        EXPECT_TRUE(read.problem.contains(QLatin1String(preferences_file_name))) << seed;

        Preferences preferences(path());
        preferences.load();
        EXPECT_FALSE(preferences.ok());
        EXPECT_EQ(preferences.message().count(QStringLiteral("velvaro.ini.bak")), 1)
            << preferences.message().toStdString();
        EXPECT_FALSE(QFile::exists(path()));
        // From the second seed on, a backup from the pass before is already there. The comparison
        // below holds only if the newer damaged file replaces it.
        QFile backup(path() + QStringLiteral(".bak"));
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
        EXPECT_EQ(backup.readAll(), random);
    }
    // A good file is not touched; a byte order mark is no damage.
    put("\xEF\xBB\xBF[General]\r\nopponent=expert\r\n; a comment\r\n\r\nlanguage=it\r\n");
    const QByteArray good = bytes();
    Preferences preferences(path());
    preferences.load();
    EXPECT_TRUE(preferences.ok()) << preferences.message().toStdString();
    EXPECT_EQ(preferences.opponent(), OpponentLevel::expert);
    EXPECT_EQ(bytes(), good);
}

TEST_F(PreferencesFile, AFileFarTooLargeOrNoFileAtAllIsReportedAndGivesTheDefaults) {
    // The first line is valid by itself, yet the values must equal the defaults: a file of over
    // 100 KB is rejected whole, not read as far as it makes sense.
    put("opponent=expert\n" + QByteArray(100 * 1024, '#'));
    EXPECT_FALSE(read_preferences(path()).problem.isEmpty());
    EXPECT_EQ(read_preferences(path()).values, PreferenceValues{});

    QFile::remove(path());
    // A folder under the file's name exists but cannot be read as a file, so unlike a missing file
    // it must be reported.
    ASSERT_TRUE(QDir(dir.path()).mkdir(preferences_file_name));
    EXPECT_FALSE(read_preferences(path()).problem.isEmpty());
}

// Root writes into read-only folders; a folder that is a file stops anyone.
TEST_F(PreferencesFile, AChangeThatCannotBeSavedHoldsAndSaysWhy) {
    put("not a folder");
    Preferences preferences(dir.filePath(QStringLiteral("%1/velvaro.ini").arg(preferences_file_name)));
    preferences.load();
    // The false return speaks of the save alone; the new level still applies for this run.
    EXPECT_FALSE(preferences.set_opponent(OpponentLevel::expert));
    EXPECT_EQ(preferences.opponent(), OpponentLevel::expert);
    EXPECT_TRUE(preferences.message().contains(QLatin1String("could not be saved")))
        << preferences.message().toStdString();
}

TEST_F(PreferencesFile, ASaveCutShortLeavesTheOldFileWholeAndNoTemporaryFile) {
    Preferences preferences(path());
    ASSERT_TRUE(preferences.set_language(QStringLiteral("en")));
    const QByteArray before = bytes();
    {
        // The inner block confines the limit to this one save. Even the bare text "language=it"
        // has 11 characters, more than the 8 allowed.
        const FileSizeLimit full_disk(8);
        EXPECT_FALSE(preferences.set_language(QStringLiteral("it")));
    }
    EXPECT_EQ(bytes(), before);
    // Hidden files are listed too, because a leftover temporary file could have a name that starts
    // with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{preferences_file_name});
}

}  // namespace
}  // namespace velvaro
