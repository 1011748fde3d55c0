#pragma once
// Copies a SQLite store's write-ahead log back into its file on a thread of
// its own, through a connection of its own. Left to SQLite, the commit that
// fills the log does the copy itself, on the server's loop thread, and every
// move waiting behind it waits tens of milliseconds. Here a commit only says
// that there is work; the copy is passive, so writers go on meanwhile. An
// idle store sleeps on a condition: the thread wakes only after writes, and
// at most once a gap (a second in the server).
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace velvaro::server {

class WalCheckpointer {
public:
    // gap: the least time between two copies.
    WalCheckpointer(const std::string& path, std::chrono::milliseconds gap);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Called after each commit.
    void written();
    // How many copies have been made; waits, up to timeout_ms, for one more
    // than `seen` (for the tests).
    std::uint64_t wait_past(std::uint64_t seen, int timeout_ms);

private:
    void run(std::stop_token stop);

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable done_;
    std::chrono::milliseconds gap_;
    bool dirty_ = false;
    std::uint64_t copies_ = 0;
    std::jthread thread_;  // last: stopped and joined before the rest goes
};

}  // namespace velvaro::server
