#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/MovieClip.h"
#include "shell/MyClickManager.h"

namespace rt {
class BitmapData;
}

namespace mofu {

class Pro;
class SoundMaster;

// Turns an editor-drawn clip into a push button: shrunk while pressed (its full-size hit area stays
// under the finger), the owner's handler and then the button's sound on release, nothing on roll-out.
// Presses less than 100 ms after the last accepted one (or the registration) are refused together with
// their release. Input comes through the click registry, so every step runs 1 ms after its event.
class ButtonManager : public rt::MovieClip {
public:
    static constexpr int NO_KEY = 99999;
    static constexpr int GUARD_MS = 100;
    static constexpr const char* DEFAULT_SE = "SE_button";
    static constexpr const char* MOTHER_BUTTON = "main_button_mother";

    // What the buttons work with, all held weakly: the click registry their input comes through, the
    // game state whose tutorial stops keep them from shrinking, the registry that plays their sound.
    struct Host {
        std::weak_ptr<MyClickManager> clicks;
        std::weak_ptr<const Pro> pro;
        std::weak_ptr<SoundMaster> sound;
    };

    explicit ButtonManager(Host host = {});

    using Clip = std::shared_ptr<rt::DisplayObject>;

    // Returns the hit-area clip added to the button (null when the button is null).
    std::shared_ptr<rt::MovieClip> addEventListenerDownUp(const Clip& _buttonMC, PointerHandler _function,
                                                          double _scale = 1, PointerHandler _functionDown = nullptr,
                                                          int _key = NO_KEY, const Clip& _hitArea = nullptr,
                                                          int _center = 1);
    void changeSoundEfect(const Clip& _buttonMC, const std::string& _se = DEFAULT_SE);
    int getTimeSa(const Clip& _buttonMC) const;
    void removeEventListenerAll(const Clip& container);
    // The game state whose tutorial stops are read (after the game state was replaced).
    void setGameState(std::weak_ptr<const Pro> pro) { host_.pro = std::move(pro); }

    // Inspection.
    std::string soundOf(const Clip& _buttonMC) const;
    std::size_t buttonCount() const;

private:
    struct HitEntry {
        std::weak_ptr<rt::MovieClip> hit;
        std::weak_ptr<rt::DisplayObject> button;
        PointerHandler function;
        PointerHandler functionDown;
        double effectScale = 1;
        double stdScaleX = 1;
        double stdScaleY = 1;
    };
    struct ButtonEntry {
        std::weak_ptr<rt::DisplayObject> button;
        std::string sound = DEFAULT_SE;
        int downTime = 0;
        int downTimeSa = 0;
        int oldTapTime = 0;
        int oldTapChancelFlg = 0;
    };

    // A live hit area with its button, both still registered.
    struct Press {
        std::shared_ptr<rt::MovieClip> hit;
        HitEntry* h = nullptr;
        std::shared_ptr<rt::DisplayObject> button;
        ButtonEntry* b = nullptr;
    };
    std::optional<Press> pressOf(const std::weak_ptr<rt::MovieClip>& hit);
    // The end of a press: false for one refused at its press (the refusal is used up), else the button
    // is restored.
    bool endPress(const Press& p);

    void onDown(const std::weak_ptr<rt::MovieClip>& hit, rt::MouseEvent& e);
    void onUp(const std::weak_ptr<rt::MovieClip>& hit, rt::MouseEvent& e);
    void onOut(const std::weak_ptr<rt::MovieClip>& hit);
    HitEntry* hitEntry(const std::shared_ptr<rt::MovieClip>& hit);
    ButtonEntry* buttonEntry(const rt::DisplayObject* button);
    const ButtonEntry* buttonEntry(const rt::DisplayObject* button) const;
    void restore(const HitEntry& h, rt::MovieClip& hit, rt::DisplayObject& button);
    void prune();

    std::shared_ptr<rt::BitmapData> dummy_;
    std::map<const rt::DisplayObject*, HitEntry> hits_;
    std::map<const rt::DisplayObject*, ButtonEntry> buttons_;
    Host host_;
};

}  // namespace mofu
