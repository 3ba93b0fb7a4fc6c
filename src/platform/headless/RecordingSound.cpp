#include "platform/headless/RecordingSound.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/SoundTone.h"

namespace plat {

namespace {
// Finished channels kept for their last position; older ones are forgotten.
constexpr std::size_t kKeptChannels = 256;
}  // namespace

RecordingSound::RecordingSound(Clock nowMs, int channels) : clock_(std::move(nowMs)), limit_(channels) {}

void RecordingSound::setLength(const std::string& name, double ms) { lengths_[name] = std::max(0.0, ms); }

bool RecordingSound::registerSound(const std::string& name, SoundKind kind) {
    if (name.empty()) return false;
    if (!lengths_.count(name)) lengths_[name] = toneFor(name, kind).lengthMs;
    return true;
}

bool RecordingSound::isRegistered(const std::string& name) const { return lengths_.count(name) > 0; }

double RecordingSound::lengthMs(const std::string& name) const {
    auto it = lengths_.find(name);
    return it == lengths_.end() ? 0.0 : it->second;
}

std::vector<std::string> RecordingSound::playedNames() const {
    std::vector<std::string> out;
    for (const Play& p : plays_)
        if (p.channel) out.push_back(p.name);
    return out;
}

void RecordingSound::record(const Play& play) {
    // The older half goes at once, so that keeping the latest costs one move per call.
    if (plays_.size() >= MAX_PLAYS) plays_.erase(plays_.begin(), plays_.begin() + MAX_PLAYS / 2);
    plays_.push_back(play);
}

double RecordingSound::positionAt(const Channel& c, double t) const {
    if (c.passMs <= 0) return c.startMs;
    double elapsed = std::max(0.0, t - c.startedAt);
    if (elapsed >= c.passMs * c.passes) return c.startMs + c.passMs;
    return c.startMs + std::fmod(elapsed, c.passMs);
}

std::optional<ChannelId> RecordingSound::play(const std::string& name, double startMs, int loops) {
    double t = now();
    Play rec{name, startMs, loops, t, 0};
    double len = lengthMs(name);
    bool playable = isRegistered(name) && std::isfinite(startMs) && startMs < len;
    // Only the channels listed as live can be busy; the list drops those that stopped or ended.
    int busy = 0;
    std::erase_if(live_, [&](ChannelId id) {
        auto it = channels_.find(id);
        return it == channels_.end() || !it->second.live;
    });
    for (ChannelId id : live_)
        if (t < channels_.at(id).endAt()) ++busy;
    if (!playable || busy >= limit_) {
        record(rec);
        return std::nullopt;
    }
    Channel c;
    c.name = name;
    c.startedAt = t;
    c.startMs = std::max(0.0, startMs);
    c.passMs = len - c.startMs;
    c.passes = std::max(1, loops);
    ChannelId id = next_++;
    channels_[id] = c;
    live_.push_back(id);
    nextEnd_ = std::min(nextEnd_, c.endAt());
    rec.channel = id;
    record(rec);
    // Forget the oldest finished channels so hours of effects do not pile up.
    if (channels_.size() > kKeptChannels) {
        for (auto it = channels_.begin(); it != channels_.end() && channels_.size() > kKeptChannels;) {
            it = it->second.live ? std::next(it) : channels_.erase(it);
        }
    }
    return id;
}

bool RecordingSound::isPlaying(ChannelId channel) const {
    auto it = channels_.find(channel);
    return it != channels_.end() && it->second.live && now() < it->second.endAt();
}

double RecordingSound::positionMs(ChannelId channel) const {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return 0;
    return it->second.live ? positionAt(it->second, now()) : it->second.frozenPos;
}

void RecordingSound::stop(ChannelId channel) {
    auto it = channels_.find(channel);
    if (it == channels_.end() || !it->second.live) return;
    double t = now();
    // Stopping after the end but before the poll: the end already happened, keep its notice.
    if (t >= it->second.endAt()) return;
    it->second.frozenPos = positionAt(it->second, t);
    it->second.live = false;
}

void RecordingSound::setVolume(ChannelId channel, double volume) {
    auto it = channels_.find(channel);
    if (it != channels_.end() && it->second.live) it->second.volume = std::clamp(volume, 0.0, 1.0);
}

void RecordingSound::setPan(ChannelId channel, double pan) {
    auto it = channels_.find(channel);
    if (it != channels_.end() && it->second.live) it->second.pan = std::clamp(pan, -1.0, 1.0);
}

double RecordingSound::volume(ChannelId channel) const {
    auto it = channels_.find(channel);
    return it == channels_.end() ? 0 : it->second.volume;
}

double RecordingSound::pan(ChannelId channel) const {
    auto it = channels_.find(channel);
    return it == channels_.end() ? 0 : it->second.pan;
}

std::vector<SoundEnded> RecordingSound::pollEnded() {
    double t = now();
    // Polled every frame: nothing can have ended before the earliest end of a live channel.
    if (t < nextEnd_) return {};
    std::vector<std::pair<double, SoundEnded>> ended;
    nextEnd_ = std::numeric_limits<double>::infinity();
    // Only the listed channels can be live; the list is in the order of their ids, as the map is.
    std::erase_if(live_, [&](ChannelId id) {
        auto it = channels_.find(id);
        return it == channels_.end() || !it->second.live;
    });
    for (ChannelId id : live_) {
        Channel& c = channels_.at(id);
        if (t >= c.endAt()) {
            c.live = false;
            c.frozenPos = c.startMs + c.passMs;
            ended.push_back({c.endAt(), SoundEnded{id, c.name}});
        } else {
            nextEnd_ = std::min(nextEnd_, c.endAt());
        }
    }
    std::stable_sort(ended.begin(), ended.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SoundEnded> out;
    for (auto& e : ended) out.push_back(std::move(e.second));
    return out;
}

void RecordingSound::stopAll() {
    ++stopAllCount_;
    double t = now();
    for (auto& [id, c] : channels_) {
        if (c.live && t < c.endAt()) {
            c.frozenPos = positionAt(c, t);
            c.live = false;
        }
    }
}

}  // namespace plat
