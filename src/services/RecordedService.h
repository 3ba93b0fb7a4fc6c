#pragma once

#include "services/CallRecord.h"
#include "shell/SystemBaseClass.h"

namespace mofu {

// A system service whose desktop build stands in for a phone SDK by recording the calls it receives.
class RecordedService : public SystemBaseClass {
public:
    using SystemBaseClass::SystemBaseClass;
    const CallRecord& record() const { return record_; }

protected:
    CallRecord record_;
};

}  // namespace mofu
