/*
 * Plays named sounds, synthesized or loaded from files, on SDL_mixer channels. play() ties a mixer
 * channel to a fresh ChannelId in active_; mixer channels are reused but ids are not, so an old id
 * never reaches a newer sound. No mixer callback is used: sweep() notices channels that fell
 * silent and passes them to finish(), which queues the notices pollEnded() hands out. Positions
 * are worked out from the clock, not read from the mixer. Without an audio device, names can still
 * be registered and their lengths asked, but nothing plays.
 */
#include "platform/desktop/SdlMixerSound.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/SoundTone.h"

namespace plat {

namespace {
// How many ended playbacks keep their last position for positionMs().
constexpr std::size_t kKeptFinished = 256;
}  // namespace

SdlMixerSound::SdlMixerSound(Clock nowMs, int channels) : clock_(std::move(nowMs)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = std::string("audio init failed: ") + SDL_GetError();
        return;
    }
    audioStarted_ = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error_ = std::string("audio device failed: ") + Mix_GetError();
        return;
    }
    Uint16 format = 0;
    int freq = 0, chans = 0;
    // The device may open with another rate or channel count, so the real values are read back and
    // used for all later sizes. The sample format must match, as tones are made as 16-bit samples
    // and a frame is counted as two bytes per channel.
    if (!Mix_QuerySpec(&freq, &format, &chans) || format != AUDIO_S16SYS) {
        error_ = "audio device format not supported";
        Mix_CloseAudio();
        return;
    }
    rate_ = freq;
    outChannels_ = chans;
    frameBytes_ = 2 * chans;
    channels_ = Mix_AllocateChannels(std::max(1, channels));
    // Set last: the destructor closes the device only when this is true, and the failure above has
    // already closed it.
    open_ = true;
}

// Channels are halted first so that the mixer no longer reads the chunks being freed, and the
// chunks go before the device is closed.
SdlMixerSound::~SdlMixerSound() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [ch, a] : active_)
            if (a.part) Mix_FreeChunk(a.part);
        active_.clear();
        for (auto& [name, s] : sounds_)
            if (s.chunk) Mix_FreeChunk(s.chunk);
        sounds_.clear();
        Mix_CloseAudio();
    }
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SdlMixerSound::now() const { return clock_ ? clock_() : double(SDL_GetTicks64()); }

int SdlMixerSound::bytesPerMs() const { return rate_ * frameBytes_ / 1000; }

// A name already known keeps its present sound, including one from loadFile(), and counts as
// success.
bool SdlMixerSound::registerSound(const std::string& name, SoundKind kind) {
    if (name.empty()) return false;
    if (sounds_.count(name)) return true;
    ToneSpec tone = toneFor(name, kind);
    Sound s;
    s.lengthMs = tone.lengthMs;
    if (open_) {
        std::vector<std::int16_t> samples = synthesize(tone, rate_, outChannels_);
        s.pcm.resize(samples.size() * sizeof(std::int16_t));
        std::memcpy(s.pcm.data(), samples.data(), s.pcm.size());
        // The chunk points into s.pcm instead of copying it, so those bytes must stay in place as
        // long as the chunk is used.
        s.chunk = Mix_QuickLoad_RAW(s.pcm.data(), Uint32(s.pcm.size()));
        if (!s.chunk) {
            error_ = std::string("tone failed: ") + Mix_GetError();
            return false;
        }
    }
    sounds_.emplace(name, std::move(s));
    return true;
}

bool SdlMixerSound::loadFile(const std::string& name, const std::string& path) {
    if (!open_) {
        error_ = "no audio device";
        return false;
    }
    // Loaded before the old sound is touched, so a failed load leaves that one usable.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        error_ = "cannot load " + path + ": " + Mix_GetError();
        return false;
    }
    auto it = sounds_.find(name);
    if (it != sounds_.end()) {
        // Playbacks that ended by themselves get their notice first; those still running are then
        // stopped, because their chunk is about to be freed. The ids are collected beforehand
        // since stop() erases from active_.
        sweep();
        std::vector<ChannelId> using_;
        for (const auto& [ch, a] : active_)
            if (a.name == name) using_.push_back(a.id);
        for (ChannelId id : using_) stop(id);
        if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
        sounds_.erase(it);
    }
    Sound s;
    s.chunk = chunk;
    s.ownsChunk = true;
    // The loader converts to the device's format, so the byte count gives the time: at 176 bytes
    // per millisecond, 17600 bytes last 100 ms.
    s.lengthMs = double(chunk->alen) / double(std::max(1, bytesPerMs()));
    sounds_.emplace(name, std::move(s));
    return true;
}

bool SdlMixerSound::isRegistered(const std::string& name) const { return sounds_.count(name) > 0; }

double SdlMixerSound::lengthMs(const std::string& name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? 0.0 : it->second.lengthMs;
}

int SdlMixerSound::mixChannelOf(ChannelId id) const {
    for (const auto& [ch, a] : active_)
        if (a.id == id) return ch;
    return -1;
}

// Every pass begins at startMs. With startMs 200, passMs 800 and two passes, 1000 ms after the
// start the position is 200 + 200 = 400; from 1600 ms on it stays at the end, 1000.
double SdlMixerSound::positionOf(const Active& a) const {
    if (a.passMs <= 0) return a.startMs;
    double elapsed = std::max(0.0, now() - a.startedAt);
    if (elapsed >= a.passMs * a.passes) return a.startMs + a.passMs;
    return a.startMs + std::fmod(elapsed, a.passMs);
}

