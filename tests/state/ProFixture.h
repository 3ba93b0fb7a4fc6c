#pragma once

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "MemorySaveStore.h"
#include "state/Pro.h"

namespace mofu::test {

// 2025-05-21 12:00:00 in the fixture's time zone (UTC), in ms.
inline constexpr double FIXTURE_NOW = 1747828800000.0;

// A game state on an in-memory store with a virtual wall clock, the shipped data files and recorders for
// the sound and analytics hooks.
struct ProFixture {
    std::shared_ptr<MemorySaveStore> store = std::make_shared<MemorySaveStore>();
    std::shared_ptr<double> clock = std::make_shared<double>(FIXTURE_NOW);
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::vector<std::string>> sounds = std::make_shared<std::vector<std::string>>();
    bool developer = false;
    std::string folder = MOFU_SOURCE_DIR;

    ProFixture() {
        setenv("TZ", "UTC", 1);
        tzset();
    }

    ProEnv env() {
        ProEnv e;
        e.store = store;
        auto c = clock;
        e.nowMs = [c] { return *c; };
        e.installFolder = folder;
        e.developerBuild = developer;
        auto ev = events;
        e.sendEvent = [ev](const std::string& name, int number, unsigned digits) {
            std::string n = std::to_string(number);
            while (n.size() < digits) n = "0" + n;
            ev->push_back(name + "-" + n);
        };
        auto s = sounds;
        e.bgmVolume = [s](bool on) { s->push_back(on ? "bgm on" : "bgm off"); };
        e.seVolume = [s](bool on) { s->push_back(on ? "se on" : "se off"); };
        return e;
    }

    std::unique_ptr<Pro> make() { return std::make_unique<Pro>(env()); }
    void advance(double ms) { *clock += ms; }
};

}  // namespace mofu::test
