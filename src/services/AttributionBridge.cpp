/*
 * Forwards attribution operations to a native extension as named calls with positional arguments.
 * setup() creates the context that the other operations depend on, and dispose() releases it;
 * outside that span they do nothing, so callers need no checks of their own. The call names and
 * the order of arguments are the contract with the native half and must change together with it.
 */
#include "services/AttributionBridge.h"

#include <stdexcept>

#include "kilnkit/core/Log.h"
#include "kilnkit/core/StackTrace.h"
#include "platform/DeviceFacts.h"
#include "platform/Extensions.h"

namespace mofu {

// The platform check only writes a log line here; later calls test context_, not this result.
AttributionBridge::AttributionBridge(std::shared_ptr<plat::Extensions> extensions) : extensions_(std::move(extensions)) {
    if (!isSupported()) Log::logInfo(LOG_NAME, "Unsupported platform. All calls will be ignored.");
}

AttributionBridge::~AttributionBridge() { dispose(); }

// A case-sensitive search anywhere in the text: "Android Linux" matches, "android" does not.
bool AttributionBridge::isSupported() {
    const std::string& m = plat::deviceIdentity().manufacturer;
    return m.find("iOS") != std::string::npos || m.find("Android") != std::string::npos;
}

// The native half's package descriptor is not part of this program.
std::string AttributionBridge::extensionVersion() const { return unreadableExtensionVersion(LOG_NAME, EXTENSION_ID); }

void AttributionBridge::setup(const std::string& apiKey) {
    // A second key is ignored while a context is open; dispose() must come first to use another.
    if (context_) return;
    context_ = extensions_ ? extensions_->createContext(EXTENSION_ID, "") : nullptr;
    // A null extensions_ and a failed creation both end here. context_ is still null after the
    // throw, so setup() may be tried again.
    if (!context_) throw std::runtime_error(std::string("extension context unavailable: ") + EXTENSION_ID);
    context_->call("BKLTenjinSetup", {apiKey});
}

void AttributionBridge::setAppStoreType(const std::string& storeType) {
    if (context_) context_->call("BKLTenjinSetAppStoreType", {storeType});
}

void AttributionBridge::debugLogs() {
    if (context_) context_->call("BKLTenjinDebugLogs");
}

void AttributionBridge::optIn() {
    if (context_) context_->call("BKLTenjinOptIn");
}

void AttributionBridge::optOut() {
    if (context_) context_->call("BKLTenjinOptOut");
}

// False is also the answer when there is no context, so it does not prove that the extension was
// asked.
bool AttributionBridge::optInOutUsingCMP() {
    return context_ && plat::extensionBool(context_->call("BKLTenjinOptInOutUsingCMP"));
}

void AttributionBridge::connect() {
    if (context_) context_->call("BKLTenjinConnect");
}

void AttributionBridge::transaction(const std::string& productId, const std::string& currencyCode, int quantity,
                                    double unitPrice) {
    if (context_) context_->call("BKLTenjinTransaction", {productId, currencyCode, quantity, unitPrice});
}

// Shares its native call with the iOS variant; only the last two arguments differ. The receipt is
// fifth here with the signature after it, while on iOS the transaction id is fifth and the receipt
// sixth. All are strings, so a swap would still compile.
void AttributionBridge::transactionForAndroid(const std::string& productId, const std::string& currencyCode,
                                              int quantity, double unitPrice, const std::string& receipt,
                                              const std::string& signature) {
    if (context_)
        context_->call("BKLTenjinTransaction2", {productId, currencyCode, quantity, unitPrice, receipt, signature});
}

void AttributionBridge::transactionForIOS(const std::string& productId, const std::string& currencyCode, int quantity,
                                          double unitPrice, const std::string& transactionId,
                                          const std::string& receipt) {
    if (context_)
        context_->call("BKLTenjinTransaction2", {productId, currencyCode, quantity, unitPrice, transactionId, receipt});
}

void AttributionBridge::eventWithName(const std::string& name) {
    if (context_) context_->call("BKLTenjinEventWithValue", {name});
}

// The value travels as text, 5 as "5", unlike the quantity of a transaction, which is passed as a
// number.
void AttributionBridge::eventWithNameAndValue(const std::string& name, int value) {
    if (context_) context_->call("BKLTenjinEventWithNameAndValue", {name, std::to_string(value)});
}

void AttributionBridge::updatePostbackConversionValue(int value, const std::string& coarseValue, bool lockWindow) {
    if (context_) context_->call("BKLTenjinUpdatePostbackConversionValue", {value, coarseValue, lockWindow});
}

// Resetting the pointer makes a repeated call harmless, including the one from the destructor.
// extensions_ is kept, so setup() can open a new context afterwards.
void AttributionBridge::dispose() {
    if (!context_) return;
    context_->dispose();
    context_.reset();
}

}  // namespace mofu
