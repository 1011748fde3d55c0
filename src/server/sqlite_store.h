#pragma once
// The store in one SQLite file, in write-ahead-log mode: the default, so
// that the server needs nothing installed beside it. Commits are not synced
// to the disk one by one (synchronous=NORMAL): a process killed at any
// moment loses nothing, since the operating system holds every committed
// page; a power cut may lose the last moments.
#include <sqlite3.h>

#include <filesystem>

#include "server/store.h"

namespace velvaro::server {

class SqliteStore final : public Store {
public:
    // ":memory:" keeps it in memory, for the tests.
    explicit SqliteStore(const std::string& path);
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

    // $XDG_DATA_HOME/velvaro/server.db, or ~/.local/share/velvaro/server.db.
    static std::filesystem::path default_path();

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
};

}  // namespace velvaro::server