// Moves a playback from active_ to finished_. The channel must be silent by now, as its part is
// freed here. Only natural ends pass notify; a requested stop leaves no notice.
void SdlMixerSound::finish(int mixChannel, bool notify, double position) {
    auto it = active_.find(mixChannel);
    if (it == active_.end()) return;
    Active a = std::move(it->second);
    active_.erase(it);
    if (a.part) Mix_FreeChunk(a.part);  // a view: frees only the chunk record
    finished_[a.id] = Finished{position};
    while (finished_.size() > kKeptFinished) finished_.erase(finished_.begin());
    if (notify) pending_.push_back(SoundEnded{a.id, a.name});
}

void SdlMixerSound::sweep() {
    if (!open_) return;
    // Collected first, because finish() erases from active_ and would upset the loop over it.
    std::vector<int> done;
    for (const auto& [ch, a] : active_)
        if (!Mix_Playing(ch)) done.push_back(ch);
    for (int ch : done) {
        const Active& a = active_[ch];
        finish(ch, true, a.startMs + a.passMs);
    }
}

// A start that is not finite or lies at or past the end plays nothing, and a negative one means
// the beginning. loops is the total number of passes, with anything below 1 taken as 1.
std::optional<ChannelId> SdlMixerSound::play(const std::string& name, double startMs, int loops) {
    if (!open_) return std::nullopt;
    auto it = sounds_.find(name);
    if (it == sounds_.end() || !it->second.chunk) return std::nullopt;
    Sound& s = it->second;
    if (!std::isfinite(startMs) || startMs >= s.lengthMs) return std::nullopt;
    startMs = std::max(0.0, startMs);
    sweep();

    Mix_Chunk* chunk = s.chunk;
    Mix_Chunk* part = nullptr;
    if (startMs > 0) {
        // Rounded down to a whole frame, so that left and right samples keep their places: 500 ms
        // at 44100 Hz stereo is frame 22050, byte 88200.
        Uint32 offset = Uint32(std::int64_t(startMs * rate_ / 1000.0)) * Uint32(frameBytes_);
        if (offset >= s.chunk->alen) return std::nullopt;
        part = Mix_QuickLoad_RAW(s.chunk->abuf + offset, s.chunk->alen - offset);
        if (!part) return std::nullopt;
        chunk = part;
    }
    int passes = std::max(1, loops);
    // The mixer counts repeats after the first pass, hence passes - 1.
    int ch = Mix_PlayChannel(-1, chunk, passes - 1);
    if (ch < 0) {  // no free channel
        if (part) Mix_FreeChunk(part);
        return std::nullopt;
    }
    // The mixer reused a channel that finished after the sweep: that one ended too.
    if (active_.count(ch)) {
        // Must happen before the entry is overwritten below, or the old playback's notice and part
        // would be lost.
        const Active& old = active_[ch];
        finish(ch, true, old.startMs + old.passMs);
    }
    // A mixer channel keeps the volume set for its previous sound, so each playback starts again
    // from full and centred.
    Mix_Volume(ch, MIX_MAX_VOLUME);
    Mix_SetPanning(ch, 255, 255);
    Active a;
    a.id = next_++;
    a.name = name;
    a.startedAt = now();
    a.startMs = startMs;
    a.passMs = s.lengthMs - startMs;
    a.passes = passes;
    a.part = part;
    active_[ch] = std::move(a);
    return active_[ch].id;
}

bool SdlMixerSound::isPlaying(ChannelId channel) const {
    int ch = mixChannelOf(channel);
    return ch >= 0 && Mix_Playing(ch);
}

// A running playback is computed from the clock, a recently ended one gives its stored position,
// and an unknown or dropped id gives 0.
double SdlMixerSound::positionMs(ChannelId channel) const {
    int ch = mixChannelOf(channel);
    if (ch >= 0) return positionOf(active_.at(ch));
    auto it = finished_.find(channel);
    return it == finished_.end() ? 0.0 : it->second.position;
}

void SdlMixerSound::stop(ChannelId channel) {
    int ch = mixChannelOf(channel);
    if (ch < 0) return;
    if (!Mix_Playing(ch)) {  // already over: its end notice stands
        sweep();
        return;
    }
    double pos = positionOf(active_.at(ch));
    Mix_HaltChannel(ch);
    finish(ch, false, pos);
}

void SdlMixerSound::setVolume(ChannelId channel, double volume) {
    int ch = mixChannelOf(channel);
    if (ch >= 0) Mix_Volume(ch, int(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
}

void SdlMixerSound::setPan(ChannelId channel, double pan) {
    int ch = mixChannelOf(channel);
    if (ch < 0) return;
    pan = std::clamp(pan, -1.0, 1.0);
    // Only the side panned away from gets quieter: 0.5 gives left 128 and right 255, and the
    // centre leaves both at 255.
    auto left = Uint8(std::lround(255 * (pan > 0 ? 1 - pan : 1.0)));
    auto right = Uint8(std::lround(255 * (pan < 0 ? 1 + pan : 1.0)));
    Mix_SetPanning(ch, left, right);
}

std::vector<SoundEnded> SdlMixerSound::pollEnded() {
    sweep();
    std::vector<SoundEnded> out;
    // The swap empties the queue, so each notice is delivered once.
    out.swap(pending_);
    return out;
}

void SdlMixerSound::stopAll() {
    // Sounds already over still get their end notice; those cut off below do not.
    sweep();
    std::vector<int> chans;
    for (const auto& [ch, a] : active_) chans.push_back(ch);
    for (int ch : chans) {
        double pos = positionOf(active_.at(ch));
        Mix_HaltChannel(ch);
        finish(ch, false, pos);
    }
}

void SdlMixerSound::setMasterVolume(double volume) {
    if (open_) Mix_MasterVolume(int(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
}

}  // namespace plat
