#pragma once

#include "services/CallRecord.h"
#include "shell/SystemBaseClass.h"

namespace mofu {

// Firebase set-up, once, where the platform supports it (not on the desktop).
class MyFirebase : public SystemBaseClass {
public:
    MyFirebase();
    void initialize();
    bool isInitialized() const { return initialized_; }
    const CallRecord& record() const { return record_; }

private:
    CallRecord record_;
    bool initialized_ = false;
};

}  // namespace mofu
