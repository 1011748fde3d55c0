#include "server/wal_checkpointer.h"

#include <stdexcept>

namespace velvaro::server {

WalCheckpointer::WalCheckpointer(const std::string& path, std::chrono::milliseconds gap) : gap_(gap) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        sqlite3_close(db_);
        throw std::runtime_error("cannot open the store for its log's copies: " + path);
    }
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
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
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
        ++copies_;
        done_.notify_all();
        // At most one copy a gap, however many commits come.
        if (gap_.count() > 0) wake_.wait_for(lock, stop, gap_, [] { return false; });
    }
}

}  // namespace velvaro::server
