/*
 * Writes the save store's map as JSON text and loads such text back into the store. Export stamps
 * version and date into the data, then serialises it; import parses, migrates, blanks the keys the
 * backup lacks, turns lists into integer vectors and only then replaces the store's data. Standard
 * exceptions from these steps are logged and reported as false or nullopt. The store, migration,
 * version and clock come from one shared context that callers can replace.
 */
#include "savedata/DataBackup.h"

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "kilnkit/core/Log.h"
#include "kilnkit/utility/Str.h"
#include "kilnkit/utility/TimeUtil.h"
#include "savedata/MySqlLite.h"
#include "kilnkit/core/ResetStatics.h"

namespace mofu {

namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kLogName = "DataBackup";
// A save map nests at most a list of lists in its object; anything far deeper is refused before the
// recursive steps (conversion, serialisation, destruction) see it.
constexpr int kMaxDepth = 16;

DataBackupContext& context() {
    static DataBackupContext c;
    return c;
}

BaseSharedObject* currentStore() {
    // A store callback that is set has the last word: if it answers null there is no fallback to
    // MySqlLite.
    if (auto& f = context().store) return f();
    return MySqlLite::getInstance().get();
}

Migration* contextMigration() {
    if (auto& f = context().migration) return f();
    return nullptr;
}

std::string appVersion() { return context().appVersion ? context().appVersion() : std::string(); }

std::string backupDate() {
    if (context().now) return Str::dateFormat(context().now());
    return Str::dateFormat(TimeUtil::now());
}

Json number(double d) {
    // JSON has no NaN or infinity, so these become null. Whole values below 2^53 are written as
    // integers: 5.0 gives 5, while 2.5 stays 2.5.
    if (!std::isfinite(d)) return nullptr;
    if (std::trunc(d) == d && std::fabs(d) < 9007199254740992.0) return static_cast<std::int64_t>(d);
    return d;
}

Json element(double d) { return number(d); }
Json element(std::int32_t i) { return i; }
Json element(std::uint32_t u) { return u; }
Json element(bool b) { return b; }
Json element(const std::optional<std::string>& s) { return s ? Json(*s) : Json(nullptr); }
// Declared ahead because lists nest: array calls element, which calls toJson, which calls array
// again.
Json toJson(const SaveValue& v);
Json element(const SaveValue& v) { return toJson(v); }

template <class C>
Json array(const C& c) {
    Json out = Json::array();
    for (std::size_t i = 0; i < c.size(); ++i) {
        const auto& e = c[i];
        // Elements that can themselves be indexed are written as nested arrays. Strings and
        // SaveValues are held back from that branch, so that they are converted as single values
        // by element.
        if constexpr (requires { e.size(); e[0]; } && !std::is_same_v<std::decay_t<decltype(e)>, std::string> &&
                      !std::is_same_v<std::decay_t<decltype(e)>, SaveValue>) {
            out.push_back(array(e));
        } else {
            out.push_back(element(e));
        }
    }
    return out;
}

Json toJson(const SaveValue& v) {
    switch (v.kind()) {
        case SaveKind::Undefined:
        case SaveKind::Null: return nullptr;
        case SaveKind::Number: return number(v.number());
        case SaveKind::Text: return v.text();
        case SaveKind::Boolean: return v.boolean();
        default: break;
    }
    return std::visit(
        [](const auto& x) -> Json {
            using T = std::decay_t<decltype(x)>;
            // Alternatives held through a smart pointer, known by their element_type, are the list
            // kinds; whatever else gets this far is written as null.
            if constexpr (requires { typename T::element_type; }) return array(*x);
            else return nullptr;
        },
        v.storage());
}

SaveValue fromJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return SaveValue::null();
        case Json::value_t::boolean: return j.get<bool>();
        // Integers come back as doubles, so magnitudes above 2^53 may be rounded.
        case Json::value_t::number_integer: return static_cast<double>(j.get<std::int64_t>());
        case Json::value_t::number_unsigned: return static_cast<double>(j.get<std::uint64_t>());
        case Json::value_t::number_float: return j.get<double>();
        case Json::value_t::string: return j.get<std::string>();
        case Json::value_t::array: {
            SaveList list;
            list.reserve(j.size());
            for (const auto& e : j) list.push_back(fromJson(e));
            return SaveValue::list(std::move(list));
        }
        default:
            // Objects are not save values; their text is kept so nothing is lost silently.
            Log::logWarning(kLogName, "importFromJson() @ an object value is kept as its JSON text");
            return j.dump();
    }
}

// The runtime's text of a list for the vector rule: elements joined by ",", null as "".
bool emptyText(const SaveList& list) {
    for (const auto& e : list) {
        if (!e.isUnset() && !(e.isText() && e.text().empty()) && !(e.isListLike() && e.toString().empty()))
            return false;
    }
    // Two elements already put a comma in the text. So [] and [""] count as empty, but ["",""]
    // reads "," and does not.
    return list.size() <= 1;
}

}  // namespace

