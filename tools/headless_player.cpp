// Plays the real game from a new game to the ending and into endless mode as a steady player does, and
// reports per town, the soak counters and the speed against real time.
//
//   headless_player [--seed N] [--taps PER_S] [--session-min M] [--away-h H] [--no-claims]
//                   [--max-hours H] [--endless-towns N] [--csv FILE] [--soak FILE] [--areas FILE] [--data DIR]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "state/Pro.h"
#include "support/GameHarness.h"
#include "support/HeadlessPlayer.h"

using namespace mofu;
using namespace mofu::test;

namespace {

// Per story town, the kinds of area side by side: the medians of ordinary and heal areas, the quickest boss
// area, and the share of areas that fell just after the chick squad's return.
void printAreaKinds(const HeadlessPlayer& player) {
    const auto& areas = player.areas();
    std::printf("\n%-6s %9s %9s %9s %9s %7s\n", "town", "ordinary", "heal", "boss min", "boss med", "squad");
    // Ordered by town number, which gives the table its order. The lists point into the player's
    // own reports, so the player must not play on while they are in use.
    std::map<int, std::vector<const AreaReport*>> byTown;
    for (const auto& a : areas)
        if (!a.endless) byTown[a.town].push_back(&a);
    // Totals over all story towns, for the summary lines under the table.
    int ended = 0, all = 0;
    for (const auto& [town, list] : byTown) {
        std::vector<double> ordinary, heal, boss;
        int squad = 0;
        for (const AreaReport* a : list) {
            (a->kind == AreaKind::ordinary ? ordinary : a->kind == AreaKind::heal ? heal : boss).push_back(a->minutes);
            squad += a->squadEnded();
        }
        // A town enters the map only together with its first area, so the list is never empty and
        // the percentage below never divides by zero: 3 squad areas of 12 print as 25%.
        ended += squad, all += static_cast<int>(list.size());
        // A town without boss areas prints 0 as its quickest, because min_element on an empty list
        // returns the end, which must not be read.
        std::printf("%-6d %8.2fm %8.2fm %8.2fm %8.2fm %6.0f%%\n", town, medianOf(ordinary), medianOf(heal),
                    boss.empty() ? 0 : *std::min_element(boss.begin(), boss.end()), medianOf(boss),
                    100.0 * squad / static_cast<double>(list.size()));
    }
    // Counts areas, while the next line counts returns. One return may bring down several areas,
    // so the two figures can differ although both are shares of the same number of areas.
    std::printf("story areas that fell within %.0f s of the chick squad's return: %d of %d (%.0f%%)\n",
                AreaReport::SQUAD_WINDOW_S, ended, all, all ? 100.0 * ended / all : 0);
    // Each return that ends an area ends at least one: the share cannot fall below this while the squad
    // is sent at once and ends what it reaches.
    std::printf("chick squad returns in the story: %d, %d of them with an area fallen within %.0f s (%.0f%% of the areas)\n",
                player.squadReturns(), player.squadReturnsThatEndedAnArea(), AreaReport::SQUAD_WINDOW_S,
                all ? 100.0 * player.squadReturnsThatEndedAnArea() / all : 0);
}

}  // namespace

