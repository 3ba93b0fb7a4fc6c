#include "Scene/GameClasses.h"

#include <iterator>
#include <memory>
#include <vector>

#include "Scene/TitleScene.h"
#include "field/FieldStandIn.h"
#include "runtime/SymbolLibrary.h"
#include "shell/TapEffects.h"

namespace mofu {
namespace {

// A class gives its symbol as SYMBOL and, for the library check, the children it looks up as PARTS.
template <class T>
void add(rt::SymbolLibrary& library) {
    std::vector<rt::PartRef> parts;
    if constexpr (requires { T::PARTS; }) parts.assign(std::begin(T::PARTS), std::end(T::PARTS));
    library.registerClass(T::SYMBOL, [] { return std::make_shared<T>(); }, std::move(parts));
}

}  // namespace

void registerGameClasses(rt::SymbolLibrary& library) {
    // One row per class, grouped by folder.
    // shell/
    add<EffectMC>(library);
    add<EffectTapButton>(library);
    // Scene/
    add<TitleScene>(library);
    // field/
    add<FieldStandIn>(library);
    add<DaiyaMC>(library);
    add<SkillButtonMC>(library);
    add<HeaderTownNameMC>(library);
}

}  // namespace mofu
