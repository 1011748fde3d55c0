#pragma once
// Bytes from a pipe cut into lines, as they come in chunks of any size. A
// line longer than the limit is refused as it comes in: what has come of it
// is dropped at once, the rest up to its end as it arrives, and it is
// reported once as too long, in its place among the lines. So an engine
// that floods its stdout without a line end costs the referee no more
// memory than one message, however long it writes.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace velvaro {

class LineBuffer {
public:
    enum class Got { line, too_long };

    explicit LineBuffer(std::size_t max_bytes) : max_(max_bytes) {}

    void append(std::string_view bytes) {
        while (!bytes.empty()) {
            const auto end = bytes.find('\n');
            const bool ends = end != std::string_view::npos;
            const std::string_view part = bytes.substr(0, ends ? end : bytes.size());
            bytes.remove_prefix(ends ? end + 1 : bytes.size());
            if (discarding_) {
                // The rest of a line refused already.
                discarding_ = !ends;
                continue;
            }
            if (buffer_.size() - open_ + part.size() > max_) {
                // Too long: what has come of it goes now, and an empty line
                // marked too long stands in its place.
                buffer_.resize(open_);
                too_long_at_.push_back(open_);
                buffer_.push_back('\n');
                open_ = buffer_.size();
                discarding_ = !ends;
                continue;
            }
            buffer_.append(part);
            if (ends) {
                buffer_.push_back('\n');
                open_ = buffer_.size();
            }
        }
    }

    // The next whole line, without its "\n" (and a "\r" before it); none
    // until one has come in whole.
    std::optional<Got> next(std::string& line) {
        const auto end = buffer_.find('\n', start_);
        if (end == std::string::npos) {
            compact();
            return std::nullopt;
        }
        const std::size_t from = start_;
        start_ = end + 1;
        if (!too_long_at_.empty() && too_long_at_.front() == from) {
            too_long_at_.pop_front();
            return Got::too_long;
        }
        line.assign(buffer_, from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return Got::line;
    }

    // The bytes held: whole lines not yet taken and the start of the next.
    std::size_t held() const { return buffer_.size() - start_; }

private:
    // Drops the lines already taken.
    void compact() {
        if (start_ == 0) return;
        buffer_.erase(0, start_);
        open_ -= start_;
        for (auto& at : too_long_at_) at -= start_;
        start_ = 0;
    }

    std::size_t max_;
    std::string buffer_;
    std::size_t start_ = 0;                // where the first line not taken begins
    std::size_t open_ = 0;                 // where the line not yet ended begins
    std::deque<std::size_t> too_long_at_;  // the lines that stand for lines refused
    bool discarding_ = false;
};

}  // namespace velvaro
