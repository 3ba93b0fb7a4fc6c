#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Scene/PopSlots.h"

namespace rt {
class DisplayObject;
}

namespace mofu {
class MainScene;
class Pro;
}

namespace mofu::test {

class DialoguePlayer;
class GameHarness;

// How the steady player plays.
struct PlayStrategy {
    std::uint64_t seed = 1;
    double tapsPerSecond = 4;     // summon and fever taps while playing
    double sessionMinutes = 20;   // play between two breaks
    double awayHours = 2;         // each break, with the window in the background
    bool claims = true;           // missions and goal chains as soon as due
    double maxPlayHours = 60;     // gives up after this much play
};

// What one town cost and what it left.
struct TownReport {
    int town = 0;
    bool endless = false;
    double hours = 0;  // play only, never the breaks
    int slowestArea = 0;
    double slowestAreaMinutes = 0;
    double money = 0;
    int diamonds = 0;
    // The town's last boss: minutes from the first strike to its fall, the group's mean damage per heal
    // period over the heal, the heals that landed and the frames it stood.
    double lastBossMinutes = 0;
    double lastBossDamagePerHeal = 0;
    int lastBossHeals = 0, lastBossFrames = 0;
};

// What one area cost. A heal area is every fifth; a boss area every boss interval (the town's last area too).
enum class AreaKind { ordinary, heal, boss, lastBoss };

struct AreaReport {
    int town = 0, area = 0;
    bool endless = false;
    AreaKind kind = AreaKind::ordinary;
    double minutes = 0;       // from the area's start to the next area
    double fightMinutes = 0;  // from the chickens' first strike on its group to the group's fall
    int fightFrames = 0;      // frames the struck group stood; 1 is a one-frame kill
    int heals = 0;            // heals that raised the group's HP
    double damagePerHeal = 0; // heal areas only
    // Seconds from the chick squad's last return (its skill ready again) to the area's end; negative
    // when the squad had not returned in it or before.
    double sinceSquadS = -1;
    // An area the chick squad ended: it fell within this long of the squad's return.
    static constexpr double SQUAD_WINDOW_S = 20;
    bool squadEnded() const { return sinceSquadS >= 0 && sinceSquadS <= SQUAD_WINDOW_S; }
};

// The middle value (the mean of the two middle ones for an even count); 0 for none.
double medianOf(std::vector<double> values);

// The runtime's and the game's live counters at one moment.
struct SoakSample {
    double playHours = 0;
    int town = 0;
    bool endless = false;
    std::size_t displayObjects = 0, timers = 0, enterFrame = 0, clicks = 0;
    std::size_t logLines = 0;  // console lines since the last sample
    std::size_t records = 0;   // the recording fakes' entries since the last sample
    double rssMb = 0;
};

// Plays the real game from its title as a steady player does: dialogues read to their end, summon taps at
// a human rate through the hit test, popups answered by their buttons, the chests and the rich man tapped,
// ready skills used, eggs hatched and the cheapest level-up or rank-up bought, badges bought, rewards
// claimed, and breaks between sessions so that the idle earnings count.
class HeadlessPlayer {
public:
    HeadlessPlayer(GameHarness& harness, PlayStrategy strategy);
    ~HeadlessPlayer();

    // Plays until `done` holds (checked every frame), the play limit passes or the game stalls.
    // False when `done` never held.
    bool playUntil(const std::function<bool(const Pro&)>& done);

    const std::vector<TownReport>& towns() const { return towns_; }
    const std::vector<SoakSample>& soak() const { return soak_; }
    const std::vector<AreaReport>& areas() const { return areas_; }
    double playHours() const { return playMs_ / 3600000.0; }
    // Popups no reachable button closed, which the player shut by their flag.
    int forcedCloses() const { return forcedCloses_; }
    // The chick squad's returns in the story, and how many of them an area fell within 20 s of: each of
    // those ends at least one area, so their count over the story's areas bounds the squad's share.
    int squadReturns() const { return squadReturns_; }
    int squadReturnsThatEndedAnArea() const { return squadReturnsThatEnded_; }
    int summonTaps() const { return summonTaps_; }
    std::string where() const;

    static std::string townCsv(const std::vector<TownReport>& towns);
    static std::string soakCsv(const std::vector<SoakSample>& samples);
    static std::string areaCsv(const std::vector<AreaReport>& areas);
    static double rssMb();
    // A memory-backed folder for the harness's files (GameHarness::Options::tempParent) where the system has
    // one, else empty: every purchase commits the save, and waiting on a disk would time the disk, not the game.
    static std::filesystem::path memoryFolder();

private:
    MainScene* scene();
    void playFrame(MainScene& s);
    // Answers the open popups (only those of `only` when it names any); true while any stays open.
    bool answerPopups(MainScene& s, std::span<const PopField> only = {});
    bool tapPickups(MainScene& s);
    void useSkills(MainScene& s);
    void shop();
    void buyBadges();
    void claim();
    void track();
    void watchHeals();
    double squadSecondsAway();
    void sample();
    bool tapObject(const std::shared_ptr<rt::DisplayObject>& o);
    Pro& pro();

    GameHarness& h_;
    PlayStrategy strategy_;
    std::unique_ptr<DialoguePlayer> dialogue_;
    MainScene* dialogueScene_ = nullptr;
    std::vector<TownReport> towns_;
    std::vector<SoakSample> soak_;
    std::vector<AreaReport> areas_;
    double playMs_ = 0, sessionMs_ = 0, nextSampleMs_ = 0;
    double townStartMs_ = 0, areaStartMs_ = 0, pickupAtMs_ = -1e9;
    int town_ = 0, area_ = 0, ed_ = 0;
    TownReport current_;
    std::uint64_t frame_ = 0;
    int popupFrames_ = 0;
    // The current area's group: its HP last frame, the damage dealt, the frames it stood once struck, its
    // first strike and fall, and the heals seen.
    double groupHp_ = 0, damage_ = 0;
    std::uint64_t groupFrames_ = 0;
    double firstStrikeMs_ = -1, fallMs_ = -1;
    // When the chick squad was last back, on the play clock; a return during a break lies that break's
    // remaining time before the session that follows it.
    std::optional<double> squadReturnMs_, squadBackWhileAwayMs_;
    int heals_ = 0;
    bool squadReady_ = false, squadReturnEnded_ = false;
    int squadReturns_ = 0, squadReturnsThatEnded_ = 0;
    int forcedCloses_ = 0, summonTaps_ = 0;
};

}  // namespace mofu::test
