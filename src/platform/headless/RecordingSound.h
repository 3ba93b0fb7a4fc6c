#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/SoundOutput.h"

namespace plat {

// A mixer without a device: lengths come from the generated tones (or setLength), time from the
// injected clock, and every call is recorded for tests.
class RecordingSound : public SoundOutput {
public:
    using Clock = std::function<double()>;  // ms

    struct Play {
        std::string name;
        double startMs = 0;
        int loops = 1;
        double atMs = 0;        // clock time of the call
        ChannelId channel = 0;  // 0 when it gave none
    };

    explicit RecordingSound(Clock nowMs, int channels = 32);

    void setLength(const std::string& name, double ms);
    void setChannelLimit(int channels) { limit_ = channels; }
    // The latest calls, oldest first: at most MAX_PLAYS, so that hours of effects do not pile up.
    static constexpr std::size_t MAX_PLAYS = 4096;
    const std::vector<Play>& plays() const { return plays_; }
    // Names of the calls that got a channel, in order.
    std::vector<std::string> playedNames() const;
    void clearRecord() { plays_.clear(); }
    double volume(ChannelId channel) const;
    double pan(ChannelId channel) const;
    double masterVolume() const { return master_; }
    int stopAllCount() const { return stopAllCount_; }

    bool available() const override { return true; }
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
    void setMasterVolume(double volume) override { master_ = volume; }

private:
    struct Channel {
        std::string name;
        double startedAt = 0;
        double startMs = 0;
        double passMs = 0;
        int passes = 1;
        double volume = 1;
        double pan = 0;
        bool live = true;      // not stopped and its end not yet reported
        double frozenPos = 0;  // where it was when it stopped or ended
        double endAt() const { return startedAt + passMs * passes; }
    };
    double now() const { return clock_ ? clock_() : 0.0; }
    double positionAt(const Channel& c, double t) const;
    void record(const Play& play);

    Clock clock_;
    int limit_;
    std::map<std::string, double> lengths_;
    std::map<ChannelId, Channel> channels_;
    std::vector<Play> plays_;
    ChannelId next_ = 1;
    std::vector<ChannelId> live_;  // channels played and perhaps still live
    double nextEnd_ = 0;  // no live channel ends before this
    double master_ = 1;
    int stopAllCount_ = 0;
};

}  // namespace plat
