#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/InputEvent.h"

namespace plat {

// Where the stage picture sits in a window: scaled to fit whole, centred, bars elsewhere.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

Viewport letterbox(int windowWidth, int windowHeight, int stageWidth, int stageHeight);

struct StagePoint {
    float x = 0;
    float y = 0;
};

// Stage coordinates of a window point; none in the bars or outside the window.
std::optional<StagePoint> windowToStage(const Viewport& view, int stageWidth, int stageHeight, float wx, float wy);

// Turns raw window happenings into InputEvents. Knows nothing of SDL, so tests drive it directly.
class StageInputMapper {
public:
    StageInputMapper(int stageWidth, int stageHeight);

    void setWindowSize(int width, int height);
    const Viewport& viewport() const { return view_; }

    void mouseMoved(float wx, float wy);
    void mouseButton(bool down, float wx, float wy);  // the primary button only
    void mouseLeftWindow();
    void key(bool down, int keyCode, bool shift, bool ctrl, bool alt, bool repeat);
    void text(const std::string& utf8);
    void composition(const std::string& utf8, int cursor);
    void focus(bool gained);
    void minimised(bool minimised);
    void closeRequested();

    std::vector<InputEvent> take();
    bool active() const { return active_; }

private:
    void pointer(InputKind kind, const StagePoint& p);
    void leave();
    void updateActive();

    int stageW_;
    int stageH_;
    Viewport view_;
    bool inside_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    bool active_ = true;
    bool exiting_ = false;
    std::vector<InputEvent> out_;
};

}  // namespace plat
