// What every store keeps to, SQLite's always and PostgreSQL's when a
// cluster is at hand (scripts/with-postgres): one open match a code, and
// finished matches pruned once old enough, logs and all.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdlib.h>

#include "server/postgres_store.h"
#include "server/secrets.h"
#include "server/sqlite_store.h"
#include "test_cluster.h"

namespace velvaro::server {
namespace {

struct Kind {
    const char* name;
    std::function<std::unique_ptr<Store>()> open;  // null when not at hand
};

std::vector<Kind> stores() {
    std::vector<Kind> out{{"SQLite", [] { return std::make_unique<SqliteStore>(":memory:"); }}};
    if (testing::cluster())
        out.push_back(
            {"PostgreSQL", [] { return std::make_unique<PostgresStore>(testing::cluster_schema("store_test")); }});
    return out;
}

MatchRecord friend_match(const std::string& code) {
    return {new_match_id(), code, "friend", {"Ann", ""}, {token_digest(new_token()), ""}};
}

LogEntry start() { return {LogEntry::Kind::start, Seat{0}, 0, {}}; }

TEST(Stores, ACodeNamesOneOpenMatchAndIsFreeAgainOnceItFinishes) {
    for (const Kind& k : stores()) {
        SCOPED_TRACE(k.name);
        auto store = k.open();
        const std::string code = new_match_code();
        const MatchRecord first = friend_match(code);
        ASSERT_TRUE(store->create(first));
        EXPECT_FALSE(store->create(friend_match(code))) << "the same code, open twice";
        EXPECT_TRUE(store->create(friend_match(new_match_code())));
        MatchRecord computer = friend_match("");
        computer.opponent = "standard";
        EXPECT_TRUE(store->create(computer));
        computer.id = new_match_id();
        EXPECT_TRUE(store->create(computer)) << "matches against the computer have no code";
        store->finish(first.id);
        EXPECT_TRUE(store->create(friend_match(code)));
    }
}

TEST(Stores, FinishedMatchesArePrunedOnceOlderThanTheTimeAndOpenOnesNever) {
    for (const Kind& k : stores()) {
        SCOPED_TRACE(k.name);
        auto store = k.open();
        const MatchRecord done = friend_match(new_match_code()), open = friend_match(new_match_code());
        for (const MatchRecord& r : {done, open}) {
            ASSERT_TRUE(store->create(r));
            store->append(r.id, {start()});
        }
        store->finish(done.id);
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        const std::int64_t day = 24 * 3'600'000LL;
        EXPECT_EQ(store->prune(now - day), 0u) << "finished just now";
        EXPECT_EQ(store->prune(now + day), 1u);
        EXPECT_EQ(store->prune(now + day), 0u);
        const auto left = store->open_matches();
        const auto has = [&](const std::string& id) {
            return std::any_of(left.begin(), left.end(), [&](const StoredMatch& m) { return m.record.id == id; });
        };
        EXPECT_TRUE(has(open.id));
        EXPECT_FALSE(has(done.id));
        if (SharedStore* shared = store->shared()) {
            EXPECT_TRUE(shared->entries_after(done.id, 0).empty()) << "its log went with it";
        }
    }
}

}  // namespace
}  // namespace velvaro::server

namespace velvaro::server {
namespace {

// The log of a store in a file is copied back into the file by a thread of
// its own after writes (not by the commit on the server's loop thread), and
// everything committed reads back when the file is opened again.
TEST(SqliteStoreFile, ItsLogIsCopiedBackOffTheWritersThreadAndReadsBackWhole) {
    char folder_template[] = "/tmp/velvaro-store-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder_template));
    const std::filesystem::path folder = folder_template;
    const std::string path = (folder / "server.db").string();
    const MatchRecord match = friend_match(new_match_code());
    std::vector<LogEntry> played{start()};
    for (int card = 1; card <= 40; ++card) played.push_back({LogEntry::Kind::play, Seat{0}, card, {}});
    {
        SqliteStore store(path, std::chrono::milliseconds(0));
        WalCheckpointer* copier = store.checkpointer();
        ASSERT_TRUE(copier);
        const std::uint64_t after_setup = copier->wait_past(0, 10000);
        ASSERT_GE(after_setup, 1u) << "the tables' creation is copied back";
        ASSERT_TRUE(store.create(match));
        for (const LogEntry& e : played) store.append(match.id, {e});
        EXPECT_GT(copier->wait_past(after_setup, 10000), after_setup) << "the moves' commits are copied back";
    }
    SqliteStore again(path);
    const std::vector<StoredMatch> open = again.open_matches();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].record.id, match.id);
    EXPECT_EQ(open[0].log.size(), played.size());
    std::filesystem::remove_all(folder);
}

