#pragma once

#include <string>

namespace plat {
class Files;
}

namespace mofu {

// The developer panel's stored saves: one JSON backup of the whole save map for the start of each of the
// towns 2 to 10 and one for the ending check, packaged under textfile/debug/. Before one is imported a
// few keys are overwritten so the loaded game starts fresh where it is put: no time away, chests and the
// rich man ready soon, every skill ready (towns), today's date kept.
class StageSnapshot {
public:
    static constexpr const char* FOLDER = "textfile/debug";
    static constexpr int FIRST_TOWN = 2;
    static constexpr int LAST_TOWN = 10;
    // The ending check's snapshot in place of a town.
    static constexpr int ENDING = 0;

    // "stage<n>.json", or "edKakunin.json" for ENDING.
    static std::string fileName(int stageNo);
    // The stored text of a snapshot; "" with a warning when it is missing.
    static std::string read(const plat::Files& files, int stageNo);
    // The snapshot with the overwrites of its kind for the moment `nowMs`; "" with a warning when the text
    // is not a JSON object.
    static std::string freshen(const std::string& json, int stageNo, double nowMs);
};

}  // namespace mofu
