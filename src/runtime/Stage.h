#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/DisplayObjectContainer.h"

namespace rt {

class TextField;

// The root of the display tree: a fixed logical size (640 x 1120 for the game), the frame rate, the
// pointer's last position and the focused input field. Created by the runtime.
class Stage : public DisplayObjectContainer {
public:
    Stage(double width, double height, double frameRate);

    double stageWidth() const { return width_; }
    double stageHeight() const { return height_; }

    // Frames per second. 0 pauses playheads and enter-frame subscribers; timers, pollers and input
    // are still delivered.
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);

    // Presentation settings the desktop window reads.
    std::string scaleMode = "showAll";
    std::string quality = "high";
    std::uint32_t color = 0x000000;

    // The pointer, in stage coordinates; present while it is over the stage.
    Point pointer() const { return pointer_; }
    bool pointerPresent() const { return pointerPresent_; }
    bool pointerDown() const { return pointerDown_; }
    void setPointer(Point p, bool present, bool down) { pointer_ = p, pointerPresent_ = present, pointerDown_ = down; }

    // The input field that typed text goes to: the one focused last while it is on this stage and
    // shown; null otherwise.
    std::shared_ptr<TextField> focus() const;
    // Ends the focus of a field that has left the stage or is hidden (its keyboard closes), so it does
    // not take typing again when it comes back.
    void dropLostFocus();
    void setFocus(const std::shared_ptr<TextField>& field);

    bool isInteractive() const override { return true; }
    const char* kindName() const override { return "Stage"; }
    Stage* asStage() override { return this; }
    const Stage* asStage() const override { return this; }

private:
    double width_;
    double height_;
    double frameRate_;
    Point pointer_;
    bool pointerPresent_ = false;
    bool pointerDown_ = false;
    std::weak_ptr<TextField> focus_;
};

}  // namespace rt
