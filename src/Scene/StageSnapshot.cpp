/*
 * Turns a packaged save backup into JSON text ready to be imported as the save. The raw text is
 * read first, then parsed, given new values for the keys that depend on the moment or the place,
 * and serialised again. Each step reports failure as an empty string, so the result of a failed
 * read can go straight into freshen, which fails in the same way.
 */
#include "Scene/StageSnapshot.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "kilnkit/core/Log.h"
#include "platform/Files.h"
#include "state/DateText.h"

namespace mofu {
namespace {
constexpr const char* kLogName = "StageSnapshot";
constexpr int kSkillSlots = 6;
constexpr int kKanemochiReady = 300;
}  // namespace

std::string StageSnapshot::fileName(int stageNo) {
    return stageNo == ENDING ? "edKakunin.json" : "stage" + std::to_string(stageNo) + ".json";
}

std::string StageSnapshot::read(const plat::Files& files, int stageNo) {
    const auto path = std::filesystem::path(files.installFolder()) / FOLDER / fileName(stageNo);
    auto text = files.readAll(path.string());
    if (!text) {
        Log::logWarning(kLogName, "read() @ スナップショットがありません: " + path.string());
        return {};
    }
    return *text;
}

std::string StageSnapshot::freshen(const std::string& json, int stageNo, double nowMs) {
    using Json = nlohmann::ordered_json;
    // Parsed with exceptions off: broken text, including the empty text of a failed read, gives a
    // discarded value instead of a throw.
    Json j = Json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::logWarning(kLogName, "freshen() @ スナップショットが JSON のオブジェクトではありません: " + fileName(stageNo));
        return {};
    }
    const bool town = stageNo != ENDING;
    // In the order of the overwrite table; the ending check keeps its skills and its place.
    j["chudanTimeMoney"] = nowMs;
    j["chudanTimeOther"] = nowMs;
    if (town) {
        // Both arrays are replaced whole by six zeros, whatever length the snapshot held.
        j["skillInterval"] = Json(std::vector<int>(kSkillSlots, 0));
        j["skillIntervalStat"] = Json(std::vector<int>(kSkillSlots, 0));
    }
    j["dailyAt"] = DateText::format(nowMs);
    j["kanemochiInterval"] = kKanemochiReady;
    j["takaraInterval"] = 0;
    j["subTakaraInterval"] = 0;
    j["houchiMoney"] = 0;
    if (town) {
        j["selectAreaKey"] = 1;
        j["selectFieldKey"] = stageNo;
    }
    return j.dump();
}

}  // namespace mofu
