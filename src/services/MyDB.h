#pragma once

#include <memory>

#include "services/CallRecord.h"
#include "kilnkit/core/Logging.h"

namespace mofu {

class BaseSharedObject;

// The install and daily ping to the app's server. This build sends nothing; the call is recorded.
class MyDB : public BaseClass {
public:
    MyDB();
    void _install(const std::shared_ptr<BaseSharedObject>& so);
    const CallRecord& record() const { return record_; }

private:
    CallRecord record_;
};

}  // namespace mofu
