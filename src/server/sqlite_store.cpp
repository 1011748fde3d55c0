#include "server/sqlite_store.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace velvaro::server {

namespace {

// Resets a statement however its step ends.
struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

void bind(sqlite3_stmt* s, int i, const std::string& text) {
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string column(sqlite3_stmt* s, int i) {
    const auto* t = sqlite3_column_text(s, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, i)))
             : std::string();
}

}  // namespace

std::filesystem::path SqliteStore::default_path() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return base / "velvaro" / "server.db";
}

SqliteStore::SqliteStore(const std::string& path, std::chrono::milliseconds copy_gap, std::int64_t log_limit) {
    if (path != ":memory:") {
        const auto folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder);
    }
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kSqliteVfs) != SQLITE_OK)
        fail("cannot open the store");
    // A commit held back while the log is emptied (see WalCheckpointer)
    // tries again every millisecond, not after SQLite's longer waits.
    sqlite3_busy_handler(
        db_,
        [](void*, int tries) {
            if (tries >= 5000) return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 1;
        },
        nullptr);
    // Small pages for a new file: a move adds a few dozen bytes to one
    // match's pages, and every commit writes each page it touched to the
    // log whole. (A file made before keeps the size it has.)
    exec("PRAGMA page_size=1024");
    exec("PRAGMA journal_mode=WAL");
    // The open matches' pages stay in memory: with SQLite's 2 MB a move's
    // page is often read back from the log, on the thread that serves the seats.
    exec("PRAGMA cache_size=-65536");
    exec("PRAGMA synchronous=NORMAL");
    // An emptied log's file is cut back to this size, not kept at its longest.
    exec(("PRAGMA journal_size_limit=" + std::to_string(log_limit)).c_str());
    if (path != ":memory:") {
        // The log is copied back into the file on a thread of its own: a
        // hook of our own replaces SQLite's copy at commit time.
        checkpointer_ = std::make_unique<WalCheckpointer>(path, copy_gap, log_limit);
        sqlite3_wal_hook(
            db_,
            [](void* checkpointer, sqlite3*, const char*, int) {
                static_cast<WalCheckpointer*>(checkpointer)->written();
                return SQLITE_OK;
            },
            checkpointer_.get());
    }
    exec(
        "CREATE TABLE IF NOT EXISTS matches(id TEXT PRIMARY KEY, code TEXT NOT NULL, opponent TEXT NOT NULL,"
        " name0 TEXT NOT NULL, name1 TEXT NOT NULL, token0 TEXT NOT NULL, token1 TEXT NOT NULL,"
        " finished INTEGER NOT NULL DEFAULT 0)");
    exec(
        "CREATE TABLE IF NOT EXISTS log(match TEXT NOT NULL, seq INTEGER NOT NULL, kind TEXT NOT NULL,"
        " side INTEGER NOT NULL, card INTEGER NOT NULL, deck TEXT, PRIMARY KEY(match, seq)) WITHOUT ROWID");
    // When a match finished, for pruning: added to a store made before it was kept.
    if (!has_column("matches", "finished_at")) {
        exec("ALTER TABLE matches ADD COLUMN finished_at INTEGER");
        exec("UPDATE matches SET finished_at = unixepoch() * 1000 WHERE finished = 1");
    }
    // A code names one open match.
    exec("CREATE UNIQUE INDEX IF NOT EXISTS matches_open_code ON matches(code) WHERE finished = 0 AND code <> ''");
    exec("CREATE INDEX IF NOT EXISTS matches_finished_at ON matches(finished_at) WHERE finished = 1");
    insert_match_ = prepare(
        "INSERT INTO matches(id, code, opponent, name0, name1, token0, token1)"
        " VALUES(?, ?, ?, ?, ?, ?, ?)");
    seat_ = prepare("UPDATE matches SET name1 = ?, token1 = ? WHERE id = ?");
    insert_entry_ = prepare(
        "INSERT INTO log(match, seq, kind, side, card, deck) VALUES(?1,"
        " (SELECT COALESCE(MAX(seq), 0) + 1 FROM log WHERE match = ?1), ?2, ?3, ?4, ?5)");
    finish_ = prepare("UPDATE matches SET finished = 1, finished_at = unixepoch() * 1000 WHERE id = ?");
    // One row written by check(): a commit that reaches the file.
    exec("CREATE TABLE IF NOT EXISTS store_check(id INTEGER PRIMARY KEY, at INTEGER NOT NULL)");
}

void SqliteStore::check() {
    // A real commit: a disk that is full or read-only refuses it as it
    // would refuse a move.
    exec("INSERT OR REPLACE INTO store_check(id, at) VALUES(1, unixepoch())");
}

SqliteStore::~SqliteStore() {
    for (sqlite3_stmt* s : {insert_match_, seat_, insert_entry_, finish_}) sqlite3_finalize(s);
    sqlite3_close(db_);
}

void SqliteStore::fail(const char* what) {
    throw StoreError(std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : "no database"));
}

void SqliteStore::exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
}

sqlite3_stmt* SqliteStore::prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) fail(sql);
    return s;
}

bool SqliteStore::has_column(const char* table, const char* name) {
    sqlite3_stmt* s = prepare((std::string("SELECT 1 FROM pragma_table_info('") + table + "') WHERE name = ?").c_str());
    sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return found;
}

