#pragma once
// A command line's number: the whole text must be the number, in range.
#include <charconv>
#include <optional>
#include <string_view>

namespace velvaro {

template <typename T>
std::optional<T> whole_number(std::string_view text) {
    T value{};
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace velvaro
