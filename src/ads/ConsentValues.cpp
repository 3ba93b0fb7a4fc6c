/*
 * Maps the numbers an extension returns to fixed texts, and collects request settings that
 * toJson() writes as one JSON text. Each convert() logs a warning for a value it does not know.
 * The two requirement and consent statuses then fall back to "unknown", whereas the table-based
 * conversions return a description of the value, so their callers can receive a text outside the
 * declared constants. The builders change a held object and return themselves, so calls can be
 * chained until build().
 */
#include "ads/ConsentValues.h"

#include <nlohmann/json.hpp>

#include "kilnkit/core/Log.h"

namespace mofu {
namespace {

constexpr const char* LOG_NAME = "UMP";

// Null unless the value holds an int: a bool or the text "1" is not taken as a number.
const int* asInt(const plat::ExtensionValue& v) { return std::get_if<int>(&v); }

void unsupported(const char* type, const plat::ExtensionValue& v) {
    // Relies on the string being the alternative at index 4 of ExtensionValue. If the order of the
    // alternatives changes, std::get throws here.
    std::string shown = v.index() == 4 ? std::get<std::string>(v) : plat::describeExtensionValue(v);
    Log::logWarning(LOG_NAME, std::string(type) + ".convert() @ Unsupported value => " + shown);
}

// The text at index n - first of a table, or the number as text with a warning.
std::string fromTable(const char* type, const plat::ExtensionValue& v, int first, std::initializer_list<const char*> texts) {
    // The valid range is first up to first + size - 1. With first = 5 and five texts, 7 picks
    // index 2, while 4 and 10 fall to the warning.
    if (const int* n = asInt(v); n && *n >= first && *n < first + static_cast<int>(texts.size()))
        return *(texts.begin() + (*n - first));
    unsupported(type, v);
    return plat::describeExtensionValue(v);
}

}  // namespace

// Only 1 and 2 swap their meaning between the platforms. Any kind other than Android is read in
// the iOS order.
std::string ConsentStatus::convert(const plat::ExtensionValue& value, plat::PlatformKind kind) {
    const bool android = kind == plat::PlatformKind::Android;
    if (const int* n = asInt(value)) {
        switch (*n) {
            case 0: return UNKNOWN;
            case 1: return android ? NOT_REQUIRED : REQUIRED;
            case 2: return android ? REQUIRED : NOT_REQUIRED;
            case 3: return OBTAINED;
            default: break;
        }
    }
    unsupported("ConsentStatus", value);
    return UNKNOWN;
}

// Takes either a number or an upper-case name. The match is exact, so this type's own lower-case
// text "required" is not recognised and gives "unknown" with a warning.
std::string PrivacyOptionsRequirementStatus::convert(const plat::ExtensionValue& value) {
    if (const int* n = asInt(value)) {
        if (*n == 0) return UNKNOWN;
        if (*n == 1) return NOT_REQUIRED;
        if (*n == 2) return REQUIRED;
    } else if (const std::string* s = std::get_if<std::string>(&value)) {
        if (*s == "UNKNOWN") return UNKNOWN;
        if (*s == "NOT_REQUIRED") return NOT_REQUIRED;
        if (*s == "REQUIRED") return REQUIRED;
    }
    unsupported("PrivacyOptionsRequirementStatus", value);
    return UNKNOWN;
}

std::string FormStatus::convert(const plat::ExtensionValue& value) {
    return fromTable("FormStatus", value, 0, {UNKNOWN, AVAILABLE, UNAVAILABLE});
}

std::string DebugGeography::convert(const plat::ExtensionValue& value) {
    return fromTable("DebugGeography", value, 0, {DEBUG_GEOGRAPHY_DISABLED, DEBUG_GEOGRAPHY_EEA, DEBUG_GEOGRAPHY_NOT_EEA});
}

// The inverse of convert(): these numbers must stay in step with the order of its table, where
// "eea" stands at index 1.
std::optional<int> DebugGeography::number(const std::string& text) {
    if (text == DEBUG_GEOGRAPHY_DISABLED) return 0;
    if (text == DEBUG_GEOGRAPHY_EEA) return 1;
    if (text == DEBUG_GEOGRAPHY_NOT_EEA) return 2;
    return std::nullopt;
}

std::string RequestErrorCode::convert(const plat::ExtensionValue& value) {
    return fromTable("RequestErrorCode", value, 1, {INTERNAL, INVALID_APP_ID, NETWORK, MISCONFIGURATION});
}

// The same text has different numbers on each platform: "timeout" is 4 on Android and 8 on iOS.
// For any other platform no table applies, so even a valid number is logged and returned as its
// description.
std::string FormErrorCode::convert(const plat::ExtensionValue& value, plat::PlatformKind kind) {
    if (kind == plat::PlatformKind::Android)
        return fromTable("FormErrorCode", value, 1, {INTERNAL_ERROR, INTERNET_ERROR, INVALID_OPERATION, TIMEOUT});
    if (kind == plat::PlatformKind::Ios)
        return fromTable("FormErrorCode", value, 5,
                         {INTERNAL_ERROR, ALREADY_USED, UNAVAILABLE, TIMEOUT, INVALID_VIEW_CONTROLLER});
    unsupported("FormErrorCode", value);
    return plat::describeExtensionValue(value);
}

std::string FormError::describe() const {
    return "ErrorCode: " + errorCode_ + ", Message: " + message_ + ", OriginalCode: " + std::to_string(originalErrorCode_);
}

ConsentDebugSettingsBuilder& ConsentDebugSettingsBuilder::addTestDeviceHashedId(std::string id) {
    settings_.testDeviceHashedIds.push_back(std::move(id));
    return *this;
}

ConsentDebugSettingsBuilder& ConsentDebugSettingsBuilder::setDebugGeography(const std::string& geography) {
    // "disabled" stores 0, which still counts as set; only -1 keeps the key out of the JSON.
    if (auto n = DebugGeography::number(geography)) settings_.debugGeography = *n;
    return *this;
}

// The ordered type keeps the keys in the order they are added. With only "eea" set, the result is
// {"tagForUnderAgeOfConsent":false,"consentDebugSettings":{"debugGeography":1}}. dump() throws if
// a string is not valid UTF-8.
std::string ConsentRequestParameters::toJson() const {
    nlohmann::ordered_json json;
    json["tagForUnderAgeOfConsent"] = tagForUnderAgeOfConsent;
    if (adMobAppId) json["adMobAppId"] = *adMobAppId;
    if (consentDebugSettings) {
        // Made an object explicitly, so settings with nothing set are written as {} and not as
        // null.
        nlohmann::ordered_json debug = nlohmann::ordered_json::object();
        if (consentDebugSettings->debugGeography != -1) debug["debugGeography"] = consentDebugSettings->debugGeography;
        if (!consentDebugSettings->testDeviceHashedIds.empty())
            debug["testDeviceHashedIds"] = consentDebugSettings->testDeviceHashedIds;
        json["consentDebugSettings"] = std::move(debug);
    }
    return json.dump();
}

ConsentRequestParametersBuilder& ConsentRequestParametersBuilder::setAdMobAppId(std::string id) {
    parameters_.adMobAppId = std::move(id);
    return *this;
}

// Replaces earlier debug settings as a whole; nothing is merged.
ConsentRequestParametersBuilder& ConsentRequestParametersBuilder::setConsentDebugSettings(ConsentDebugSettings settings) {
    parameters_.consentDebugSettings = std::move(settings);
    return *this;
}

ConsentRequestParametersBuilder& ConsentRequestParametersBuilder::setTagForUnderAgeOfConsent(bool tag) {
    parameters_.tagForUnderAgeOfConsent = tag;
    return *this;
}

}  // namespace mofu
