#pragma once

#include <memory>
#include <string>

namespace plat {
class ExtensionContext;
class Extensions;
}

namespace mofu {

// The store-type texts the attribution extension accepts.
struct AttributionAppStoreType {
    static constexpr const char* UNSPECIFIED = "unspecified";
    static constexpr const char* GOOGLEPLAY = "googleplay";
    static constexpr const char* AMAZON = "amazon";
    static constexpr const char* OTHER = "other";
};

// The attribution extension: each operation one named call on its context. Before set-up (no context)
// every operation does nothing; a second set-up is ignored.
class AttributionBridge {
public:
    static constexpr const char* EXTENSION_ID = "jp.brightkiln.Tenjin";
    static constexpr const char* LOG_NAME = "TenjinExtension";

    explicit AttributionBridge(std::shared_ptr<plat::Extensions> extensions);
    ~AttributionBridge();

    // True on iOS and Android (the device's manufacturer text names one of them).
    static bool isSupported();
    std::string extensionVersion() const;
    bool hasContext() const { return context_ != nullptr; }

    // Opens the context and passes the key; throws std::runtime_error when the extension is missing.
    void setup(const std::string& apiKey);
    void setAppStoreType(const std::string& storeType);
    void debugLogs();
    void optIn();
    void optOut();
    bool optInOutUsingCMP();
    void connect();
    void transaction(const std::string& productId, const std::string& currencyCode, int quantity, double unitPrice);
    void transactionForAndroid(const std::string& productId, const std::string& currencyCode, int quantity,
                               double unitPrice, const std::string& receipt, const std::string& signature);
    void transactionForIOS(const std::string& productId, const std::string& currencyCode, int quantity,
                           double unitPrice, const std::string& transactionId, const std::string& receipt);
    void eventWithName(const std::string& name);
    void eventWithNameAndValue(const std::string& name, int value);
    void updatePostbackConversionValue(int value, const std::string& coarseValue = "medium", bool lockWindow = false);
    void dispose();

private:
    std::shared_ptr<plat::Extensions> extensions_;
    std::shared_ptr<plat::ExtensionContext> context_;
};

}  // namespace mofu
