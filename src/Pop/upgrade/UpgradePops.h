#pragma once

#include "Pop/StandInPop.h"
#include "Pop/upgrade/KyoukaKaihatsuKakuninPop.h"
#include "Pop/upgrade/KyoukaNewMofuPop.h"
#include "Pop/upgrade/KyoukaNiwatoriPop.h"
#include "Pop/upgrade/NewEggPop.h"
#include "Pop/upgrade/RankupPops.h"

namespace mofu {

// The badge shop panel.
class KyoukaBadgePop : public StandInPanel {
public:
    explicit KyoukaBadgePop(int listSize = 41);
    int listSize;
};

}  // namespace mofu
