#pragma once
// The computer players think on a pool of worker threads and hand their
// place back to the sockets' thread, which alone touches the matches.
#include "server/asio.h"
#include "server/hub.h"

namespace velvaro::server {

class PoolThinker final : public Thinker {
public:
    PoolThinker(boost::asio::io_context& sockets, unsigned threads) : sockets_(sockets), pool_(threads) {}
    ~PoolThinker() override { pool_.join(); }

    void think(std::shared_ptr<Opponent> player, const PlayerView& view, std::function<void(int)> done) override {
        boost::asio::post(pool_, [this, player = std::move(player), view, done = std::move(done)]() mutable {
            const int place = player->choose(view);
            boost::asio::post(sockets_, [done = std::move(done), place] { done(place); });
        });
    }
    // The last hold of an engine player ends on a worker, which waits for its program to exit.
    void release(std::shared_ptr<Opponent> player) override {
        boost::asio::post(pool_, [player = std::move(player)]() mutable { player.reset(); });
    }
    void stop() { pool_.stop(); }

private:
    boost::asio::io_context& sockets_;
    boost::asio::thread_pool pool_;
};

}  // namespace velvaro::server
