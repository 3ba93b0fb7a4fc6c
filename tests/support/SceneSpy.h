#pragma once

#include "services/CallRecord.h"
#include "shell/IFScene.h"

namespace mofu::test {

// A game scene that records the lifecycle calls the controller makes and counts its frame loops, then
// does what the scene does. The harness registers these in place of the game's scenes of the same name.
template <class Scene>
class SceneSpy : public Scene {
public:
    using Scene::Scene;

    void _start() override {
        record_.add("_start");
        Scene::_start();
    }
    void play_loop() override {
        ++loopCount;
        Scene::play_loop();
    }
    void _remove() override {
        record_.add("_remove");
        Scene::_remove();
    }
    void _delete() override {
        record_.add("_delete");
        Scene::_delete();
    }
    void _taiki() override {
        record_.add("_taiki");
        Scene::_taiki();
    }
    void _fukki() override {
        record_.add("_fukki");
        Scene::_fukki();
    }
    void _chudan() override {
        record_.add("_chudan");
        Scene::_chudan();
    }
    void _active() override {
        record_.add("_active");
        Scene::_active();
    }

    const CallRecord& record() const { return record_; }
    int loopCount = 0;

private:
    CallRecord record_;
};

// The class of a spied scene under the scene's own name.
template <class Scene>
SceneClass spiedSceneClass() {
    SceneClass c = SceneClass::of<SceneSpy<Scene>>();
    c.name = Scene::CLASS_NAME;
    return c;
}

}  // namespace mofu::test
