#include "Pop/rewards/RewardPops.h"

namespace mofu {

NoAdPop::NoAdPop() : StandInPop("NoAdPop") {}

}  // namespace mofu
