#pragma once
// Work waiting for a worker, shared fairly among those it is for: each key
// (an address) has its own line, and the lines are served in turn, one job
// each, so one address with many jobs waiting delays another's by at most
// one job a worker. Urgent work (letting a player go) comes before all.
// Not locked: its owner holds the lock.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace velvaro::server {

template <class Job>
class FairQueue {
public:
    void push(const std::string& key, Job job) {
        auto [line, fresh] = lines_.try_emplace(key);
        if (fresh || line->second.empty()) turns_.push_back(key);
        line->second.push_back(std::move(job));
        ++size_;
    }
    void push_urgent(Job job) {
        urgent_.push_back(std::move(job));
        ++size_;
    }
    std::optional<Job> pop() {
        if (!urgent_.empty()) return take(urgent_);
        if (turns_.empty()) return std::nullopt;
        const std::string key = std::move(turns_.front());
        turns_.pop_front();
        const auto line = lines_.find(key);
        std::optional<Job> job = take(line->second);
        // A key with more waiting goes to the back of the turns; an empty line is forgotten.
        if (line->second.empty()) lines_.erase(line);
        else turns_.push_back(key);
        return job;
    }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    // Keys with work waiting.
    std::size_t keys() const { return lines_.size(); }

private:
    std::optional<Job> take(std::deque<Job>& from) {
        std::optional<Job> job(std::move(from.front()));
        from.pop_front();
        --size_;
        return job;
    }
    std::deque<Job> urgent_;
    std::unordered_map<std::string, std::deque<Job>> lines_;
    std::deque<std::string> turns_;
    std::size_t size_ = 0;
};

}  // namespace velvaro::server
