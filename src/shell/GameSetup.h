#pragma once

#include <functional>
#include <vector>

#include "shell/IFScene.h"

namespace rt {
class DisplayObjectContainer;
class SymbolLibrary;
}

namespace mofu {

// What the game hands the shell at start-up: the scenes the controller may change to, the first one,
// and the classes the symbol library builds for its symbols. The shell knows no scene of its own.
struct GameSetup {
    SceneClass titleScene;
    std::vector<SceneClass> scenes;
    std::function<void(rt::SymbolLibrary&)> registerClasses;
    // The developer tools, started once in developer builds with the game context and the root clip;
    // they sit above the shell, so the program hands them in.
    std::function<void(const GameContextPtr&, const std::shared_ptr<rt::DisplayObjectContainer>&)> developerTools;
};

}  // namespace mofu
