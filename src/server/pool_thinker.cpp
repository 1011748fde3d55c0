#include "server/pool_thinker.h"

#include <algorithm>

namespace velvaro::server {

PoolThinker::Lane::Lane(unsigned threads) {
    for (unsigned i = 0; i < std::max(1U, threads); ++i) threads_.emplace_back([this] { work(); });
}

void PoolThinker::Lane::post(const std::string& key, std::function<void()> job) {
    {
        const std::lock_guard hold(lock_);
        if (stopping_) return;
        queue_.push(key, std::move(job));
    }
    ready_.notify_one();
}

void PoolThinker::Lane::post_urgent(std::function<void()> job) {
    {
        const std::lock_guard hold(lock_);
        if (stopping_) return;
        queue_.push_urgent(std::move(job));
    }
    ready_.notify_one();
}

void PoolThinker::Lane::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock hold(lock_);
            ready_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(*queue_.pop());
        }
        job();
    }
}

void PoolThinker::Lane::stop() {
    FairQueue<std::function<void()>> dropped;
    {
        const std::lock_guard hold(lock_);
        stopping_ = true;
        std::swap(dropped, queue_);
    }
    ready_.notify_all();
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
    // What waited is let go here, outside the lock: an engine's player ends its program.
}

PoolThinker::PoolThinker(boost::asio::io_context& sockets, unsigned costly, unsigned engines) : sockets_(sockets) {
    lanes_[static_cast<std::size_t>(ThinkLane::quick)] = std::make_unique<Lane>(1);
    lanes_[static_cast<std::size_t>(ThinkLane::costly)] = std::make_unique<Lane>(costly);
    lanes_[static_cast<std::size_t>(ThinkLane::engine)] = std::make_unique<Lane>(engines);
}

PoolThinker::~PoolThinker() { stop(); }

void PoolThinker::think_for(const ThinkFor& who, std::shared_ptr<Opponent> player, const PlayerView& view,
                            std::function<void(int)> done) {
    // A move waiting in the queue does not keep its player: one let go
    // meanwhile (an engine's program) ends then, not when its turn comes.
    lane(who.lane).post(who.address, [this, cancelled = who.cancelled, weak = std::weak_ptr<Opponent>(player), view,
                                      done = std::move(done)]() mutable {
        std::shared_ptr<Opponent> held = weak.lock();
        const int place = !held || (cancelled && cancelled->load()) ? -1 : held->choose(view);
        held.reset();  // the last hold of one let go while it thought ends here, not on the sockets' thread
        boost::asio::post(sockets_, [done = std::move(done), place] { done(place); });
    });
}

void PoolThinker::release(std::shared_ptr<Opponent> player) {
    lane(ThinkLane::engine).post_urgent([player = std::move(player)]() mutable { player.reset(); });
}

void PoolThinker::stop() {
    for (auto& l : lanes_)
        if (l) l->stop();
}

}  // namespace velvaro::server
