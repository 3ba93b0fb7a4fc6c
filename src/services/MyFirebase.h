#pragma once

#include "services/RecordedService.h"

namespace mofu {

// Firebase set-up, once, where the platform supports it (not on the desktop).
class MyFirebase : public RecordedService {
public:
    MyFirebase();
    void initialize();
    bool isInitialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

}  // namespace mofu
