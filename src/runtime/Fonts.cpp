/*
 * Holds one process-wide font engine and a change counter in a function-local static, built on
 * first use.
 */
#include "runtime/Fonts.h"

#include "platform/headless/FixedPitchFont.h"

namespace rt {
namespace {

struct Slot {
    std::shared_ptr<plat::FontEngine> engine = std::make_shared<plat::FixedPitchFont>();
    std::uint64_t generation = 1;
};

Slot& slot() {
    static Slot s;
    return s;
}

}  // namespace

plat::FontEngine& fontEngine() { return *slot().engine; }

void setFontEngine(std::shared_ptr<plat::FontEngine> engine) {
    Slot& s = slot();
    // Null brings back the fixed-pitch engine, so fontEngine() always has an object to refer to.
    s.engine = engine ? std::move(engine) : std::make_shared<plat::FixedPitchFont>();
    ++s.generation;
}

std::uint64_t fontEngineGeneration() { return slot().generation; }

}  // namespace rt
