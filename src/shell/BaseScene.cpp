/*
 * Subscribes a scene's play_loop to the enter-frame event and removes it again; startLoop,
 * stopLoop and looping must share one key to mean the same subscription.
 */
#include "shell/BaseScene.h"

#include "runtime/Runtime.h"

namespace mofu {
namespace {
constexpr const char* kLoop = "play_loop";
}

void BaseScene::startLoop() {
    auto me = self<BaseScene>();
    if (!me || !rt::Runtime::current()) return;
    rt::onEnterFrame(me, rt::bindWeak(me, [](BaseScene& scene) { scene.play_loop(); }), kLoop);
}

void BaseScene::stopLoop() { rt::offEnterFrame(this, kLoop); }

bool BaseScene::looping() const {
    rt::Runtime* r = rt::Runtime::current();
    return r && r->enterFrame().has(this, kLoop);
}

}  // namespace mofu
