#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Pop/PopParts.h"
#include "Scene/MainScene.h"

namespace mofu {

class Pro;

// What the scene and its controllers read of the HUD and the game state (the setters are popparts').
namespace hud {

inline bool visibleOf(const std::shared_ptr<rt::DisplayObject>& o) { return o && o->visible(); }

// A value of an int table of the game state, 0 past its end.
inline int at(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : 0; }

}  // namespace hud

// The base of the main scene's route controllers, one per area of screens: the openers of its popups,
// what the popup driver does with their flags and after their teardown. A controller belongs to its
// scene and lives exactly as long, so it reaches the scene by reference; whatever it defers (a video's
// result) holds the scene weakly.
class SceneRoutes {
public:
    explicit SceneRoutes(MainScene& scene) : scene_(scene) {}
    SceneRoutes(const SceneRoutes&) = delete;
    SceneRoutes& operator=(const SceneRoutes&) = delete;

protected:
    MainScene& scene() const { return scene_; }
    const GameContext& ctx() const { return scene_.ctx(); }
    const GameContextPtr& contextPtr() const { return scene_.contextPtr(); }
    Pro* pro() const { return scene_.pro(); }

    bool isOpen(PopField field) const { return scene_.isOpen(field); }
    std::shared_ptr<BasePop> popup(PopField field) const { return scene_.popup(field); }
    template <class T>
    std::shared_ptr<T> popupAs(PopField field) const {
        return scene_.popupAs<T>(field);
    }
    template <class T, class... Args>
    std::shared_ptr<T> openPop(PopField field, Args&&... args) const {
        return scene_.openPop<T>(field, std::forward<Args>(args)...);
    }
    template <class T, class... Args>
    std::shared_ptr<T> openBuilt(PopField field, std::shared_ptr<T> pop, Args&&... args) const {
        return scene_.openBuilt(field, std::move(pop), std::forward<Args>(args)...);
    }
    // Removes a popup at once, without waiting for the driver.
    void tearDown(PopField field) const { scene_.tearDown(popSlot(field)); }
    void insertBelow(SceneLayer layer, const std::shared_ptr<rt::DisplayObject>& object) const {
        scene_.insertBelow(layer, object);
    }
    void logPop(const char* operation, PopField field) const { scene_.logPop(operation, popSlot(field)); }
    void setPopup(PopField field, std::shared_ptr<BasePop> pop) const { scene_.popups_[MainScene::index(field)] = std::move(pop); }
    bool anyOpen(unsigned list) const { return scene_.anyOpen(list); }
    bool tutorialStop() const { return scene_.tutorialStop(); }

    // A rewarded video whose result comes back to the scene, if it still exists.
    void playVideo(const char* placement, std::function<void(MainScene&, const std::string&)> onResult) const {
        scene_.playVideo(placement, std::move(onResult));
    }

private:
    MainScene& scene_;
};

}  // namespace mofu
