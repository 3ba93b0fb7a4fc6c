/*
 * Checks the game's sound layer against a simulated sound platform and save store. Requests go in
 * through soundMaster, or straight to its manager sm, and the results are read back from the
 * platform's channels and play list, from the manager's cache and from the stored keys. Tests move
 * time on with wait(), in milliseconds, or runtime.step(), in frames, so fades, loop ends and
 * delayed flushes happen at known points. Each test calls makeSound() before it touches the
 * manager; store values meant for start-up are set before that call.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "shell/ShellFixture.h"
#include "shell/MySound.h"

namespace mofu::test {
namespace {

struct SoundFixture : ShellFixture {
    MySoundManager& sm() { return *main->soundMaster->sm; }
    // A sound with no channel gives -1, so a stopped sound can't pass for a silent one, whose
    // channel volume is 0.
    double channelVolume(MySound* s) const {
        auto ch = s->soundChannel();
        return ch ? sound->volume(*ch) : -1;
    }
    bool sounding(MySound* s) const {
        auto ch = s->soundChannel();
        return ch && sound->isPlaying(*ch);
    }
    // Counts plays by the name of the sound asset, not the registered name: an effect registered
    // as SE_twice on SE_coin counts under SE_coin. Requests that got no channel are left out.
    int playsOf(const std::string& name) const {
        int n = 0;
        for (const auto& p : sound->plays())
            if (p.name == name && p.channel) ++n;
        return n;
    }
};

TEST_F(SoundFixture, RegistryHoldsTheEffectsAndTracksByNameAndIgnoresOthersInSilence) {
    makeSound();
    EXPECT_EQ(sm().seCount(), 53u);
    EXPECT_EQ(sm().bgmCount(), 11u);
    for (const char* quiet : {"SE_mother_tap", "SE_battle_attack_niwatori", "SE_battle_attack_human"})
        EXPECT_DOUBLE_EQ(sm().getSeDefaultVolPer(quiet), 0.6) << quiet;
    EXPECT_DOUBLE_EQ(sm().getSeDefaultVolPer("SE_coin"), 0.8);
    EXPECT_DOUBLE_EQ(sm().getBgmDefaultVolPer("BGM_title"), 1.0);
    EXPECT_EQ(sm().bgm("BGM_main")->loopsTotal(), 30000);

    LogCapture logs;
    main->soundMaster->playSE("SE_button");  // the buttons' default: deliberately unknown
    main->soundMaster->playBGM("BGM_stop");
    main->soundMaster->playSE(std::string("SE_niwatori_") + std::to_string(2));
    EXPECT_EQ(sound->playedNames(), std::vector<std::string>{"SE_niwatori_2"});
    EXPECT_TRUE(logs.lines().empty());

    // Through the facade: a duplicate keeps the first, a loud default is capped at 2.5.
    SoundDG::addSE("SE_coin", "SE_coin", 0, 1, 0.1);
    SoundDG::addSE("SE_extra", "SE_coin", 0, 1, 3.0);
    SoundDG::addSE("", "SE_coin");
    EXPECT_DOUBLE_EQ(sm().getSeDefaultVolPer("SE_coin"), 0.8);
    EXPECT_DOUBLE_EQ(sm().getSeDefaultVolPer("SE_extra"), 2.5);
    EXPECT_EQ(sm().seCount(), 54u);
}

TEST_F(SoundFixture, CategoryVolumeWritesCutToTwoDecimalsIn64BitArithmeticAndStayWithin0To1) {
    makeSound();
    struct Row {
        double written, stored;
    };
    // In doubles 0.29 * 100 is 28.999999999999996, so cutting it to a whole number gives 28 and
    // the stored value is 0.28; 0.57 and 0.58 lose a hundredth the same way. Values outside the
    // range are clamped, and NaN becomes 0.
    const std::vector<Row> rows = {{1.5, 1}, {-0.2, 0}, {0.29, 0.28}, {0.57, 0.56}, {0.58, 0.57}, {1, 1}, {0, 0},
                                   {0.555, 0.55}, {NAN, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.written);
        sm().setBgmVol(r.written);
        sm().setSeVol(r.written);
        EXPECT_DOUBLE_EQ(sm().bgmVol(), r.stored);
        EXPECT_DOUBLE_EQ(sm().seVol(), r.stored);
        EXPECT_DOUBLE_EQ(store->data.get("bgmVol").toNumber(), r.stored);
        EXPECT_DOUBLE_EQ(store->data.get("seVol").toNumber(), r.stored);
    }
    // Every other multiple of 0.01 is kept as written.
    const std::set<int> cut = {29, 57, 58};
    for (int i = 0; i <= 100; ++i) {
        if (cut.count(i)) continue;
        sm().setBgmVol(i / 100.0);
        EXPECT_DOUBLE_EQ(sm().bgmVol(), i / 100.0) << i;
    }
}

TEST_F(SoundFixture, ChannelVolumeIsDefaultTimesCategoryCutToThreeDecimals) {
    makeSound();
    struct Row {
        double category, effect, music;
    };
    // An effect's channel gets its default 0.8 times the category volume, so 0.8 * 0.28 = 0.224;
    // BGM_main has the default 1 and simply follows the category.
    const std::vector<Row> rows = {{1, 0.8, 1}, {0.5, 0.4, 0.5}, {0.28, 0.224, 0.28}};
    main->soundMaster->playBGM("BGM_main");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.category);
        sm().setSeVol(r.category);
        sm().setBgmVol(r.category);
        main->soundMaster->playSE("SE_coin");
        EXPECT_DOUBLE_EQ(channelVolume(sm().se("SE_coin")), r.effect);
        EXPECT_DOUBLE_EQ(channelVolume(sm().bgm("BGM_main")), r.music) << "a playing track follows at once";
    }
}

TEST_F(SoundFixture, FirstStartWritesAndFlushesTheVolumeKeysLaterWritesFlushAfter24QuietFrames) {
    makeSound();
    EXPECT_EQ(store->data.get("masterVolIni").toInt(), 1);
    EXPECT_DOUBLE_EQ(store->data.get("bgmVol").toNumber(), 1);
    EXPECT_DOUBLE_EQ(store->data.get("seVol").toNumber(), 1);
    EXPECT_EQ(store->flushes, 1);

    // A bar dragged for 10 frames, then left alone.
    for (int i = 0; i < 10; ++i) {
        sm().setBgmVol(0.5 + i / 100.0);
        runtime.step();
    }
    EXPECT_EQ(store->flushes, 1);
    // The loop's last step already counted as the first quiet frame, so 22 more make 23 and the
    // next one makes the 24 that trigger the flush.
    runtime.step(22);
    EXPECT_EQ(store->flushes, 1) << "23 frames after the last change";
    runtime.step();
    EXPECT_EQ(store->flushes, 2);
    EXPECT_FALSE(sm().savePending());
    runtime.step(48);
    EXPECT_EQ(store->flushes, 2);
}

TEST_F(SoundFixture, LaterStartsReadTheStoredVolumesAsTheyComeBackAndMendDamagedOnes) {
    store->data["masterVolIni"] = "1";
    store->data["bgmVol"] = "0.35";
    store->data["seVol"] = "abc";
    LogCapture logs;
    makeSound();
    // masterVolIni marks the volumes as already set up, so start-up makes no immediate flush, even
    // though the damaged seVol is replaced by 1 in memory.
    EXPECT_EQ(store->flushes, 0);
    EXPECT_DOUBLE_EQ(sm().bgmVol(), 0.35);
    EXPECT_DOUBLE_EQ(sm().seVol(), 1);
    EXPECT_GE(logs.find("seVol"), 0);
    EXPECT_DOUBLE_EQ(sm().getBgmCurrentVolPer("BGM_main"), 0.35) << "given to the tracks at start-up";
}

TEST_F(SoundFixture, SoundNgStartsBothCategoriesOffOnlyWhenItIsOne) {
    struct Row {
        const char* name;
        SaveValue stored;
        bool off;
    };
    const std::vector<Row> rows = {{"missing", SaveValue(), false}, {"0", SaveValue(0), false},
                                   {"1", SaveValue(1), true}, {"text 1 after a restart", SaveValue("1"), true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        store->data["soundNg"] = r.stored;
        makeSound();
        EXPECT_EQ(sm().bgm("BGM_main")->isVolumeOff(), r.off);
        EXPECT_EQ(sm().se("SE_coin")->isVolumeOff(), r.off);
    }
}

TEST_F(SoundFixture, TheSixthEffectEvictsTheLeastRecentlyPlayedEvenWhileItSounds) {
    makeSound();
    const std::vector<std::string> six = {"SE_coin", "SE_pon", "SE_poku", "SE_supo", "SE_stamp", "SE_gong"};
    for (std::size_t i = 0; i < 5; ++i) main->soundMaster->playSE(six[i]);
    wait(5);
    // Playing one again while it sounds restarts it and keeps the cache as it is.
    main->soundMaster->playSE("SE_coin");
    EXPECT_EQ(playsOf("SE_coin"), 2);
    EXPECT_EQ(sm().cachedSE().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(sounding(sm().se(six[i]))) << six[i];

    wait(5);
    main->soundMaster->playSE(six[5]);
    const auto cached = sm().cachedSE();
    // Playing SE_coin again made it more recent, which leaves SE_pon as the oldest and the one to
    // go. The names are compared as sets, so the cache's order is not tested.
    EXPECT_EQ(std::set<std::string>(cached.begin(), cached.end()),
              (std::set<std::string>{"SE_coin", "SE_poku", "SE_supo", "SE_stamp", "SE_gong"}));
    EXPECT_FALSE(sounding(sm().se("SE_pon"))) << "cut off";
    EXPECT_FALSE(sm().se("SE_pon")->isLoaded());
    EXPECT_TRUE(sounding(sm().se("SE_coin")));
}

TEST_F(SoundFixture, PlayBgmNeverRestartsTheCurrentTrackAndUnknownNamesLeaveItPlaying) {
    makeSound();
    main->soundMaster->playBGM("BGM_title");
    wait(1000);
    main->soundMaster->playBGM("BGM_title");
    main->soundMaster->playBGM("BGM_nothing");
    EXPECT_EQ(playsOf("BGM_title"), 1);
    EXPECT_EQ(sm().currentBGM(), "BGM_title");
    EXPECT_TRUE(sounding(sm().bgm("BGM_title")));

    main->soundMaster->playBGM("BGM_main");
    EXPECT_FALSE(sounding(sm().bgm("BGM_title")));
    EXPECT_EQ(sm().currentBGM(), "BGM_main");

    // A stopped current track is still current: asking for it again does nothing either.
    sm().bgm("BGM_main")->_stop();
    main->soundMaster->playBGM("BGM_main");
    EXPECT_EQ(playsOf("BGM_main"), 1);

    // No channel from the platform: no current track; the next request tries again.
    main->soundMaster->stopBGM();
    // With a limit of 0 the platform refuses the channel. If BGM_ED became current all the same,
    // the second request for it would be ignored as a repeat and the track would never start.
    sound->setChannelLimit(0);
    main->soundMaster->playBGM("BGM_ED");
    EXPECT_EQ(sm().currentBGM(), "");
    sound->setChannelLimit(32);
    main->soundMaster->playBGM("BGM_ED");
    EXPECT_EQ(sm().currentBGM(), "BGM_ED");
}

TEST_F(SoundFixture, RequestsWhileSuspendedAreRefusedButVolumesAreStoredAndReachThePausedSounds) {
    makeSound();
    main->soundMaster->playBGM("BGM_main");
    main->chudanFlg = 1;
    main->soundMaster->chudanBGM(true);
    main->soundMaster->chudanSEAll(true);
    main->soundMaster->playSE("SE_coin");
    main->soundMaster->playBGM("BGM_title");
    main->soundMaster->volOffBGM();
    main->soundMaster->stopBGM();
    main->soundMaster->setBgmVol(0.4);
    // The refused playSE and playBGM leave no trace in the play list, and stopBGM and volOffBGM
    // change nothing on the track either; setBgmVol is the one request that takes effect.
    EXPECT_EQ(sound->playedNames(), std::vector<std::string>{"BGM_main"});
    EXPECT_EQ(sm().currentBGM(), "BGM_main");
    EXPECT_FALSE(sm().bgm("BGM_main")->isVolumeOff());
    EXPECT_DOUBLE_EQ(store->data.get("bgmVol").toNumber(), 0.4);

    main->chudanFlg = 0;
    main->soundMaster->rePlayBGM(true);
    EXPECT_DOUBLE_EQ(channelVolume(sm().bgm("BGM_main")), 0.4);
}

TEST_F(SoundFixture, PauseKeepsTheWholeMillisecondAndResumesThereOnlyWhenBothFlagsAreClear) {
    makeSound();
    main->soundMaster->playBGM("BGM_main");
    main->soundMaster->playSE("SE_fanfare");
    // The fraction of 100.7 ms is dropped, so the position kept, and later the start of the
    // resumed play, is 100.
    wait(100.7);
    sm().chudanBGM(true);
    sm().chudanSEAll(true);
    MySound* track = sm().bgm("BGM_main");
    EXPECT_TRUE(track->isChudan());
    // Pausing unloads the sound, so the position has to be kept by the track itself to resume from
    // it.
    EXPECT_FALSE(track->isLoaded());
    EXPECT_EQ(track->chudanPosition(), 100);
    EXPECT_TRUE(sm().cachedSE().empty());

    // The game pause flag still set: effects stay paused; the track waits for its own game flag.
    sm().chudanSEAll(false);
    // The effects now hold two pause flags, one per argument value; clearing the true one leaves
    // the other, and they resume when rePlaySEAll(false) clears that too.
    sm().rePlaySEAll(true);
    EXPECT_TRUE(sm().se("SE_fanfare")->isChudan());
    sm().rePlaySEAll(false);
    EXPECT_FALSE(sm().se("SE_fanfare")->isChudan());
    EXPECT_TRUE(sm().cachedSE().empty()) << "resumed effects stay outside the cache";

    sm().rePlayBGM(true);
    EXPECT_TRUE(track->isPlay());
    ASSERT_FALSE(sound->plays().empty());
    EXPECT_DOUBLE_EQ(sound->plays().back().startMs, 100);
    EXPECT_EQ(sound->plays().back().name, "BGM_main");
}

TEST_F(SoundFixture, MuteSilencesChannelsThroughVolumeChangesAndUnmuteGivesTheLastComputedVolume) {
    makeSound();
    main->soundMaster->playBGM("BGM_main");
    MySound* track = sm().bgm("BGM_main");
    sm().mute(false);
    sm().mute(true);
    EXPECT_DOUBLE_EQ(channelVolume(track), 0);
    sm().setBgmVol(0.6);
    EXPECT_DOUBLE_EQ(channelVolume(track), 0);
    sm().unMute(true);  // the game flag is still set, every sound is unmuted all the same
    EXPECT_TRUE(sm().isMuted());
    EXPECT_DOUBLE_EQ(channelVolume(track), 1) << "the volume last computed before the mute";
    // The 0.6 written during the mute did not reach the channel on unmuting; writing the same
    // value again makes the track compute its volume anew.
    sm().setBgmVol(0.6);
    EXPECT_DOUBLE_EQ(channelVolume(track), 0.6);
}

TEST_F(SoundFixture, SwitchedOffSoundsPlaySilentlyAndGetTheirVolumeBackWithoutARestart) {
    makeSound();
    main->soundMaster->playBGM("BGM_main");
    main->soundMaster->volOffBGM();
    main->soundMaster->volOffSE();
    MySound* track = sm().bgm("BGM_main");
    EXPECT_DOUBLE_EQ(channelVolume(track), 0);
    main->soundMaster->playSE("SE_coin");
    // Switched off means volume 0 on a running channel: the effect still starts, sounds and enters
    // the cache, so switching on needs only a volume change.
    EXPECT_TRUE(sounding(sm().se("SE_coin")));
    EXPECT_DOUBLE_EQ(channelVolume(sm().se("SE_coin")), 0);
    EXPECT_EQ(sm().cachedSE().size(), 1u);
    main->soundMaster->volOnBGM();
    EXPECT_DOUBLE_EQ(channelVolume(track), 1);
    EXPECT_EQ(playsOf("BGM_main"), 1);
}

TEST_F(SoundFixture, SceneChangeReleaseKeepsPlayingSoundsAndDropsIdleOnesFromTheCache) {
    makeSound();
    main->soundMaster->playBGM("BGM_main");
    main->soundMaster->playSE("SE_coin");  // at most 400 ms long
    // 500 ms is past the end of SE_coin, while SE_gong starts right before the release and is
    // still sounding when it runs.
    wait(500);
    main->soundMaster->playSE("SE_gong");
    EXPECT_TRUE(sm().se("SE_coin")->isLoaded()) << "an effect that ended stays loaded and cached";
    EXPECT_EQ(sm().cachedSE().size(), 2u);
    sm().no_play_del_all();
    EXPECT_TRUE(sounding(sm().bgm("BGM_main")));
    EXPECT_EQ(sm().cachedSE(), std::vector<std::string>{"SE_gong"});
    EXPECT_FALSE(sm().se("SE_coin")->isLoaded());
}

TEST_F(SoundFixture, MusicRepeatsAtEachEndOfPlayAndEffectsPlayOnce) {
    makeSound();
    main->soundMaster->playBGM("BGM_main");
    const double len = sound->lengthMs("BGM_main");
    // Plays start at 0, len and 2 * len, and the wait ends 50 ms into the third: three plays, but
    // two ends counted by loopCount().
    wait(len * 2 + 50);
    EXPECT_EQ(playsOf("BGM_main"), 3);
    EXPECT_EQ(sm().bgm("BGM_main")->loopCount(), 2);
    for (const auto& p : sound->plays()) EXPECT_DOUBLE_EQ(p.startMs, 0);
    main->soundMaster->playSE("SE_coin");
    wait(1000);
    EXPECT_EQ(playsOf("SE_coin"), 1);
    EXPECT_FALSE(sm().se("SE_coin")->isPlay());
}

TEST_F(SoundFixture, PlayCountIsReachedEvenWhenASoundIsStartedAgainWithoutAStop) {
    makeSound();
    SoundDG::addSE("SE_twice", "SE_coin", 0, 2);
    MySound* s = sm().se("SE_twice");
    ASSERT_TRUE(s);
    s->_play();
    wait(1000);
    EXPECT_EQ(s->loopCount(), 2);
    EXPECT_FALSE(s->isPlay());
    // Started again without a stop, the count goes on: the next end is past the play count and ends it.
    s->_play();
    wait(1000);
    EXPECT_FALSE(s->isPlay());
    // Two plays from the first start plus one from the second; a count reset by _play() would have
    // given four.
    EXPECT_EQ(playsOf("SE_coin"), 3);
}

TEST_F(SoundFixture, FadeInRisesATenthPerStepFadesUnder100MsAreNoneAndSwitchedOffStartsWithoutFade) {
    makeSound();
    sm().playFadeBGM("BGM_main", 1000);
    MySound* track = sm().bgm("BGM_main");
    std::vector<double> seen{channelVolume(track)};
    // 40 frames at 24 a second are about 1.7 s, enough for the whole fade of 1000 ms. A fade step
    // of 100 ms spans more than one frame, so only changed volumes are recorded: the starting 0
    // and ten rises make 11 values.
    for (int i = 0; i < 40; ++i) {
        runtime.step();
        const double v = channelVolume(track);
        if (std::fabs(v - seen.back()) > 1e-12) seen.push_back(v);
    }
    ASSERT_EQ(seen.size(), 11u);
    for (int i = 0; i <= 10; ++i) EXPECT_NEAR(seen[i], i / 10.0, 1e-9);
    EXPECT_FALSE(track->isFade());

    sm().stopBGM();
    sm().playFadeBGM("BGM_title", 99);
    EXPECT_DOUBLE_EQ(channelVolume(sm().bgm("BGM_title")), 1);
    EXPECT_FALSE(sm().bgm("BGM_title")->isFade());

    sm().stopBGM();
    // With music switched off the fade is dropped, so switching it on again gives the full volume
    // at once instead of a value partway up.
    sm().volOffBGM();
    sm().playFadeBGM("BGM_ED", 1000);
    EXPECT_FALSE(sm().bgm("BGM_ED")->isFade());
    sm().volOnBGM();
    EXPECT_DOUBLE_EQ(channelVolume(sm().bgm("BGM_ED")), 1);
}

TEST_F(SoundFixture, FadeOutStopsOnItsLastStepAndClearsTheCurrentTrack) {
    makeSound();
    sm().playBGM("BGM_main");
    wait(200);
    sm().stopFadeBGM(500);
    EXPECT_EQ(sm().currentBGM(), "BGM_main") << "current until the fade ends";
    runtime.step(24);
    EXPECT_EQ(sm().currentBGM(), "");
    EXPECT_FALSE(sm().bgm("BGM_main")->isPlay());
}

TEST_F(SoundFixture, ReadingMasterVolumeEvensTheCategoriesToTheirCutMean) {
    makeSound();
    sm().setBgmVol(0.5);
    sm().setSeVol(0.25);
    // 30 frames let the flush for the two writes above go through, so the pending save seen at the
    // end comes from masterVol() itself.
    runtime.step(30);
    // The mean of 0.5 and 0.25 is 0.375, cut to 0.37. Reading it writes that value back to the
    // categories, so seVol() must be read afterwards to show the effect.
    EXPECT_DOUBLE_EQ(sm().masterVol(), 0.37);
    EXPECT_DOUBLE_EQ(sm().seVol(), 0.37);
    EXPECT_TRUE(sm().savePending());
}

TEST_F(SoundFixture, EnvelopeStepsFollowTheKeyStepsTimesTheCategoryVolume) {
    makeSound();
    sm().setBgmVol(0.5);
    MySound* track = sm().bgm("BGM_main");
    track->_start_vol(0);  // loads the sound: its length is known from here
    const int last = track->soundLen();
    EXPECT_EQ(last, static_cast<int>(sound->lengthMs("BGM_main") / 100));
    track->_insert_vol(50, 1.0);  // below 100 ms: step 1
    track->_end_vol(-3);          // negative: 0
    EXPECT_TRUE(track->isName());
    EXPECT_TRUE(track->isLoop());
    sm().playBGM("BGM_main");
    EXPECT_DOUBLE_EQ(channelVolume(track), 0);
    std::vector<double> seen;
    for (int i = 0; i < 6; ++i) {
        runtime.step();
        seen.push_back(channelVolume(track));
    }
    // 24 frames a second: steps 1, 1, 2, 2, 3 ... of the play.
    EXPECT_DOUBLE_EQ(seen[1], 0.5);
    const double perStep = 1.0 / (last - 1);
    // Six frames are 250 ms, which is step 3. The volume falls evenly from 1 at step 1 to 0 at
    // step last, so step 3 is two falls below 1, halved by the category volume 0.5.
    EXPECT_NEAR(seen.back(), (1.0 - perStep * 2) * 0.5, 1e-9);
}

}  // namespace
}  // namespace mofu::test