bool SqliteStore::create(const MatchRecord& r) {
    Reset reset{insert_match_};
    bind(insert_match_, 1, r.id);
    bind(insert_match_, 2, r.code);
    bind(insert_match_, 3, r.opponent);
    bind(insert_match_, 4, r.names[Seat{0}]);
    bind(insert_match_, 5, r.names[Seat{1}]);
    bind(insert_match_, 6, r.token_digests[Seat{0}]);
    bind(insert_match_, 7, r.token_digests[Seat{1}]);
    if (const int rc = sqlite3_step(insert_match_); rc != SQLITE_DONE) {
        // Its code (or id) is an open match's already: the caller draws again.
        if (rc == SQLITE_CONSTRAINT) return false;
        fail("cannot store a new match");
    }
    return true;
}

void SqliteStore::seat(const std::string& match, const std::string& name, const std::string& token_digest) {
    Reset reset{seat_};
    bind(seat_, 1, name);
    bind(seat_, 2, token_digest);
    bind(seat_, 3, match);
    if (sqlite3_step(seat_) != SQLITE_DONE) fail("cannot store a seat");
}

void SqliteStore::insert(const std::string& match, const std::vector<LogEntry>& entries) {
    for (const LogEntry& e : entries) {
        Reset reset{insert_entry_};
        bind(insert_entry_, 1, match);
        bind(insert_entry_, 2, std::string(1, static_cast<char>(e.kind)));
        sqlite3_bind_int(insert_entry_, 3, e.side.index());
        sqlite3_bind_int(insert_entry_, 4, e.card);
        if (e.kind == LogEntry::Kind::deal) bind(insert_entry_, 5, deck_text(e.deck));
        if (sqlite3_step(insert_entry_) != SQLITE_DONE) fail("cannot store a move");
    }
}

void SqliteStore::append(const std::string& match, const std::vector<LogEntry>& entries) {
    if (!entries.empty()) append_all({{match, entries}});
}

void SqliteStore::append_all(const Batch& batch) {
    if (batch.empty()) return;
    exec("BEGIN");
    try {
        for (const auto& [match, entries] : batch) insert(match, entries);
        exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteStore::finish(const std::string& match) {
    Reset reset{finish_};
    bind(finish_, 1, match);
    if (sqlite3_step(finish_) != SQLITE_DONE) fail("cannot store the end of a match");
}

std::size_t SqliteStore::prune(std::int64_t finished_before) {
    // A bounded batch, as one transaction: a long-idle store is emptied
    // over a few calls, and no call holds the file for long.
    std::vector<std::string> gone;
    sqlite3_stmt* old = prepare("SELECT id FROM matches WHERE finished = 1 AND finished_at < ? LIMIT 200");
    sqlite3_bind_int64(old, 1, finished_before);
    while (sqlite3_step(old) == SQLITE_ROW) gone.push_back(column(old, 0));
    sqlite3_finalize(old);
    if (gone.empty()) return 0;
    sqlite3_stmt* log = prepare("DELETE FROM log WHERE match = ?");
    sqlite3_stmt* match = prepare("DELETE FROM matches WHERE id = ?");
    const auto done = [&] {
        sqlite3_finalize(log);
        sqlite3_finalize(match);
    };
    try {
        exec("BEGIN");
        for (const std::string& id : gone)
            for (sqlite3_stmt* s : {log, match}) {
                Reset reset{s};
                bind(s, 1, id);
                if (sqlite3_step(s) != SQLITE_DONE) fail("cannot prune a finished match");
            }
        exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        done();
        throw;
    }
    done();
    return gone.size();
}

std::vector<StoredMatch> SqliteStore::open_matches() {
    std::vector<StoredMatch> out;
    sqlite3_stmt* m = prepare(
        "SELECT id, code, opponent, name0, name1, token0, token1 FROM matches WHERE finished = 0");
    sqlite3_stmt* l = prepare("SELECT kind, side, card, deck FROM log WHERE match = ? ORDER BY seq");
    while (sqlite3_step(m) == SQLITE_ROW) {
        StoredMatch sm;
        sm.record = {
            column(m, 0), column(m, 1), column(m, 2), {column(m, 3), column(m, 4)}, {column(m, 5), column(m, 6)}};
        bind(l, 1, sm.record.id);
        while (sqlite3_step(l) == SQLITE_ROW) {
            LogEntry e;
            e.kind = static_cast<LogEntry::Kind>(column(l, 0).c_str()[0]);
            e.side = sqlite3_column_int(l, 1) == 0 ? Seat{0} : Seat{1};
            e.card = sqlite3_column_int(l, 2);
            if (e.kind == LogEntry::Kind::deal && !read_deck_text(column(l, 3), e.deck)) {
                sqlite3_finalize(m);
                sqlite3_finalize(l);
                throw std::runtime_error("match " + sm.record.id + " holds a damaged deck");
            }
            sm.log.push_back(e);
        }
        sqlite3_reset(l);
        out.push_back(std::move(sm));
    }
    sqlite3_finalize(m);
    sqlite3_finalize(l);
    return out;
}

}  // namespace velvaro::server
