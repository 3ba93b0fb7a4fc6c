#pragma once

#include "services/CallRecord.h"
#include "shell/SystemBaseClass.h"

namespace mofu {

// Install attribution. This build asks no server and reports nothing; the calls are recorded.
class MyTenjin : public SystemBaseClass {
public:
    MyTenjin();
    void updatePostbackConversionValue(bool force = false);
    void setOptInOut(bool optIn);
    void onActivate() override;
    void onDeactivate() override;
    const CallRecord& record() const { return record_; }

private:
    CallRecord record_;
};

}  // namespace mofu
