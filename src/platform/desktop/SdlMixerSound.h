#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/SoundOutput.h"

struct Mix_Chunk;

namespace plat {

// Sound through SDL2_mixer. Registered names get generated tones; loadFile decodes a WAV or OGG
// file instead. End notices come from polling the mixer on the caller's thread, so no callback
// ever runs on the audio thread.
class SdlMixerSound : public SoundOutput {
public:
    using Clock = std::function<double()>;  // ms; positions are measured with it

    // Opens the audio device (SDL_AUDIODRIVER picks the driver). A device that cannot open leaves
    // the output unavailable but usable: lengths still answer, play gives none.
    explicit SdlMixerSound(Clock nowMs = {}, int channels = 16);
    ~SdlMixerSound() override;
    SdlMixerSound(const SdlMixerSound&) = delete;
    SdlMixerSound& operator=(const SdlMixerSound&) = delete;

    const std::string& error() const { return error_; }
    int channelCount() const { return channels_; }
    bool loadFile(const std::string& name, const std::string& path);

    bool available() const override { return open_; }
    bool registerSound(const std::string& name, SoundKind kind) override;
    bool isRegistered(const std::string& name) const override;
    double lengthMs(const std::string& name) const override;
    std::optional<ChannelId> play(const std::string& name, double startMs = 0, int loops = 1) override;
    bool isPlaying(ChannelId channel) const override;
    double positionMs(ChannelId channel) const override;
    void stop(ChannelId channel) override;
    void setVolume(ChannelId channel, double volume) override;
    void setPan(ChannelId channel, double pan) override;
    std::vector<SoundEnded> pollEnded() override;
    void stopAll() override;
    void setMasterVolume(double volume) override;

private:
    struct Sound {
        std::vector<std::uint8_t> pcm;  // device format, owned here for generated tones
        Mix_Chunk* chunk = nullptr;
        bool ownsChunk = false;         // loaded from a file: freed with its data
        double lengthMs = 0;
    };
    struct Active {
        ChannelId id = 0;
        std::string name;
        double startedAt = 0;
        double startMs = 0;
        double passMs = 0;
        int passes = 1;
        Mix_Chunk* part = nullptr;  // a view into the sound from startMs, freed when done
    };
    struct Finished {
        double position = 0;
    };

    double now() const;
    // Collects channels the mixer has finished into the pending end notices.
    void sweep();
    void finish(int mixChannel, bool notify, double position);
    double positionOf(const Active& a) const;
    int bytesPerMs() const;
    int mixChannelOf(ChannelId id) const;

    Clock clock_;
    bool open_ = false;
    bool audioStarted_ = false;
    std::string error_;
    int channels_ = 0;
    int rate_ = 44100;
    int outChannels_ = 2;
    int frameBytes_ = 4;
    std::map<std::string, Sound> sounds_;
    std::map<int, Active> active_;  // by mixer channel
    std::map<ChannelId, Finished> finished_;
    std::vector<SoundEnded> pending_;
    ChannelId next_ = 1;
};

}  // namespace plat
