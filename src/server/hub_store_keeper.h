#pragma once
// What a hub waits to store, and the store's health. A match's new log
// entries and the messages they caused wait here; a flush stores the
// entries of every match in one commit and only then hands the messages
// to the connections, so a seat never sees what a restart would lose. The
// finishes go after the moves before them. When the store throws, what
// waits stays, told to nobody, and the store is tried again after a
// growing pause (a quarter of a second, doubled up to 5 s).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/hub_options.h"
#include "server/metrics.h"
#include "server/store.h"

namespace velvaro::server {

class StoreKeeper {
public:
    // What a flush and the store's recovery ask of the hub.
    class Routes {
    public:
        virtual ~Routes() = default;
        // A message stored now goes to its connection, if it is still there.
        virtual void deliver(std::uint64_t client, const std::string& text, bool is_error) = 0;
        // The store just failed: a seat whose messages wait hears why nothing follows.
        virtual void warn(std::uint64_t client) = 0;
        // A shared store refused a match's entries: another process moved
        // first. May throw StoreError.
        virtual void moved_first(const Store::Append& refused) = 0;
        // The store works again after down ms.
        virtual void store_back(std::int64_t down) = 0;
    };

    StoreKeeper(Store& store, MillisecondClock now, LogLine log, Metrics& metrics, Routes& routes)
        : store_(store), shared_(store.shared()), now_(std::move(now)), log_(std::move(log)), metrics_(metrics),
          routes_(routes) {}

    Store& store() { return store_; }
    // The store's shared part, when several processes share it.
    SharedStore* shared() const { return shared_; }

    // See Hub::set_deferral.
    void set_deferral(std::function<void(std::function<void()>)> defer) { defer_ = std::move(defer); }

    // A match's entries after the base it held: one append a match a commit.
    void add_entries(const std::string& match, std::size_t base, std::vector<LogEntry> entries);
    // A message for a connection, sent once what waits is stored.
    void add_message(std::uint64_t client, const std::string& match, std::string text, bool is_error);
    // The match is over for good: stored after its last moves.
    void add_finish(const std::string& match) { unfinished_.push_back(match); }
    bool waits_for(const std::string& match) const { return unstored_at_.count(match) > 0; }
    std::size_t matches_waiting() const { return unstored_.size(); }

    // A play was read then: its time in the server ends when what it
    // caused is stored and handed to the sockets.
    void play_read(std::chrono::steady_clock::time_point at) { plays_read_.push_back(at); }
    // A play that stored nothing (refused, or out of any match) is done now.
    void plays_done_if_idle();

    // Flushes now, or once the loop has read what is ready (a deferral).
    void schedule();
    // Stores what waits and sends what it caused; a shared store's refused
    // entries go to moved_first. While the store fails, nothing.
    void flush();

    // The reason while the store fails and has not worked since.
    const std::optional<std::string>& trouble() const { return trouble_; }
    // The store threw: the first time, the log and the seats whose move
    // waits are told; each time, the next try is set.
    void failed(const std::string& why);
    // The clock's turn: the store is asked again when its try is due, and
    // once it works, what waits is stored and sent.
    void retry_if_due();
    // The pruning of finished matches, at most every 10 s (wall clock).
    void prune_if_due(std::int64_t wall, std::int64_t keep_finished_ms);

private:
    void retry();
    void store_finishes();
    void plays_done();

    Store& store_;
    SharedStore* const shared_;
    MillisecondClock now_;
    LogLine log_;
    Metrics& metrics_;
    Routes& routes_;
    std::function<void(std::function<void()>)> defer_;
    bool flush_due_ = false;

    std::optional<std::string> trouble_;
    std::string reason_;          // the last failure's, said again only when it changes
    bool retrying_ = false;       // a failure now is the outage going on
    std::int64_t failed_at_ = 0;  // when the outage began
    std::int64_t retry_at_ = 0;
    int tries_ = 0;
    std::int64_t next_prune_ = 0;

    std::vector<std::string> unfinished_;  // matches whose finish waits to be stored
    // Moves another process's came before, to take again once the store can be read.
    std::vector<Store::Append> late_;
    std::vector<Store::Append> unstored_;
    std::unordered_map<std::string, std::size_t> unstored_at_;  // match -> its place in unstored_
    struct Unsent {
        std::uint64_t client;
        std::string match;
        std::string text;
        bool error = false;  // counted in the metrics once sent
    };
    std::vector<Unsent> unsent_;
    std::vector<std::chrono::steady_clock::time_point> plays_read_;
};

}  // namespace velvaro::server
