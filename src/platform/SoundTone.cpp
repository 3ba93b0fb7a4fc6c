/*
 * Makes a repeatable tone from a sound's name: toneFor() hashes the name and derives pitch, length
 * and tune from the hash, then synthesize() renders that as one gliding, fading note for an effect
 * or as a sixteen-note loop for music. Nothing random or stored is involved.
 */
#include "platform/SoundTone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat {

namespace {

// FNV-1a with fixed constants, where std::hash could differ between standard libraries; the
// multiplication wraps at 32 bits.
std::uint32_t fnv1a(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// A major pentatonic scale over two octaves: any mix of these sounds agreeable.
constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};

double noteHz(double base, int semitones) { return base * std::pow(2.0, semitones / 12.0); }

}  // namespace

ToneSpec toneFor(const std::string& name, SoundKind kind) {
    std::uint32_t h = fnv1a(name);
    ToneSpec t;
    t.kind = kind;
    t.seed = h;
    if (kind == SoundKind::Effect) {
        t.frequency = noteHz(440.0, kScale[h % 10]);
        t.lengthMs = 150 + int((h >> 8) % 6) * 50;  // 150 .. 400 ms
    } else {
        t.frequency = noteHz(220.0, int((h >> 4) % 12));
        t.lengthMs = 6400;  // sixteen notes of 400 ms, looped by the player
    }
    return t;
}

std::vector<std::int16_t> synthesize(const ToneSpec& tone, int rate, int channels) {
    rate = std::max(rate, 1000);
    channels = std::clamp(channels, 1, 8);
    const std::size_t frames = std::size_t(std::int64_t(rate) * tone.lengthMs / 1000);
    std::vector<std::int16_t> out(frames * std::size_t(channels));
    const double twoPi = 2 * std::numbers::pi;
    double phase = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        double t = double(i) / rate;
        double freq, env;
        if (tone.kind == SoundKind::Effect) {
            double len = tone.lengthMs / 1000.0;
            freq = tone.frequency * (1.0 + 0.15 * t / len);  // a slight upward glide
            env = std::min(1.0, t / 0.005) * std::pow(1.0 - t / len, 2.0);
        } else {
            int note = int(t / 0.4);
            // Each note shifts the seed by four more bits, and the tune repeats after eight notes.
            // A shifted value of 27 gives 27 % 10 = 7, then 7 % 6 = 1, so kScale[1], two semitones
            // up.
            int step = kScale[(tone.seed >> ((note % 8) * 4)) % 10 % 6];
            freq = noteHz(tone.frequency, step);
            double local = t - note * 0.4;
            env = 0.6 * std::min(1.0, local / 0.01) * std::exp(-local * 4.0);
            env *= std::min(1.0, (tone.lengthMs / 1000.0 - t) / 0.01);  // no click where the loop wraps
        }
        // Summing phase steps instead of computing the phase from t avoids a jump, heard as a
        // click, when freq changes.
        phase += twoPi * freq / rate;
        if (phase > twoPi) phase -= twoPi;
        double v = std::sin(phase) * 0.7 + std::sin(2 * phase) * 0.15;
        auto s = std::int16_t(std::clamp(v * env * 0.35 * 32767.0, -32767.0, 32767.0));
        for (int c = 0; c < channels; ++c) out[i * std::size_t(channels) + std::size_t(c)] = s;
    }
    return out;
}

}  // namespace plat
