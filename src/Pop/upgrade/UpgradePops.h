#pragma once

#include "Pop/StandInPop.h"
#include "Pop/upgrade/BadgePops.h"
#include "Pop/upgrade/KyoukaBadgePop.h"
#include "Pop/upgrade/KyoukaKaihatsuKakuninPop.h"
#include "Pop/upgrade/KyoukaNewMofuPop.h"
#include "Pop/upgrade/KyoukaNiwatoriPop.h"
#include "Pop/upgrade/NewEggPop.h"
#include "Pop/upgrade/RankupPops.h"
