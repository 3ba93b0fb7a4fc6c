#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kilnkit/core/IFDisposable.h"
#include "kilnkit/core/Logging.h"
#include "common/SaveValue.h"

namespace mofu {

class Main;

// Base of the app's system services: the document object, a disposed mark, a supported-platform flag,
// the activation hooks and keyed access to the save store.
class SystemBaseClass : public BaseClass, public IFDisposable {
public:
    explicit SystemBaseClass(std::string logName, bool enableDebugLog = false, std::shared_ptr<IFLogger> sink = nullptr);

    // Null for a service built before the document object registered itself, and after dispose.
    std::weak_ptr<Main> main;
    bool isDisposed = false;
    bool isSupportedPlatform = true;

    void dispose() override;
    void exit() override;
    void onActivate() override;
    void onDeactivate() override;

protected:
    // The stored value, or defaultValue when the key holds nothing (absent or null).
    SaveValue getFromDB(std::string_view key, SaveValue defaultValue) const;
    void setForDB(std::string_view key, SaveValue value, bool flush = false);
    bool flushDB();
    Main* mainPtr() const;
};

}  // namespace mofu
