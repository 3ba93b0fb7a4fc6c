#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mofu {

// Lifetime revenue in US dollars to the fine conversion value (0 to 63) and the coarse value ("low",
// "medium", "high") of the attribution postbacks. Two modes; the game uses ads only throughout.
class AttributionConversionMap {
public:
    static constexpr const char* AD_ONLY = "AD_ONLY";
    static constexpr const char* AD_IAP = "AD_IAP";

    // Lower bounds in US dollars with their values, in table order.
    static const std::vector<std::pair<double, int>> SkanConversionValueMapAdOnly;
    static const std::vector<std::pair<double, int>> SkanConversionValueMapAdIap;
    static const std::vector<std::pair<double, std::string>> SkanCoarseValueMapAdOnly;
    static const std::vector<std::pair<double, std::string>> SkanCoarseValueMapAdIap;

    static int ConvertLtvToConversionValue(double ltv);
    static std::string ConvertLtvToCoarseValue(double ltv);
    // Selects the mode; any text but "AD_IAP" reads the ads-only tables.
    static void sendLogAdType(const std::string& mode);
    static const std::string& adType();
};

}  // namespace mofu
