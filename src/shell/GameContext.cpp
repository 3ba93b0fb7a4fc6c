/*
 * Forwards sound and time requests to the held services, testing the pointer at each call, so a
 * service may be filled in later.
 */
#include "shell/GameContext.h"

#include "runtime/Clock.h"
#include "shell/SoundMaster.h"

namespace mofu {

void GameContext::playSE(const std::string& name) const {
    if (sound) sound->playSE(name);
}

void GameContext::playBGM(const std::string& name) const {
    if (sound) sound->playBGM(name);
}

std::int64_t GameContext::getTimer() const { return clock ? clock->getTimer() : 0; }

double GameContext::epochMs() const { return clock ? clock->epochMs() : 0.0; }

}  // namespace mofu
