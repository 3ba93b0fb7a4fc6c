#pragma once

#include <functional>

#include "runtime/Owner.h"
#include "services/CallRecord.h"
#include "shell/SystemBaseClass.h"

namespace mofu {

// A system service whose desktop build stands in for a phone SDK by recording the calls it receives.
class RecordedService : public SystemBaseClass {
public:
    using SystemBaseClass::SystemBaseClass;
    const CallRecord& record() const { return record_; }

protected:
    // An answer of the stand-in SDK. Like a real SDK's, it arrives from the loop on a later turn, never
    // inside the call that asked for it, and is dropped if this service is gone by then. With no
    // runtime (no loop to wait for) it is delivered at once.
    void deliverLater(std::function<void()> event);

    CallRecord record_;
    rt::Lifetime lifetime_;
};

}  // namespace mofu
