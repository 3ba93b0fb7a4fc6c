#pragma once

#include <functional>

#include "Scene/SceneRoutes.h"

namespace mofu {

// The story's screens: the dialogues, which move the tutorial on as they end, the ending's dialogue,
// the name entry and the ending certificate.
class StoryRoutes : public SceneRoutes {
public:
    using SceneRoutes::SceneRoutes;

    void openKaiwaBoxPop(int scenarioKey, std::function<void()> kaiwaEndFunction = nullptr);
    // The ending: the game state goes back to town 1 and the ending story plays.
    void openEDKaiwaBoxPop();
    void openOpNamePop(std::function<void()> endFunction = nullptr);
    void openEdPop(std::function<void()> endFunction = nullptr);

    void routeKaiwaBox(BasePop& pop, int flag);
    void teardownKaiwaBox(BasePop& gone);
    void routeEd(BasePop& pop, int flag);
};

}  // namespace mofu
