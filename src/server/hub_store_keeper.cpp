#include "server/hub_store_keeper.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "server/shared_store.h"

namespace velvaro::server {

void StoreKeeper::add_entries(const std::string& match, std::size_t base, std::vector<LogEntry> entries) {
    // One append a match a commit, after the entries the store held before.
    const auto [at, first] = unstored_at_.try_emplace(match, unstored_.size());
    if (first) {
        unstored_.push_back({match, base, std::move(entries)});
    } else {
        auto& waiting = unstored_[at->second].entries;
        waiting.insert(waiting.end(), entries.begin(), entries.end());
    }
}

void StoreKeeper::add_message(std::uint64_t client, const std::string& match, std::string text, bool is_error) {
    unsent_.push_back({client, match, std::move(text), is_error});
}

void StoreKeeper::plays_done_if_idle() {
    if (!flush_due_ && unstored_.empty() && unsent_.empty()) plays_done();
}

void StoreKeeper::plays_done() {
    const auto now = std::chrono::steady_clock::now();
    for (const auto read : std::exchange(plays_read_, {}))
        metrics_.observe(std::chrono::duration<double>(now - read).count());
}

void StoreKeeper::schedule() {
    if (!defer_) {
        flush();
    } else if (!flush_due_) {
        flush_due_ = true;
        defer_([this] { flush(); });
    }
}

void StoreKeeper::flush() {
    flush_due_ = false;
    // While the store fails, what waits stays, told to nobody, for the
    // clock's next try.
    if (trouble_) return;
    // Refused before and not taken again yet (the store failed first), and refused now.
    std::vector<Store::Append> refused = std::exchange(late_, {});
    if (!unstored_.empty()) {
        std::vector<std::string> late;
        try {
            if (shared_) {
                late = shared_->append_checked(unstored_);
            } else {
                Store::Batch plain;
                for (const Store::Append& a : unstored_) plain.emplace_back(a.match, a.entries);
                store_.append_all(plain);
            }
        } catch (const StoreError& e) {
            late_ = std::move(refused);
            return failed(e.what());
        }
        std::vector<Store::Append> batch = std::exchange(unstored_, {});
        unstored_at_.clear();
        for (Store::Append& a : batch)
            if (std::find(late.begin(), late.end(), a.match) != late.end()) refused.push_back(std::move(a));
    }
    const auto was_refused = [&](const std::string& match) {
        return std::any_of(refused.begin(), refused.end(), [&](const Store::Append& a) { return a.match == match; });
    };
    // What the refused moves caused is not sent: they are tried again below.
    for (const Unsent& u : std::exchange(unsent_, {}))
        if (refused.empty() || !was_refused(u.match)) routes_.deliver(u.client, u.text, u.error);
    plays_done();
    store_finishes();
    for (std::size_t i = 0; i < refused.size(); ++i) {
        bool done = false;
        try {
            if (!trouble_) {
                routes_.moved_first(refused[i]);
                done = true;
            }
        } catch (const StoreError& e) {
            failed(e.what());
        }
        // Taken again once the store can be read.
        if (!done) {
            late_.insert(late_.end(), std::make_move_iterator(refused.begin() + static_cast<std::ptrdiff_t>(i)),
                         std::make_move_iterator(refused.end()));
            break;
        }
    }
}

void StoreKeeper::store_finishes() {
    try {
        while (!unfinished_.empty() && !trouble_) {
            store_.finish(unfinished_.front());
            unfinished_.erase(unfinished_.begin());
        }
    } catch (const StoreError& e) {
        failed(e.what());
    }
}

void StoreKeeper::failed(const std::string& why) {
    const std::int64_t now = now_();
    if (!trouble_ && !retrying_) {
        failed_at_ = now;
        log_("the store failed: " + why + "; new matches are refused until it works again, and moves wait in memory," +
             " told to nobody (" + std::to_string(unstored_.size()) + " matches' now)");
        // The seats of the matches whose moves wait hear why nothing follows.
        std::vector<std::uint64_t> told;
        for (const Unsent& u : unsent_) {
            if (std::find(told.begin(), told.end(), u.client) != told.end()) continue;
            told.push_back(u.client);
            routes_.warn(u.client);
        }
    } else if (why != reason_) {
        log_("the store still fails: " + why);
    }
    reason_ = why;
    trouble_ = why;
    ++tries_;
    retry_at_ = now + std::min<std::int64_t>(5000, std::int64_t{250} << std::min(tries_ - 1, 5));
}

void StoreKeeper::retry_if_due() {
    if (trouble_ && now_() >= retry_at_) retry();
}

void StoreKeeper::retry() {
    try {
        store_.check();
    } catch (const StoreError& e) {
        return failed(e.what());
    }
    const std::string why = *std::exchange(trouble_, std::nullopt);
    const std::size_t waiting = unstored_.size();
    // A failure of this flush is the same outage going on.
    retrying_ = true;
    flush();
    retrying_ = false;
    if (trouble_) return;
    log_("the store works again after " + std::to_string((now_() - failed_at_ + 500) / 1000) + " s (" + why +
         "): the moves of " + std::to_string(waiting) + " matches that waited are stored and sent");
    tries_ = 0;
    routes_.store_back(now_() - failed_at_);
}

void StoreKeeper::prune_if_due(std::int64_t wall, std::int64_t keep_finished_ms) {
    if (wall < next_prune_) return;
    // Small batches often: no call holds the loop for long, and a busy
    // server's finished matches (up to 1.7 million a day) are kept up with.
    next_prune_ = wall + 10'000;
    if (const std::size_t n = store_.prune(wall - keep_finished_ms))
        log_("pruned " + std::to_string(n) + " finished matches from the store");
}

}  // namespace velvaro::server
