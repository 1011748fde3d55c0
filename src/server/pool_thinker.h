#pragma once
// The computer players think on worker threads and hand their place back to
// the sockets' thread, which alone touches the matches. Three lanes, each
// with its own workers: the quick players (the standard computer answers in
// a moment), the searches (the Expert spends its whole budget), and the
// engines (a program may take its whole clock to write a line). A search
// never holds up a quick answer, nor a slow program either; within a lane
// the seats' addresses take turns, so one address's many matches cannot
// starve another's.
#include <array>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "server/asio.h"
#include "server/fair_queue.h"
#include "server/hub.h"

namespace velvaro::server {

class PoolThinker final : public Thinker {
public:
    // costly: the searches' workers (--think-threads); engines: the
    // programs' (as many as may run at once keep none waiting).
    PoolThinker(boost::asio::io_context& sockets, unsigned costly, unsigned engines = 1);
    ~PoolThinker() override;

    void think(std::shared_ptr<Opponent> player, const PlayerView& view, std::function<void(int)> done) override {
        think_for({}, std::move(player), view, std::move(done));
    }
    void think_for(const ThinkFor& who, std::shared_ptr<Opponent> player, const PlayerView& view,
                   std::function<void(int)> done) override;
    // The last hold of a player ends on a worker of the engines' lane, ahead
    // of its moves: an engine's program is given time to exit, and its
    // place under the cap is free as soon as it has.
    void release(std::shared_ptr<Opponent> player) override;
    // Workers finish the move they are on and stop; what waits is dropped.
    void stop();

private:
    class Lane {
    public:
        explicit Lane(unsigned threads);
        ~Lane() { stop(); }
        void post(const std::string& key, std::function<void()> job);
        void post_urgent(std::function<void()> job);
        void stop();

    private:
        void work();
        std::mutex lock_;
        std::condition_variable ready_;
        FairQueue<std::function<void()>> queue_;
        bool stopping_ = false;
        std::vector<std::thread> threads_;
    };

    Lane& lane(ThinkLane l) { return *lanes_[static_cast<std::size_t>(l)]; }

    boost::asio::io_context& sockets_;
    std::array<std::unique_ptr<Lane>, 3> lanes_;
};

}  // namespace velvaro::server
