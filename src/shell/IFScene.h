#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/MovieClip.h"
#include "shell/GameContext.h"

namespace mofu {

// What the scene controller asks of a scene. Scenes are display clips that also carry this interface;
// other code uses it as a marker ("is this object a scene?").
class IFScene {
public:
    virtual ~IFScene() = default;
    virtual void _start() = 0;
    virtual void play_loop() = 0;
    virtual void _remove() = 0;
    virtual void _delete() = 0;
    virtual void _taiki() = 0;
    virtual void _fukki() = 0;
    virtual void _chudan() = 0;
    virtual void _active() = 0;
};

// The scene interface of a display object, or null when it is not a scene.
inline IFScene* asScene(rt::DisplayObject* object) { return dynamic_cast<IFScene*>(object); }
inline IFScene* asScene(const std::shared_ptr<rt::DisplayObject>& object) { return asScene(object.get()); }

// A scene class as a value: its text form and how to make an instance. Two classes are the same when
// their names are; an empty name is "no class".
struct SceneClass {
    std::string name;
    std::function<std::shared_ptr<rt::MovieClip>(const GameContextPtr&)> make;

    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const SceneClass& a, const SceneClass& b) { return a.name == b.name; }

    // The class of a scene type T (a clip that implements IFScene, has a static CLASS_NAME and is made
    // with the game's context).
    template <class T>
    static SceneClass of() {
        return SceneClass{T::CLASS_NAME, [](const GameContextPtr& context) {
                              return std::static_pointer_cast<rt::MovieClip>(std::make_shared<T>(context));
                          }};
    }
};

}  // namespace mofu
