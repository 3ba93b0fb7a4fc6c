// Plays the real game from a new game to the ending and into endless mode as a steady player does, and
// reports per town, the soak counters and the speed against real time.
//
//   headless_player [--seed N] [--taps PER_S] [--session-min M] [--away-h H] [--no-claims]
//                   [--max-hours H] [--endless-towns N] [--csv FILE] [--soak FILE]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "state/Pro.h"
#include "support/GameHarness.h"
#include "support/HeadlessPlayer.h"

using namespace mofu;
using namespace mofu::test;

int main(int argc, char** argv) {
    PlayStrategy strategy;
    strategy.maxPlayHours = 80;
    int endlessTowns = 2;
    std::string csv = "headless_player.csv", soak = "headless_player_soak.csv";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--seed") strategy.seed = std::strtoull(next(), nullptr, 10);
        else if (a == "--taps") strategy.tapsPerSecond = std::atof(next());
        else if (a == "--session-min") strategy.sessionMinutes = std::atof(next());
        else if (a == "--away-h") strategy.awayHours = std::atof(next());
        else if (a == "--no-claims") strategy.claims = false;
        else if (a == "--max-hours") strategy.maxPlayHours = std::atof(next());
        else if (a == "--endless-towns") endlessTowns = std::atoi(next());
        else if (a == "--csv") csv = next();
        else if (a == "--soak") soak = next();
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }

    const auto start = std::chrono::steady_clock::now();
    GameHarness::Options options;
    options.tempParent = HeadlessPlayer::memoryFolder();
    GameHarness h(options);
    h.settle();
    HeadlessPlayer player(h, strategy);
    const bool ended = player.playUntil([](const Pro& p) { return p.ed != 0; });
    const double firstRunHours = player.playHours();
    const double firstRunS = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bool endless = false;
    if (ended) {
        const std::size_t before = player.towns().size();
        endless = player.playUntil([&](const Pro&) { return player.towns().size() >= before + endlessTowns + 1; });
    }
    const double realS = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::ofstream(csv) << HeadlessPlayer::townCsv(player.towns());
    std::ofstream(soak) << HeadlessPlayer::soakCsv(player.soak());

    std::printf("%-6s %-8s %7s %12s %12s %9s\n", "town", "kind", "hours", "slowest", "money", "diamonds");
    double slowest = 0;
    std::string slowestAt;
    for (const auto& t : player.towns()) {
        std::printf("%-6d %-8s %7.2f %5d %5.1fm %12.4g %9d\n", t.town, t.endless ? "endless" : "story", t.hours,
                    t.slowestArea, t.slowestAreaMinutes, t.money, t.diamonds);
        if (!t.endless && t.slowestAreaMinutes > slowest)
            slowest = t.slowestAreaMinutes, slowestAt = std::to_string(t.town) + "-" + std::to_string(t.slowestArea);
    }
    double peakRss = 0;
    for (const auto& s : player.soak()) peakRss = std::max(peakRss, s.rssMb);
    // Soak: the highest counters of each visit; a second visit of a town must not need more than its first.
    struct Peak {
        std::size_t objects = 0, timers = 0, enterFrame = 0, clicks = 0;
        double rss = 0;
    };
    std::map<std::pair<bool, int>, Peak> peaks;
    for (const auto& s : player.soak()) {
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
        if (!key.first) continue;
        if (auto first = peaks.find({false, key.second}); first != peaks.end()) {
            const Peak& f = first->second;
            if (p.objects > f.objects * 11 / 10 || p.timers > f.timers + 2 || p.enterFrame > f.enterFrame + 2 ||
                p.clicks > f.clicks + 2)
                ++grown;
        }
    }
    std::printf("counters grown on a second visit: %d\n\n", grown);
    std::printf("ending %s after %.2f h of play; endless %s; now at %s\n", ended ? "reached" : "NOT reached",
                firstRunHours, endless ? "played" : "not finished", player.where().c_str());
    std::printf("slowest story area %s: %.1f min\n", slowestAt.c_str(), slowest);
    std::printf("speed of the first run: %.0fx real time (%.2f h of play in %.1f s, from the start to the ending)\n",
                firstRunHours * 3600 / firstRunS, firstRunHours, firstRunS);
    std::printf("speed: %.0fx real time (%.2f h of play in %.1f s, with endless); summon taps %d; forced closes %d\n",
                player.playHours() * 3600 / realS, player.playHours(), realS, player.summonTaps(), player.forcedCloses());
    std::printf("peak RSS %.1f MB; towns in %s, soak in %s\n", peakRss, csv.c_str(), soak.c_str());
    return ended ? 0 : 1;
}
