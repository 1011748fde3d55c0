// The seat kept to resume an online match: read back as written, owner-only
// from its first byte, replaced whole, and anything damaged reads as no seat.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "net/saved_seat.h"

namespace velvaro {
namespace {

// Filled by position, so the order must follow the struct: the two names could be swapped without
// a compile error. The 2 is the round last counted, and the final entry is a message kept as raw
// JSON text.
SavedSeat some_seat() {
    return SavedSeat{QUrl(QStringLiteral("ws://127.0.0.1:8473/ws")),
                     "3f0c9ae1d2b4",
                     "Ann",
                     "Bob",
                     2,
                     {R"({"type":"deal","round":1,"hand":[2,26,38],"trump":7,"deck":34,"leader":"you"})"}};
}

TEST(SavedSeat, IsReadBackAsWrittenAndKeptToItsOwner) {
    QTemporaryDir dir;
    const SavedSeatFile file(QDir(dir.path()).filePath(QStringLiteral("online-seat.json")));
    EXPECT_FALSE(file.load()) << "no file: no seat";
    ::umask(022);
    // save() gives back something that tests false on success, hence ASSERT_FALSE here and below.
    ASSERT_FALSE(file.save(some_seat()));
    EXPECT_EQ(file.load(), some_seat());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file.path()).constData(), &st), 0);
    // The mask drops the file type bits. Under the umask set above, an ordinary 0666 creation
    // would end as 0644, so 0600 has to come from save() itself.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    SavedSeat next = some_seat();
    next.token = "ffff0000";
    // Saved over the existing file, with a token of another length, so that leftovers of the old
    // content would show.
    ASSERT_FALSE(file.save(next));
    EXPECT_EQ(file.load(), next);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"online-seat.json"}) << "no temporary file left";
    file.forget();
    EXPECT_FALSE(file.load());
}

TEST(SavedSeat, AnythingButWhatTheGameWritesIsNoSeat) {
    const QByteArray good = saved_seat_json(some_seat());
    // The undamaged bytes must parse first; otherwise the refusals below could have some cause
    // other than the damage.
    ASSERT_TRUE(parse_saved_seat(good));
    auto with = [&](const char* from, const char* to) { return QByteArray(good).replace(from, to); };
    // The padding in the last case is only spaces, which JSON allows after a value, so its length
    // alone must get it refused.
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", ""},
        {"not JSON", "seat"},
        {"cut short", good.left(good.size() / 2)},
        {"a token that is not hex", with("3f0c9ae1d2b4", "3f0c; rm -rf")},
        {"an empty token", with("3f0c9ae1d2b4", "")},
        {"not a WebSocket address", with("ws://", "http://")},
        {"a name missing", with("\"other\"", "\"another\"")},
        {"far too long", good + QByteArray(70000, ' ')},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(parse_saved_seat(bytes)) << what;
}

// The round last counted is a later addition: a seat without it, or with
// anything but a round number there, is still the seat, with none counted.
TEST(SavedSeat, ASeatWithoutARoundNumberCountedHasCountedNone) {
    const QByteArray good = saved_seat_json(some_seat());
    // The replacements below need this exact text, space included. If the writer's format changed
    // they would replace nothing, and the cases would still hold 2.
    ASSERT_TRUE(good.contains("\"counted\": 2")) << good.toStdString();
    const std::pair<const char*, QByteArray> cases[] = {
        {"an older game's file", QByteArray(good).replace("\"counted\": 2", "\"x\": 0")},
        {"a negative number", QByteArray(good).replace("\"counted\": 2", "\"counted\": -1")},
        {"a fraction", QByteArray(good).replace("\"counted\": 2", "\"counted\": 1.5")},
        {"text", QByteArray(good).replace("\"counted\": 2", "\"counted\": \"2\"")},
        {"beyond any round", QByteArray(good).replace("\"counted\": 2", "\"counted\": 1e300")},
    };
    for (const auto& [what, bytes] : cases) {
        const auto seat = parse_saved_seat(bytes);
        ASSERT_TRUE(seat) << what;
        // Everything but the count must survive, so the whole seat is compared and not just the
        // one field.
        SavedSeat expected = some_seat();
        expected.counted = 0;
        EXPECT_EQ(*seat, expected) << what;
    }
}

}  // namespace
}  // namespace velvaro
