#include "kilnkit/core/ResetStatics.h"

#include "kilnkit/utility/Device.h"
#include "kilnkit/utility/Random.h"
#include "kilnkit/utility/Str.h"
#include "kilnkit/utility/TimeUtil.h"

namespace mofu {

void resetKilnkitStatics() {
    Device::reset();
    Str::reset();
    Random::reset();
    TimeUtil::reset();
}

}  // namespace mofu