// Replaces the whole context, so a callback left empty in `c` returns to its default rather than
// keeping the earlier one.
void DataBackup::setContext(DataBackupContext c) { context() = std::move(c); }
void DataBackup::resetContext() { context() = {}; }

std::string DataBackup::mapToJson(const SaveMap& map) {
    Json j = Json::object();
    for (const auto& [k, v] : map) {
        // An undefined entry is left out of the object, but a null one is written; inside a list
        // both become null, which keeps the positions of the others.
        if (v.isUndefined()) continue;
        j[k] = toJson(v);
    }
    return j.dump();
}

SaveMap DataBackup::jsonToMap(const std::string& text) {
    // The callback runs during parsing, so text that nests too deeply stops there, before a full
    // tree exists. Malformed text makes parse throw as well; callers must be ready for both.
    Json j = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxDepth) throw std::runtime_error("a backup nested deeper than " + std::to_string(kMaxDepth));
        return true;
    });
    if (!j.is_object()) throw std::runtime_error("a backup is a JSON object");
    SaveMap map;
    for (const auto& [k, v] : j.items()) map.set(k, fromJson(v));
    return map;
}

std::optional<std::string> DataBackup::exportToJson() {
    BaseSharedObject* store = currentStore();
    if (!store) {
        Log::logError(kLogName, "exportToJson() @ エクスポートエラー");
        Log::logError(kLogName, "no save store");
        return std::nullopt;
    }
    SaveMap& data = store->data;
    data["System.AppVer"] = appVersion();
    data["System.BackupVer"] = VERSION;
    data["System.BackupDate"] = backupDate();
    std::string text;
    // The JSON library throws when it has to write text that is not valid UTF-8.
    try {
        text = mapToJson(data);
    } catch (const std::exception& e) {
        Log::logError(kLogName, "exportToJson() @ エクスポートエラー");
        Log::logError(kLogName, e.what());
        return std::nullopt;
    }
    // The text is already made and keeps both stamps; only the live data has them set to null.
    // System.AppVer stays in it.
    data["System.BackupVer"] = nullptr;
    data["System.BackupDate"] = nullptr;
    return text;
}

// The store's data is replaced near the end, so a backup that fails to parse, migrate or convert
// leaves the old data in place.
bool DataBackup::importFromJson(const std::string& saveDataJson, bool flush) {
    try {
        BaseSharedObject* store = currentStore();
        if (!store) throw std::runtime_error("no save store");
        SaveMap map = jsonToMap(saveDataJson);
        Migration fallback;
        Migration* migration = contextMigration();
        (migration ? migration : &fallback)->migrate(map);

        // What the previous save held and the backup lacks must not come back at the next start.
        for (const auto& key : store->data.keys())
            if (!map.has(key)) map.set(key, nullptr);
        for (const auto& key : store->storedKeys())
            if (!map.has(key)) map.set(key, nullptr);

        // Stamped after the migration, which therefore still sees the versions the backup came
        // with.
        map["System.AppVer"] = appVersion();
        map["System.BackupVer"] = VERSION;
        // JSON arrays are parsed as general lists, whatever they were before export, so each
        // top-level one is rebuilt as an IntVector: [3,5] becomes the integers 3 and 5. DEBUG.logs
        // is passed over and stays a list.
        for (auto& [key, value] : map) {
            if (key == "DEBUG.logs") continue;
            auto list = value.as<SaveList>();
            if (!list) continue;
            auto ints = std::make_shared<IntVector>();
            if (!emptyText(*list)) {
                ints->reserve(list->size());
                for (const auto& e : *list) ints->push_back(e.toInt());
            }
            value = ints;
        }
        store->data = std::move(map);
        if (flush) store->flush();
        return true;
    } catch (const std::exception& e) {
        Log::logError(kLogName, "importFromJson() @ インポートエラー");
        Log::logError(kLogName, e.what());
        return false;
    }
}

// Reads chosen values out of a backup for inspection; the store is not touched and no migration
// runs, so the values are as the backup holds them.
std::optional<SaveMap> DataBackup::dataCheck(const std::string& saveDataJson, const std::vector<std::string>& keys) {
    try {
        SaveMap backup = jsonToMap(saveDataJson);
        SaveMap out;
        out.set("AppVer", backup.get("System.AppVer"));
        out.set("BackupDate", backup.get("System.BackupDate"));
        for (const auto& k : keys) out.set(k, backup.get(k));
        return out;
    } catch (const std::exception& e) {
        Log::logError(kLogName, "dataCheck() @ データチェックエラー");
        Log::logError(kLogName, e.what());
        return std::nullopt;
    }
}

namespace {
// Hands over a function that drops the context's callbacks. The context is built on first use, so
// the order in which statics are initialised does not matter.
const StaticReset kReset([] { DataBackup::resetContext(); });
}  // namespace

}  // namespace mofu
