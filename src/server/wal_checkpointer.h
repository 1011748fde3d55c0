#pragma once
// Copies a SQLite store's write-ahead log back into its file on a thread of
// its own, through a connection of its own. Left to SQLite, the commit that
// fills the log does the copy itself, on the server's loop thread, and every
// move waiting behind it waits tens of milliseconds. Here a commit only says
// that there is work; the copy is passive, so writers go on meanwhile. An
// idle store sleeps on a condition: the thread wakes only after writes, and
// at most once a gap (a second in the server).
//
// A passive copy never empties a log that keeps growing: the commits made
// while it copies are left for the next one, and SQLite starts the log
// again only once it is copied whole. Under a steady load the log would
// grow without end (half a gigabyte in half a minute at 5,000 moves a
// second), and so would the time a restart takes to read it. So when a
// passive copy leaves more than a limit of pages, the rest is copied with
// writers held back (SQLITE_CHECKPOINT_RESTART): only what came in during
// the passive copy, a short wait, and the next commit starts the log again.
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace velvaro::server {

// The store's file is opened through SQLite's unix-excl: this process
// alone holds it (a second server on the same file is refused at once),
// and the write-ahead log's index is kept in this process's memory, shared
// by its connections, not in a -shm file mapped into memory. A mapped page
// that the file system can no longer back (a disk full or made read-only,
// the file cut short) kills the process with SIGBUS; a write that fails
// is an error the store reports, and the server waits it out.
inline constexpr const char* kSqliteVfs = "unix-excl";

class WalCheckpointer {
public:
    // gap: the least time between two copies; limit: the bytes the log may
    // keep after a copy before writers are held back to empty it.
    WalCheckpointer(const std::string& path, std::chrono::milliseconds gap, std::int64_t limit = kLogLimitBytes);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Each time writers are held back costs the moves of that moment a few
    // tens of milliseconds on a slow disk (two syncs): a long limit keeps it
    // rare, half a minute apart at 5,000 moves a second.
    static constexpr std::int64_t kLogLimitBytes = std::int64_t{256} << 20;

    // Called after each commit.
    void written();
    // How many times the log was emptied with writers held back.
    std::uint64_t restarts();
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
    std::int64_t limit_pages_ = 0;
    bool dirty_ = false;
    std::uint64_t copies_ = 0;
    std::uint64_t restarts_ = 0;
    std::jthread thread_;  // last: stopped and joined before the rest goes
};

}  // namespace velvaro::server
