#include "server/wal_checkpointer.h"

#include <algorithm>
#include <stdexcept>

namespace velvaro::server {

WalCheckpointer::WalCheckpointer(const std::string& path, std::chrono::milliseconds gap, std::int64_t limit)
    : gap_(gap) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, kSqliteVfs) != SQLITE_OK) {
        sqlite3_close(db_);
        throw std::runtime_error("cannot open the store for its log's copies: " + path);
    }
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // The log counts pages: the limit in pages of this file's size.
    sqlite3_stmt* page_size = nullptr;
    std::int64_t page_bytes = 4096;
    if (sqlite3_prepare_v2(db_, "PRAGMA page_size", -1, &page_size, nullptr) == SQLITE_OK &&
        sqlite3_step(page_size) == SQLITE_ROW)
        page_bytes = std::max<std::int64_t>(512, sqlite3_column_int64(page_size, 0));
    sqlite3_finalize(page_size);
    limit_pages_ = std::max<std::int64_t>(1, limit / page_bytes);
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

WalCheckpointer::~WalCheckpointer() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
    sqlite3_close(db_);
}

void WalCheckpointer::written() {
    {
        std::lock_guard lock(mutex_);
        if (dirty_) return;
        dirty_ = true;
    }
    wake_.notify_one();
}

std::uint64_t WalCheckpointer::restarts() {
    std::lock_guard lock(mutex_);
    return restarts_;
}

std::uint64_t WalCheckpointer::wait_past(std::uint64_t seen, int timeout_ms) {
    std::unique_lock lock(mutex_);
    done_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return copies_ > seen; });
    return copies_;
}

void WalCheckpointer::run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (!wake_.wait(lock, stop, [this] { return dirty_; })) break;
        dirty_ = false;
        lock.unlock();
        // Passive: copies what no reader still needs, and never makes a
        // writer wait. What it leaves is copied next time.
        int log_pages = 0, copied = 0;
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log_pages, &copied);
        // The log too long: what came in meanwhile is copied with the
        // writers held back, so that the next commit starts it again.
        const bool restart = log_pages > limit_pages_;
        if (restart) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
        lock.lock();
        ++copies_;
        if (restart) ++restarts_;
        done_.notify_all();
        // At most one copy a gap, however many commits come.
        if (gap_.count() > 0) wake_.wait_for(lock, stop, gap_, [] { return false; });
    }
}

}  // namespace velvaro::server
