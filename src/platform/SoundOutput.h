#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

enum class SoundKind : std::uint8_t { Effect, Music };

// A playing (or finished) channel. Handles are never reused, so a stale one is harmless: calls
// on it do nothing.
using ChannelId = std::uint32_t;

struct SoundEnded {
    ChannelId channel = 0;
    std::string name;
};

// Plays registered sounds on channels. One thread: everything, end notices included, happens on
// the caller's thread.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // False when nothing can be heard (no audio device). Calls are still accepted; play gives none.
    virtual bool available() const = 0;

    // Makes `name` playable. Registering a name again keeps the first sound.
    virtual bool registerSound(const std::string& name, SoundKind kind) = 0;
    virtual bool isRegistered(const std::string& name) const = 0;
    // Length of one pass in ms; 0 for an unknown name.
    virtual double lengthMs(const std::string& name) const = 0;

    // Starts `name` at startMs and plays it `loops` times in all (0 and 1 both play once); each
    // further pass starts again at startMs. None when the name is unknown, startMs lies at or past
    // the end, or no channel is free.
    virtual std::optional<ChannelId> play(const std::string& name, double startMs = 0, int loops = 1) = 0;
    virtual bool isPlaying(ChannelId channel) const = 0;
    // Position within the current pass in ms; after the channel stopped or ended, where it was then.
    virtual double positionMs(ChannelId channel) const = 0;
    // Stops without an end notice.
    virtual void stop(ChannelId channel) = 0;
    virtual void setVolume(ChannelId channel, double volume) = 0;  // 0..1
    virtual void setPan(ChannelId channel, double pan) = 0;        // -1 left .. 1 right
    // Channels that played to their end since the last call, in the order they ended.
    virtual std::vector<SoundEnded> pollEnded() = 0;
    // Stops every channel, without end notices.
    virtual void stopAll() = 0;
    // Scales everything that plays (0 silences the whole app).
    virtual void setMasterVolume(double volume) = 0;
};

}  // namespace plat
