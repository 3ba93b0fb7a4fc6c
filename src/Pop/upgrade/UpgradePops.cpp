#include "Pop/upgrade/UpgradePops.h"

namespace mofu {
namespace {
// Where the stand-in panels rest: above the footer.
constexpr double kPanelY = 650;
}  // namespace

KyoukaBadgePop::KyoukaBadgePop(int size)
    : StandInPanel("KyoukaBadgePop", 0, kPanelY), listSize(size) {}

}  // namespace mofu
