/*
 * Checks the tones derived from sound names and two players: RecordingSound, whose time is a
 * number the test sets, and SdlMixerSound, which runs in real time on a dummy or missing device.
 * In both, play gives a channel id or nothing, pollEnded reports a sound that ran out once, and a
 * stopped sound gives no notice. The fake clock makes ends and positions exact, while the mixer
 * test has to wait and poll.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/SoundTone.h"
#include "platform/desktop/SdlMixerSound.h"
#include "platform/headless/RecordingSound.h"

using plat::ChannelId;
using plat::RecordingSound;
using plat::SoundKind;

namespace {

// The function from fn() points back at this object, so assigning t moves the player's time at
// once. The tests declare the clock before the player so that it outlives it.
struct FakeClock {
    double t = 0;
    RecordingSound::Clock fn() {
        return [this] { return t; };
    }
};

std::vector<std::string> names(const std::vector<plat::SoundEnded>& ended) {
    std::vector<std::string> out;
    for (const auto& e : ended) out.push_back(e.name);
    return out;
}

}  // namespace

TEST(SoundTone, SameNameSameToneWithinRanges) {
    for (const char* n : {"SE_button_ok", "SE_coin", "SE_gong_2", "SE_fanfare"}) {
        plat::ToneSpec a = plat::toneFor(n, SoundKind::Effect);
        EXPECT_EQ(a.lengthMs, plat::toneFor(n, SoundKind::Effect).lengthMs);
        EXPECT_EQ(a.frequency, plat::toneFor(n, SoundKind::Effect).frequency);
        EXPECT_GE(a.lengthMs, 150);
        EXPECT_LE(a.lengthMs, 400);
        EXPECT_GE(a.frequency, 400);
        EXPECT_LE(a.frequency, 1800);
    }
    // Guards against a derivation that gives one tone to everything; a change to it could also
    // make just these two names collide.
    EXPECT_NE(plat::toneFor("SE_coin", SoundKind::Effect).frequency,
              plat::toneFor("SE_pon", SoundKind::Effect).frequency);
    plat::ToneSpec music = plat::toneFor("BGM_main", SoundKind::Music);
    EXPECT_GE(music.lengthMs, 4000);
    auto pcm = plat::synthesize(plat::toneFor("SE_coin", SoundKind::Effect), 22050, 2);
    // Frames times two channels: a 200 ms tone would give 22050 * 200 / 1000 = 4410 frames and
    // 8820 samples. It is an ASSERT because front() needs a sample to read.
    ASSERT_EQ(pcm.size(), std::size_t(22050 * plat::toneFor("SE_coin", SoundKind::Effect).lengthMs / 1000 * 2));
    EXPECT_EQ(pcm.front(), 0);
}

TEST(RecordingSound, LengthsEndNoticesAndPositions) {
    FakeClock clock;
    RecordingSound s(clock.fn());
    s.registerSound("SE_coin", SoundKind::Effect);
    // Setting a length is enough to make a name playable; it is never registered here.
    s.setLength("SE_long", 1000);
    double len = s.lengthMs("SE_coin");
    EXPECT_EQ(len, plat::toneFor("SE_coin", SoundKind::Effect).lengthMs);
    EXPECT_EQ(s.lengthMs("SE_unknown"), 0);
    EXPECT_FALSE(s.play("SE_unknown"));

    auto once = s.play("SE_coin");
    ASSERT_TRUE(once);
    clock.t = 100;
    auto looped = s.play("SE_long", 250, 3);  // passes of 750 ms: ends at 100 + 2250
    ASSERT_TRUE(looped);
    EXPECT_EQ(s.positionMs(*looped), 250);
    // An effect's tone lasts 150 to 400 ms, so this moment lies after the looped sound's start at
    // 100 and well before its end at 2350.
    clock.t = len - 1;
    EXPECT_TRUE(s.pollEnded().empty());
    EXPECT_TRUE(s.isPlaying(*once));
    EXPECT_NEAR(s.positionMs(*once), len - 1, 1e-9);
    clock.t = len;
    EXPECT_FALSE(s.isPlaying(*once));  // over, though not yet reported
    auto ended = s.pollEnded();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].channel, *once);
    EXPECT_EQ(ended[0].name, "SE_coin");
    EXPECT_TRUE(s.pollEnded().empty());  // reported once
    // A finished channel keeps answering with its final position, even after its end was reported.
    EXPECT_EQ(s.positionMs(*once), len);

    clock.t = 100 + 750 + 300;  // second pass, 300 ms in: back from 250
    // 1150 - 100 = 1050 ms have run; less one pass of 750 that leaves 300, and 250 + 300 = 550.
    EXPECT_NEAR(s.positionMs(*looped), 550, 1e-9);
    clock.t = 100 + 2250 - 1;
    EXPECT_TRUE(s.pollEnded().empty());
    clock.t = 100 + 2250;
    EXPECT_EQ(names(s.pollEnded()), std::vector<std::string>{"SE_long"});

    EXPECT_FALSE(s.play("SE_long", 1000));  // starting at the end gives none
    ASSERT_FALSE(s.plays().empty());
    // A refused play is recorded as well, with channel 0 where an id would stand.
    EXPECT_EQ(s.plays().back().channel, 0u);
}

TEST(RecordingSound, ChannelsRunOutAndFreeUp) {
    FakeClock clock;
    RecordingSound s(clock.fn(), 2);
    s.setLength("a", 100);
    s.setLength("b", 300);
    auto a = s.play("a");
    auto b = s.play("b");
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(s.play("a"));  // no free channel
    clock.t = 150;              // "a" is over: its channel is free before the poll
    auto c = s.play("a");
    ASSERT_TRUE(c);
    // The place is reused but the id is new, so the notice still due for the first "a" cannot be
    // taken for the second.
    EXPECT_NE(*c, *a);
    clock.t = 400;
    // Both ends at once, reported in the order they happened.
    auto ended = s.pollEnded();
    // The ends fall at 100 for the first "a", 150 + 100 = 250 for the second and 300 for "b", so
    // "b" comes last although it started before the second "a".
    ASSERT_EQ(ended.size(), 3u);
    EXPECT_EQ(ended[0].channel, *a);
    EXPECT_EQ(ended[1].channel, *c);
    EXPECT_EQ(ended[2].channel, *b);
    EXPECT_EQ(s.playedNames(), (std::vector<std::string>{"a", "b", "a"}));
    // The fourth entry is the refused play, which playedNames leaves out.
    EXPECT_EQ(s.plays().size(), 4u);
}

TEST(RecordingSound, KeepsOnlyTheLatestPlays) {
    FakeClock clock;
    RecordingSound s(clock.fn());
    // Enough calls to overflow the record several times over. None of these names has a length, so
    // the plays are refused but still recorded.
    const std::size_t calls = RecordingSound::MAX_PLAYS * 3 + 7;
    for (std::size_t i = 0; i < calls; ++i) s.play("SE_" + std::to_string(i));
    const auto& plays = s.plays();
    ASSERT_FALSE(plays.empty());
    EXPECT_LE(plays.size(), RecordingSound::MAX_PLAYS);
    // The lower bound leaves room for dropping old entries in blocks rather than one by one.
    EXPECT_GE(plays.size(), RecordingSound::MAX_PLAYS / 2);
    // What is left must be the newest calls without a gap: with n entries, index 0 is call number
    // calls - n and the last is calls - 1.
    for (std::size_t i = 0; i < plays.size(); ++i)
        EXPECT_EQ(plays[i].name, "SE_" + std::to_string(calls - plays.size() + i)) << i;
}

TEST(RecordingSound, StopAndStopAllGiveNoNotice) {
    FakeClock clock;
    RecordingSound s(clock.fn());
    s.setLength("m", 1000);
    s.setLength("e", 100);
    // A thousand passes of 1000 ms, so this one cannot end by itself at the times used below.
    auto m = s.play("m", 0, 1000);
    auto e = s.play("e");
    auto e2 = s.play("e");
    ASSERT_TRUE(m && e && e2);
    clock.t = 50;
    s.stop(*e);
    EXPECT_FALSE(s.isPlaying(*e));
    EXPECT_EQ(s.positionMs(*e), 50);
    s.stop(*e);       // again: nothing
    s.stop(987654);   // never handed out: nothing
    s.setVolume(*m, 2.0);
    s.setPan(*m, -3);
    // Values out of range are clamped, not refused: 2.0 becomes 1.0 and -3 becomes -1.
    EXPECT_EQ(s.volume(*m), 1.0);
    EXPECT_EQ(s.pan(*m), -1.0);
    clock.t = 120;    // e2 has ended; stopAll must not swallow that notice
    s.stopAll();
    EXPECT_EQ(s.stopAllCount(), 1);
    EXPECT_FALSE(s.isPlaying(*m));
    EXPECT_EQ(s.positionMs(*m), 120);
    EXPECT_EQ(names(s.pollEnded()), std::vector<std::string>{"e"});
    clock.t = 5000;
    EXPECT_TRUE(s.pollEnded().empty());
}

TEST(SdlMixerSound, PlaysOnTheDummyDevice) {
    // The final 0 keeps a driver that is already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    plat::SdlMixerSound s({}, 2);
    if (!s.available()) GTEST_SKIP() << "no audio device: " << s.error();
    ASSERT_TRUE(s.registerSound("SE_coin", SoundKind::Effect));
    ASSERT_TRUE(s.registerSound("BGM_main", SoundKind::Music));
    EXPECT_EQ(s.lengthMs("SE_coin"), plat::toneFor("SE_coin", SoundKind::Effect).lengthMs);
    EXPECT_FALSE(s.play("SE_none"));
    // 5000 ms is past the end of an effect of at most 400 ms, so nothing can start.
    EXPECT_FALSE(s.play("SE_coin", 5000));

    auto music = s.play("BGM_main", 1000, 100);
    ASSERT_TRUE(music);
    auto coin = s.play("SE_coin", 50);
    ASSERT_TRUE(coin);
    EXPECT_FALSE(s.play("SE_coin"));  // both channels busy
    EXPECT_TRUE(s.isPlaying(*music));
    // Not an exact comparison, since the mixer plays on in real time between the two calls.
    EXPECT_GE(s.positionMs(*music), 1000);
    s.setVolume(*music, 0.5);
    s.setPan(*music, 0.5);
    s.stop(*music);
    EXPECT_FALSE(s.isPlaying(*music));

    std::vector<plat::SoundEnded> ended;
    // Waits at most about 300 * 10 ms = 3 s, far longer than the effect lasts. The music was
    // stopped, so the effect's end is the one notice expected.
    for (int i = 0; i < 300 && ended.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ended = s.pollEnded();
    }
    ASSERT_EQ(ended.size(), 1u) << "the effect never ended";
    EXPECT_EQ(ended[0].channel, *coin);
    EXPECT_EQ(ended[0].name, "SE_coin");
    EXPECT_FALSE(s.isPlaying(*coin));

    auto again = s.play("BGM_main");
    ASSERT_TRUE(again);
    s.stopAll();
    EXPECT_FALSE(s.isPlaying(*again));
    EXPECT_TRUE(s.pollEnded().empty());
    s.setMasterVolume(0.0);
}

TEST(SdlMixerSound, NoDeviceStillAnswers) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the pointer; old itself later serves just to tell
    // unset from set.
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        // Lives in its own block so that the player is gone before the driver variable is put
        // back.
        plat::SdlMixerSound s;
        EXPECT_FALSE(s.available());
        EXPECT_FALSE(s.error().empty());
        EXPECT_TRUE(s.registerSound("SE_coin", SoundKind::Effect));
        // Registering and lengths work without a device, so callers can still time sounds that are
        // not heard.
        EXPECT_GT(s.lengthMs("SE_coin"), 0);
        EXPECT_FALSE(s.play("SE_coin"));
        s.stopAll();
        EXPECT_TRUE(s.pollEnded().empty());
    }
    if (old) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}
