#pragma once

#include "services/RecordedService.h"

namespace mofu {

// Install attribution. This build asks no server and reports nothing; the calls are recorded.
class MyTenjin : public RecordedService {
public:
    MyTenjin();
    void updatePostbackConversionValue(bool force = false);
    void setOptInOut(bool optIn);
    void onActivate() override;
    void onDeactivate() override;

private:
};

}  // namespace mofu
