#include "Scene/GameClasses.h"

#include <memory>

#include "Pop/navigation/ZukanParts.h"
#include "field/FieldStandIn.h"
#include "runtime/SymbolLibrary.h"
#include "shell/TapEffects.h"

namespace mofu {
namespace {

template <class T>
void add(rt::SymbolLibrary& library) {
    library.registerClass(T::SYMBOL, [] { return std::make_shared<T>(); });
}

}  // namespace

void registerGameClasses(rt::SymbolLibrary& library) {
    // One row per class, grouped by folder.
    // shell/
    add<EffectMC>(library);
    add<EffectTapButton>(library);
    // field/
    add<FieldStandIn>(library);
    add<DaiyaMC>(library);
    add<SkillButtonMC>(library);
    add<HeaderTownNameMC>(library);
    // Pop/navigation/
    add<ZukanContainerMC>(library);
    add<ZukanPageMC>(library);
}

}  // namespace mofu