int main(int argc, char** argv) {
    PlayStrategy strategy;
    // Set before the options are read, so that --max-hours replaces it only when given. The help
    // text repeats this 80 and the other defaults by hand; change them together.
    strategy.maxPlayHours = 80;
    int endlessTowns = 2;
    std::string csv = "headless_player.csv", soak = "headless_player_soak.csv", areas = "headless_player_areas.csv";
    GameHarness::Options options;
    using plat::CommandLine;
    // Zero is allowed for the hours away and the hours of play, but not for the taps a second or
    // the session's length, which use the check below.
    const auto atLeast0 = CommandLine::realNumber(0);
    const auto above0 = CommandLine::realNumber(0, true);
    CommandLine line(
        "headless_player", "Plays a new game to the ending and into endless mode as a steady player does.",
        {{"--seed", "N", "seed of the player's choices", CommandLine::wholeNumber(0)},
         {"--taps", "PER_S", "summon taps a second", above0},
         {"--session-min", "M", "minutes of each session", above0},
         {"--away-h", "H", "hours in the background between sessions", atLeast0},
         {"--no-claims", "", "claim no missions or goals"},
         {"--max-hours", "H", "stop after H hours of play (default 80)", atLeast0},
         {"--endless-towns", "N", "towns to play after the ending (default 2)", CommandLine::wholeNumber(0, 1000)},
         {"--csv", "FILE", "the per-town figures (default headless_player.csv)"},
         {"--soak", "FILE", "the soak samples (default headless_player_soak.csv)"},
         {"--areas", "FILE", "the per-area figures (default headless_player_areas.csv)"},
         {"--data", "DIR", "play on the master data in DIR/textfile/"}});
    if (const auto status = line.parseOrExit(argc, argv)) return *status;
    // Each option that was not given falls back to the value already in the strategy. The seed
    // passes through a signed number because the parser returns one.
    strategy.seed = std::uint64_t(line.whole("--seed").value_or(std::int64_t(strategy.seed)));
    strategy.tapsPerSecond = line.real("--taps").value_or(strategy.tapsPerSecond);
    strategy.sessionMinutes = line.real("--session-min").value_or(strategy.sessionMinutes);
    strategy.awayHours = line.real("--away-h").value_or(strategy.awayHours);
    strategy.maxPlayHours = line.real("--max-hours").value_or(strategy.maxPlayHours);
    if (line.has("--no-claims")) strategy.claims = false;
    endlessTowns = int(line.whole("--endless-towns").value_or(endlessTowns));
    csv = line.value("--csv").value_or(csv);
    soak = line.value("--soak").value_or(soak);
    areas = line.value("--areas").value_or(areas);
    if (auto data = line.value("--data")) {
        // With an error code, is_directory returns false instead of throwing when the folder
        // cannot be examined. The game is given DIR itself, not the textfile folder inside it.
        std::error_code ec;
        if (!std::filesystem::is_directory(std::filesystem::path(*data) / "textfile", ec))
            return line.refuse("--data", "a folder holding master data in textfile/");
        options.dataFolder = *data;
    }

    // Taken before the harness is built, so the speeds printed at the end include the game's
    // start-up.
    const auto start = std::chrono::steady_clock::now();
    options.tempParent = HeadlessPlayer::memoryFolder();
    GameHarness h(options);
    if (!h.settle()) {
        std::fprintf(stderr, "headless_player: the game did not start (is the master data whole?)\n");
        return 1;
    }
    HeadlessPlayer player(h, strategy);
    // False means that play stopped before the ending was reached; the reports below are still
    // written and only the exit status changes.
    const bool ended = player.playUntil([](const Pro& p) { return p.ed != 0; });
    // Both first-run figures are taken here, before endless mode adds to the play hours and the
    // clock.
    const double firstRunHours = player.playHours();
    const double firstRunS = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bool endless = false;
    if (ended && endlessTowns > 0) {
        // The target counts from the reports that exist at the ending: with 12 of them and the
        // default of 2 towns, play goes on until there are 15. The parser's limit of 0 to 1000
        // keeps the sum from going negative.
        const std::size_t before = player.towns().size();
        endless = player.playUntil([&](const Pro&) { return player.towns().size() >= before + endlessTowns + 1; });
    }
    const double realS = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Each file is overwritten if it exists, and closed at the end of its statement, before the
    // tables are printed.
    std::ofstream(csv) << HeadlessPlayer::townCsv(player.towns());
    std::ofstream(soak) << HeadlessPlayer::soakCsv(player.soak());
    std::ofstream(areas) << HeadlessPlayer::areaCsv(player.areas());

    std::printf("%-6s %-8s %7s %12s %12s %9s %31s\n", "town", "kind", "hours", "slowest", "money", "diamonds",
                "last boss: fight, heals, frames");
    double slowest = 0;
    std::string slowestAt;
    for (const auto& t : player.towns()) {
        std::printf("%-6d %-8s %7.2f %5d %5.1fm %12.4g %9d %5.2fm %4d %6d %6.2f/heal\n", t.town,
                    t.endless ? "endless" : "story", t.hours, t.slowestArea, t.slowestAreaMinutes, t.money, t.diamonds,
                    t.lastBossMinutes, t.lastBossHeals, t.lastBossFrames, t.lastBossDamagePerHeal);
        // Only story towns compete. On a tie the earlier one stays, and area 12 of town 3 is named
        // "3-12".
        if (!t.endless && t.slowestAreaMinutes > slowest)
            slowest = t.slowestAreaMinutes, slowestAt = std::to_string(t.town) + "-" + std::to_string(t.slowestArea);
    }
    printAreaKinds(player);
    // The highest of the soak samples, so a rise between two samples does not show.
    double peakRss = 0;
    for (const auto& s : player.soak()) peakRss = std::max(peakRss, s.rssMb);
    // Soak: the highest counters of each visit; a second visit of a town must not need more than its first.
    struct Peak {
        std::size_t objects = 0, timers = 0, enterFrame = 0, clicks = 0;
        double rss = 0;
    };
    // Keyed by endless or not, then by town. False sorts before true, so all story visits are
    // listed before the endless ones.
    std::map<std::pair<bool, int>, Peak> peaks;
    for (const auto& s : player.soak()) {
        // The first sample of a visit creates its entry with every counter at zero. Each maximum
        // is kept on its own, so one row may combine different moments.
        Peak& p = peaks[{s.endless, s.town}];
        p.objects = std::max(p.objects, s.displayObjects), p.timers = std::max(p.timers, s.timers);
        p.enterFrame = std::max(p.enterFrame, s.enterFrame), p.clicks = std::max(p.clicks, s.clicks);
        p.rss = std::max(p.rss, s.rssMb);
    }
    std::printf("\n%-6s %-8s %8s %7s %11s %7s %8s\n", "town", "visit", "objects", "timers", "enter-frame", "clicks", "RSS MB");
    int grown = 0;
    for (const auto& [key, p] : peaks) {
        std::printf("%-6d %-8s %8zu %7zu %11zu %7zu %8.1f\n", key.second, key.first ? "endless" : "story", p.objects,
                    p.timers, p.enterFrame, p.clicks, p.rss);
        // Story visits are the measure for the others and are only printed.
        if (!key.first) continue;
        // An endless town without story samples has nothing to be compared with and is not
        // counted.
        if (auto first = peaks.find({false, key.second}); first != peaks.end()) {
            const Peak& f = first->second;
            // Objects may grow by a tenth, rounded down: after 1005 the limit is 1105, and 1106
            // counts as grown. The other counters may rise by 2. Memory is shown but not judged,
            // and a town counts once however many of its counters grew.
            if (p.objects > f.objects * 11 / 10 || p.timers > f.timers + 2 || p.enterFrame > f.enterFrame + 2 ||
                p.clicks > f.clicks + 2)
                ++grown;
        }
    }
    std::printf("counters grown on a second visit: %d\n\n", grown);
    std::printf("ending %s after %.2f h of play; endless %s; now at %s\n", ended ? "reached" : "NOT reached",
                firstRunHours, endless ? "played" : "not finished", player.where().c_str());
    std::printf("slowest story area %s: %.1f min\n", slowestAt.c_str(), slowest);
    // Hours of play become seconds before the division: 40 hours played in 600 seconds give 240x.
    // If the ending was not reached, this describes the run as far as it got.
    std::printf("speed of the first run: %.0fx real time (%.2f h of play in %.1f s, from the start to the ending)\n",
                firstRunHours * 3600 / firstRunS, firstRunHours, firstRunS);
    std::printf("speed: %.0fx real time (%.2f h of play in %.1f s, with endless); summon taps %d; forced closes %d\n",
                player.playHours() * 3600 / realS, player.playHours(), realS, player.summonTaps(), player.forcedCloses());
    std::printf("peak RSS %.1f MB; towns in %s, areas in %s, soak in %s\n", peakRss, csv.c_str(), areas.c_str(),
                soak.c_str());
    // Only reaching the ending decides the status. Unfinished endless towns and grown counters are
    // printed but still exit with 0.
    return ended ? 0 : 1;
}
