#pragma once
// How long a player's moves took, kept as a count, a sum, a maximum and a
// histogram of a fixed size: an arena of hundreds of thousands of rounds
// records millions of moves, and a list of them all would cost more memory
// and page faults than the rounds themselves.
#include <array>
#include <bit>
#include <cstdint>

namespace velvaro {

class MoveTally {
public:
    void add(std::uint64_t ticks) {
        ++count_;
        sum_ += ticks;
        if (ticks > max_) max_ = ticks;
        ++buckets_[bucket_of(ticks)];
    }
    void merge(const MoveTally& other) {
        count_ += other.count_;
        sum_ += other.sum_;
        if (other.max_ > max_) max_ = other.max_;
        for (std::size_t i = 0; i < buckets_.size(); ++i) buckets_[i] += other.buckets_[i];
    }
    std::uint64_t count() const { return count_; }
    std::uint64_t sum() const { return sum_; }
    std::uint64_t max() const { return max_; }
    // The time that at least fraction q of the moves took no longer than:
    // the top of its bucket, at most one part in sixteen above the truth,
    // and never above the longest move.
    std::uint64_t quantile(double q) const {
        if (count_ == 0) return 0;
        const auto wanted = static_cast<std::uint64_t>(q * static_cast<double>(count_ - 1)) + 1;
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < buckets_.size(); ++i) {
            seen += buckets_[i];
            if (seen >= wanted) return top_of(i) < max_ ? top_of(i) : max_;
        }
        return max_;
    }

private:
    // Sixteen buckets for each power of two: the first sixteen hold 0..15
    // exactly, then each doubling is split in sixteen equal parts.
    static constexpr int kSplit = 16;
    static std::size_t bucket_of(std::uint64_t t) {
        if (t < kSplit) return static_cast<std::size_t>(t);
        const int e = static_cast<int>(std::bit_width(t)) - 1;  // 4..63
        const auto part = (t >> (e - 4)) & (kSplit - 1);
        return static_cast<std::size_t>((e - 3) * kSplit) + static_cast<std::size_t>(part);
    }
    static std::uint64_t top_of(std::size_t i) {
        if (i < kSplit) return i;
        const int e = static_cast<int>(i / kSplit) + 3;
        const std::uint64_t part = i % kSplit;
        const std::uint64_t low = (kSplit + part) << (e - 4);
        return low + ((std::uint64_t{1} << (e - 4)) - 1);
    }

    std::uint64_t count_ = 0, sum_ = 0, max_ = 0;
    std::array<std::uint64_t, 61 * kSplit> buckets_{};
};

}  // namespace velvaro
