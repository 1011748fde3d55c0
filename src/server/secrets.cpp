/*
 * Draws tokens, match ids, join codes and shuffle numbers from the kernel, and digests tokens. All
 * the randomness comes through random_bytes, which fills the whole buffer or throws, so no caller
 * goes on with a half-filled one.
 */
#include "server/secrets.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace velvaro::server {

namespace {

constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";

void random_bytes(unsigned char* out, std::size_t n) {
    // getrandom may give fewer bytes than asked, so the loop goes on from where it stopped.
    while (n > 0) {
        const ssize_t got = getrandom(out, n, 0);
        if (got < 0) throw std::runtime_error("the kernel gave no random bytes");
        out += got;
        n -= static_cast<std::size_t>(got);
    }
}

std::string hex(const unsigned char* bytes, std::size_t n) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

template <std::size_t N>
std::string random_hex() {
    std::array<unsigned char, N> b{};
    random_bytes(b.data(), b.size());
    return hex(b.data(), b.size());
}

}  // namespace

std::string new_token() { return random_hex<16>(); }
std::string new_match_id() { return random_hex<8>(); }

std::string new_match_code() {
    std::string code;
    // A byte of 248 or more adds nothing and another is drawn; 40 gives 40 % 31 = 9, the letter K.
    while (code.size() < 7) {
        unsigned char b = 0;
        random_bytes(&b, 1);
        // 248 = 8 * 31: the bytes above it would favour the first letters.
        if (b < 248) code += kCodeAlphabet[b % kCodeAlphabet.size()];
    }
    return code;
}

std::string normal_code(std::string_view typed) {
    std::string code;
    // "abc-d 23" becomes "ABCD23". The cast keeps a negative char out of toupper, where it is
    // undefined.
    for (const char c : typed)
        if (c != ' ' && c != '-') code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return code;
}

std::string token_digest(std::string_view token) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
    unsigned int len = 0;
    if (EVP_Digest(token.data(), token.size(), md.data(), &len, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return hex(md.data(), len);
}

double KernelRandom::next() {
    std::uint64_t bits = 0;
    random_bytes(reinterpret_cast<unsigned char*>(&bits), sizeof bits);
    // The top 53 bits, as many as a double holds exactly, scaled to run from 0 up to but not
    // including 1.
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

}  // namespace velvaro::server
