// Feeds arbitrary bytes to the seat protocol's reader, both ways. Whatever it
// accepts must be written back as text it reads to the same message; what it
// refuses must carry an error code and a sentence. Nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "play/codec.h"

namespace {

template <class Decoded, class Read>
void check(const Decoded& m, Read read) {
    if (!m) {
        if (m.error.message.empty()) std::abort();
        return;
    }
    const auto again = read(velvaro::encode(*m.message));
    if (!again || *again.message != *m.message) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(velvaro::decode_from_seat(text), [](const std::string& t) { return velvaro::decode_from_seat(t); });
    check(velvaro::decode_to_seat(text), [](const std::string& t) { return velvaro::decode_to_seat(t); });
    return 0;
}
