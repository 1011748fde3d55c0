#pragma once
// Bytes from a pipe cut into lines, as they come in chunks of any size. A
// line longer than the limit is dropped whole, its end included, and
// reported once as too long, so that an engine that floods its stdout
// without a line end costs the referee no more memory than one message.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velvaro {

class LineBuffer {
public:
    enum class Got { line, too_long };

    explicit LineBuffer(std::size_t max_bytes) : max_(max_bytes) {}

    void append(std::string_view bytes) { buffer_.append(bytes); }

    // The next whole line, without its "\n" (and a "\r" before it); none
    // until one has come in whole.
    std::optional<Got> next(std::string& line) {
        for (;;) {
            const auto end = buffer_.find('\n', start_);
            if (end == std::string::npos) {
                if (buffer_.size() - start_ > max_) {
                    buffer_.clear();
                    start_ = 0;
                    if (!discarding_) {
                        discarding_ = true;
                        return Got::too_long;
                    }
                }
                compact();
                return std::nullopt;
            }
            const std::size_t length = end - start_;
            const std::size_t from = start_;
            start_ = end + 1;
            if (discarding_) {
                discarding_ = false;
                continue;
            }
            if (length > max_) return Got::too_long;
            line.assign(buffer_, from, length);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return Got::line;
        }
    }

private:
    // Drops the lines already taken, once they are most of the buffer.
    void compact() {
        if (start_ == 0) return;
        buffer_.erase(0, start_);
        start_ = 0;
    }

    std::size_t max_;
    std::string buffer_;
    std::size_t start_ = 0;  // where the first line not taken begins
    bool discarding_ = false;
};

}  // namespace velvaro
