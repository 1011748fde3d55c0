#pragma once
// The store in one SQLite file, in write-ahead-log mode: the default, so
// that the server needs nothing installed beside it. Commits are not synced
// to the disk one by one (synchronous=NORMAL): a process killed at any
// moment loses nothing, since the operating system holds every committed
// page; a power cut may lose the last moments.
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "server/store.h"
#include "server/wal_checkpointer.h"

namespace velvaro::server {

class SqliteStore final : public Store {
public:
    // ":memory:" keeps it in memory, for the tests. copy_gap: the least time
    // between two copies of the log back into the file; log_limit: the bytes
    // the log may grow to before writers are held back to empty it.
    explicit SqliteStore(const std::string& path, std::chrono::milliseconds copy_gap = std::chrono::seconds(1),
                         std::int64_t log_limit = WalCheckpointer::kLogLimitBytes);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool create(const MatchRecord& record) override;
    void seat(const std::string& match, const std::string& name, const std::string& token_digest) override;
    void append(const std::string& match, const std::vector<LogEntry>& entries) override;
    void append_all(const Batch& batch) override;
    void finish(const std::string& match) override;
    std::vector<StoredMatch> open_matches() override;
    std::size_t prune(std::int64_t finished_before) override;
    void check() override;

    // $XDG_DATA_HOME/velvaro/server.db, or ~/.local/share/velvaro/server.db.
    static std::filesystem::path default_path();

    // What copies the log back into the file (none for a store in memory).
    WalCheckpointer* checkpointer() { return checkpointer_.get(); }

private:
    void exec(const char* sql);
    bool has_column(const char* table, const char* name);
    void insert(const std::string& match, const std::vector<LogEntry>& entries);
    sqlite3_stmt* prepare(const char* sql);
    [[noreturn]] void fail(const char* what);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_match_ = nullptr;
    sqlite3_stmt* seat_ = nullptr;
    sqlite3_stmt* insert_entry_ = nullptr;
    sqlite3_stmt* finish_ = nullptr;
    // Outlives db_, which the destructor closes first: the last connection
    // to close copies what is left of the log.
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace velvaro::server
