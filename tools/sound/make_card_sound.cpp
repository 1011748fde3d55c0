// Writes the card sound: a soft rustle of about a fifth of a second, made of
// a few grains of band-limited noise with a quick attack and a short decay,
// as a card brushes the cloth. 16-bit PCM, mono, 44.1 kHz.
//   make_card_sound <output.wav>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int sample_rate = 44100;
constexpr double length_s = 0.2;

// A fixed-seed generator so every build makes the same file.
class Noise {
public:
    double next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
    }

private:
    std::uint64_t state_ = 0x5eed'ca7aULL;
};

// One-pole low-pass filter; a high-pass is the input less its low-pass.
class OnePole {
public:
    explicit OnePole(double cutoff_hz) : a_(std::exp(-2.0 * std::numbers::pi * cutoff_hz / sample_rate)) {}
    double low(double x) { return y_ = (1.0 - a_) * x + a_ * y_; }

private:
    double a_;
    double y_ = 0.0;
};

struct Grain {
    double start_s;
    double gain;
    double decay_s;  // time for the grain to fall to about a third
};

std::vector<double> rustle() {
    const int frames = static_cast<int>(length_s * sample_rate);
    std::vector<double> out(static_cast<std::size_t>(frames), 0.0);
    // The brush of the card, then two lighter touches as it settles.
    const Grain grains[] = {{0.0, 1.0, 0.035}, {0.045, 0.55, 0.03}, {0.1, 0.3, 0.03}};
    const double attack_s = 0.004;
    Noise noise;
    OnePole below(1800.0), above(1800.0), top(7000.0), top2(7000.0);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        // Band-pass: the papery part of noise, neither hiss nor thump.
        const double x = noise.next();
        const double high = x - below.low(x);
        const double band = top2.low(top.low(high - above.low(high) * 0.3));
        double envelope = 0.0;
        for (const Grain& g : grains) {
            const double u = t - g.start_s;
            if (u < 0) continue;
            const double rise = std::min(1.0, u / attack_s);
            envelope += g.gain * rise * std::exp(-u / g.decay_s);
        }
        out[static_cast<std::size_t>(i)] = band * envelope;
    }
    // Soft: the loudest sample at a third of full scale; the last 10 ms fade
    // to silence so that the sound ends with no click.
    double peak = 0.0;
    for (double v : out) peak = std::max(peak, std::abs(v));
    const int fade = sample_rate / 100;
    for (int i = 0; i < frames; ++i) {
        double v = out[static_cast<std::size_t>(i)] / peak * 0.33;
        if (i >= frames - fade) v *= static_cast<double>(frames - 1 - i) / fade;
        out[static_cast<std::size_t>(i)] = v;
    }
    return out;
}

void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(s, static_cast<std::uint16_t>(v >> 16));
}

std::string wave_file(const std::vector<double>& samples) {
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string s = "RIFF";
    put32(s, 36 + data_bytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);  // PCM
    put16(s, 1);  // mono
    put32(s, sample_rate);
    put32(s, sample_rate * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, data_bytes);
    for (double v : samples) {
        const auto q = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
        put16(s, static_cast<std::uint16_t>(q));
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.wav>\n", argv[0]);
        return 2;
    }
    const std::string bytes = wave_file(rustle());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
