#include "services/MyIDFA.h"

#include "kilnkit/utility/Device.h"

namespace mofu {

// The desktop's fixed identifier, so that the ad simulation can start there.
MyIDFA::MyIDFA() : SystemBaseClass("MyIDFA") {
    if (Device::isWindows()) idfa = "dummy-idfa";
}

}  // namespace mofu
