#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/SoundOutput.h"

namespace plat {

// The generated stand-in for a named sound: the same name always gives the same tone, so the
// desktop and the headless fake agree on lengths.
struct ToneSpec {
    SoundKind kind = SoundKind::Effect;
    double frequency = 440;    // effects: the pitch; music: the key's base note
    int lengthMs = 200;        // one pass
    std::uint32_t seed = 0;    // picks the tune of a music loop
};

ToneSpec toneFor(const std::string& name, SoundKind kind);

// Signed 16-bit samples, interleaved over `channels`, at `rate` per second.
std::vector<std::int16_t> synthesize(const ToneSpec& tone, int rate, int channels);

}  // namespace plat
