/*
 * Turns a revenue figure into a fine or a coarse conversion value by walking a table of ascending
 * lower bounds. The mode text, set through sendLogAdType(), picks between two tables for each kind
 * of value at the moment of the call. The registered static reset puts the mode back to AD_ONLY.
 */
#include "services/AttributionConversionMap.h"

#include "kilnkit/core/ResetStatics.h"

namespace mofu {
namespace {

// Built on first use, so the text exists even if another static initialiser asks for it early.
std::string& mode() {
    static std::string m = AttributionConversionMap::AD_ONLY;
    return m;
}

const StaticReset kReset([] { mode() = AttributionConversionMap::AD_ONLY; });

// Values 1, 2, ... in order of the bounds as written (each the nearest double of its decimal).
std::vector<std::pair<double, int>> numbered(std::initializer_list<double> bounds) {
    std::vector<std::pair<double, int>> out;
    int value = 0;
    for (double b : bounds) out.emplace_back(b, ++value);
    return out;
}

// The value of the last entry whose bound is at or below ltv; `start` below the first.
template <class V>
V walk(const std::vector<std::pair<double, V>>& table, double ltv, V start) {
    V result = std::move(start);
    for (const auto& [bound, value] : table) {
        // The early return relies on ascending bounds. With the ads-only fine table, 0.05 passes
        // 0, 0.02 and 0.04, stops at 0.06 and gives 3. An amount equal to a bound already earns
        // that bound's value.
        if (bound > ltv) return result;
        result = value;
    }
    return result;
}

bool iap() { return mode() == AttributionConversionMap::AD_IAP; }

}  // namespace

// The 63 bounds give values 1 to 63. Zero revenue gives 1, and 0 is left for negative amounts.
// Inserting a bound shifts the value of every later one.
const std::vector<std::pair<double, int>> AttributionConversionMap::SkanConversionValueMapAdOnly = numbered({
    0, 0.02, 0.04, 0.06, 0.08, 0.1, 0.11, 0.12,
    0.13, 0.14, 0.15, 0.16, 0.17, 0.18, 0.19, 0.2,
    0.21, 0.22, 0.23, 0.24, 0.25, 0.26, 0.27, 0.28,
    0.29, 0.3, 0.31, 0.32, 0.33, 0.34, 0.35, 0.36,
    0.37, 0.38, 0.39, 0.4, 0.41, 0.42, 0.43, 0.44,
    0.45, 0.46, 0.47, 0.48, 0.49, 0.5, 0.52, 0.54,
    0.56, 0.58, 0.6, 0.62, 0.64, 0.66, 0.68, 0.7,
    0.73, 0.76, 0.79, 0.82, 0.85, 0.9, 0.95,
});

const std::vector<std::pair<double, int>> AttributionConversionMap::SkanConversionValueMapAdIap = numbered({
    0, 0.04, 0.08, 0.12, 0.16, 0.2, 0.24, 0.28,
    0.32, 0.36, 0.4, 0.44, 0.48, 0.52, 0.56, 0.6,
    0.64, 0.68, 0.72, 0.76, 0.8, 0.84, 0.88, 0.92,
    0.96, 1, 1.05, 1.1, 1.15, 1.2, 1.25, 1.3,
    1.35, 1.4, 1.45, 1.5, 1.55, 1.6, 1.65, 1.7,
    1.75, 1.8, 1.85, 1.9, 1.95, 2, 2.1, 2.2,
    2.3, 2.4, 2.5, 2.6, 2.7, 2.8, 2.9, 3,
    4, 5, 7.5, 10, 12.5, 15, 17.5,
});

// Below 0.2 the walk's start value is "low" too, so the result first changes at 0.3.
const std::vector<std::pair<double, std::string>> AttributionConversionMap::SkanCoarseValueMapAdOnly = {
    {0.2, "low"}, {0.3, "medium"}, {0.7, "high"}};
const std::vector<std::pair<double, std::string>> AttributionConversionMap::SkanCoarseValueMapAdIap = {
    {0.5, "low"}, {1, "medium"}, {2, "high"}};

int AttributionConversionMap::ConvertLtvToConversionValue(double ltv) {
    return walk(iap() ? SkanConversionValueMapAdIap : SkanConversionValueMapAdOnly, ltv, 0);
}

std::string AttributionConversionMap::ConvertLtvToCoarseValue(double ltv) {
    return walk(iap() ? SkanCoarseValueMapAdIap : SkanCoarseValueMapAdOnly, ltv, std::string("low"));
}

void AttributionConversionMap::sendLogAdType(const std::string& m) { mode() = m; }

const std::string& AttributionConversionMap::adType() { return mode(); }

}  // namespace mofu
