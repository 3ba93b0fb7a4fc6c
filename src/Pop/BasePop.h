#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/MovieClip.h"
#include "shell/GameContext.h"

namespace mofu {

// One button of a popup: where it sits below the popup, the flag a press leaves in `buttonFlg`, and the
// sound played after the press ("SE_button" unless given).
struct PopButton {
    std::string path;
    int flag = 0;
    std::string sound;
};

// The common shape of every popup: built from its library clip, shown by `startPop`, stepped by its
// owner once a frame through `play_loop`, closed by `closePop` and torn down by the owner once `stat` is
// back at 0. Presses only leave a flag; the owner reads it, acts and clears it.
//
// The timeline follows the common layout: frame 1 waits (or plays on), "open" starts the opening, a stop
// ends it, "close" starts the closing and the last frame ends it. A frame label that starts with "SE_"
// plays that sound when the clip enters it.
//
// `closePop` puts the popup in its closing state for good: its controls take no taps and a flag left by
// any press (or set later) is never handed to the owner, so a second close tap cannot act twice.
class BasePop : public rt::MovieClip {
public:
    static constexpr int BTN_FLG_CLOSE = 1;
    static constexpr double BUTTON_SCALE = 0.9;

    // Built from `symbol` with the game's services; `buttons` are registered the first time the popup is
    // started.
    BasePop(GameContextPtr context, std::string_view symbol, std::vector<PopButton> buttons);
    ~BasePop() override;

    int stat = 0;
    int buttonFlg = 0;
    // The clip that holds the controls; taps on it are on while the popup is open.
    std::shared_ptr<rt::MovieClip> _mc;

    // Shows the popup at (0, 0) from "open" with its controls tappable.
    void startPop();
    // From "close" with its controls off; a second call changes nothing.
    virtual void closePop();
    // The owner's step: sound labels, and the end once the clip stands on its last frame.
    virtual void play_loop();
    // Stops every clip, drops the popup's input registrations and empties it. Safe to call twice.
    virtual void _delete();

    bool closing() const { return closing_; }
    // The flag for the owner: 0 while closing or finished.
    int pendingFlag() const { return closing_ || stat == 0 ? 0 : buttonFlg; }
    // Clears every flag the owner reads (a popup with more than `buttonFlg` clears those too).
    virtual void clearFlags() { buttonFlg = 0; }
    // Whether the popup holds the battle while its owner's field is set (a few hold it only part of
    // the time).
    virtual bool blocksBattle() const { return true; }

    // Controls below the popup come from MovieClip::part / partAs, which record a miss for the library check.

protected:
    // Sets the flag of a press, unless the popup is closing.
    virtual void press(int flag);
    // The end of the popup: hidden, `stat` 0.
    void finish();
    void playSE(const std::string& name) const;
    void playBGM(const std::string& name) const;
    // A popup that showed the rectangle advert gives the screen back its footer banner as it closes.
    void closeRectanAndShowFooter() const;
    // The game's services; every member may be empty in a test that builds the popup alone.
    const GameContext& ctx() const { return *context_; }
    const GameContextPtr& contextPtr() const { return context_; }
    // How the popup enters its open state: from "open" (a panel only takes its place).
    virtual void enterOpen();
    void setTapsOn(bool on);

    bool closing_ = false;

private:
    void registerButtons();

    GameContextPtr context_;
    std::vector<PopButton> buttons_;
    bool registered_ = false;
    int lastSoundFrame_ = 0;
};

// A popup without a timeline (the bottom panels, the picture book): `startPop` places and shows it,
// `closePop` hides it and ends it at once.
class PanelPop : public BasePop {
public:
    PanelPop(GameContextPtr context, std::string_view symbol, std::vector<PopButton> buttons, double x = 0, double y = 0);

    void closePop() override;
    void play_loop() override {}

protected:
    void enterOpen() override;

private:
    double startX_, startY_;
};

}  // namespace mofu