// Under a steady stream of commits a passive copy never finds the log
// copied whole, and SQLite would never start it again: past its limit the
// log is emptied with the writer held back, and its file cut back.
TEST(SqliteStoreFile, ALogThatKeepsGrowingIsEmptiedPastItsLimit) {
    char folder_template[] = "/tmp/velvaro-store-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder_template));
    const std::filesystem::path folder = folder_template;
    const std::string path = (folder / "server.db").string();
    constexpr std::int64_t limit = 64 * 1024;
    std::vector<MatchRecord> matches;
    std::size_t entries = 0;
    {
        SqliteStore store(path, std::chrono::milliseconds(0), limit);
        WalCheckpointer* copier = store.checkpointer();
        ASSERT_TRUE(copier);
        for (int i = 0; i < 50; ++i) {
            matches.push_back(friend_match(new_match_code()));
            ASSERT_TRUE(store.create(matches.back()));
            store.append(matches.back().id, {start()});
        }
        entries = matches.size();
        // Commits one after another until the log has been emptied a few
        // times (bounded: a store that never empties it fails here).
        for (int round = 0; round < 200'000 && copier->restarts() < 2; ++round) {
            const MatchRecord& m = matches[static_cast<std::size_t>(round) % matches.size()];
            store.append(m.id, {{LogEntry::Kind::play, Seat{0}, round % 40 + 1, {}}});
            ++entries;
        }
        EXPECT_GE(copier->restarts(), 2u);
        store.append(matches[0].id, {{LogEntry::Kind::play, Seat{0}, 1, {}}});
        ++entries;
        const auto wal = std::filesystem::path(path + "-wal");
        ASSERT_TRUE(std::filesystem::exists(wal));
        // Emptied and cut back: the file holds at most the limit and the
        // commits since, not every page written since the store opened.
        EXPECT_LE(std::filesystem::file_size(wal), static_cast<std::uintmax_t>(4 * limit));
    }
    SqliteStore again(path);
    std::size_t read = 0;
    for (const StoredMatch& m : again.open_matches()) read += m.log.size();
    EXPECT_EQ(read, entries);
    std::filesystem::remove_all(folder);
}

// The friend's seat goes to the first who claims it; the same seat's claim
// made again (its first answer lost with the connection) is taken too.
TEST(PostgresStoreSeat, TheEmptySeatGoesToTheFirstClaimAndTheSameClaimAgain) {
    REQUIRE_CLUSTER();
    PostgresStore store(testing::cluster_schema("store_seat"));
    const MatchRecord m = friend_match(new_match_code());
    ASSERT_TRUE(store.create(m));
    const std::string bob = token_digest(new_token());
    EXPECT_TRUE(store.claim_seat(m.id, "Bob", bob));
    EXPECT_TRUE(store.claim_seat(m.id, "Bob", bob));
    EXPECT_FALSE(store.claim_seat(m.id, "Cy", token_digest(new_token())));
    ASSERT_TRUE(store.load(m.id));
    EXPECT_EQ(store.load(m.id)->record.names[Seat{1}], "Bob");
}

// Nothing of the store is mapped into memory: a page of a mapped file that
// can no longer be backed (the disk full or made read-only, the file cut
// short) would kill the server with SIGBUS at its next move. Here the
// log's index beside the store, if there is one, is cut short under it,
// and the store goes on, then reads back whole.
TEST(SqliteStoreFile, FilesCutShortUnderTheStoreNeverKillTheProcess) {
    char folder_template[] = "/tmp/velvaro-store-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder_template));
    const std::filesystem::path folder = folder_template;
    const std::string path = (folder / "server.db").string();
    const MatchRecord match = friend_match(new_match_code());
    std::size_t stored = 0;
    {
        SqliteStore store(path, std::chrono::milliseconds(0));
        ASSERT_TRUE(store.create(match));
        store.append(match.id, {start()});
        ++stored;
        EXPECT_FALSE(std::filesystem::exists(path + "-shm")) << "the log's index is a mapped file";
        std::error_code none;
        std::filesystem::resize_file(path + "-shm", 0, none);
        for (int card = 1; card <= 40; ++card) {
            store.append(match.id, {{LogEntry::Kind::play, Seat{0}, card, {}}});
            ++stored;
        }
    }
    SqliteStore again(path);
    const std::vector<StoredMatch> open = again.open_matches();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].log.size(), stored);
    std::filesystem::remove_all(folder);
}

// A store in memory has no file to copy into.
TEST(SqliteStoreFile, AStoreInMemoryHasNoCopier) { EXPECT_FALSE(SqliteStore(":memory:").checkpointer()); }

}  // namespace
}  // namespace velvaro::server
