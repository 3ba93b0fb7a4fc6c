/*
 * Turns window events into a queue of stage events, held in arrival order until take() empties it.
 * Mouse positions pass through the viewport that letterbox() computed for the last window size,
 * and a position outside it becomes at most one leave event. Focus and minimising are folded into
 * a single active state, and an event is queued only when that state flips.
 */
#include "platform/StageInputMapper.h"

#include <algorithm>
#include <cmath>

namespace plat {

// The smaller of the two ratios fits the whole stage: an 800x600 stage in a 1000x600 window gets
// scale 1 and sits at x 100, y 0. A size of zero or less gives an empty viewport.
Viewport letterbox(int windowWidth, int windowHeight, int stageWidth, int stageHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || stageWidth <= 0 || stageHeight <= 0) return {};
    double scale = std::min(double(windowWidth) / stageWidth, double(windowHeight) / stageHeight);
    // A very flat stage could round to nothing: 1000x1 in a 100x100 window has height 0.1, kept at
    // 1.
    int w = std::max(1, int(std::lround(stageWidth * scale)));
    int h = std::max(1, int(std::lround(stageHeight * scale)));
    w = std::min(w, windowWidth);
    h = std::min(h, windowHeight);
    return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

std::optional<StagePoint> windowToStage(const Viewport& v, int stageWidth, int stageHeight, float wx, float wy) {
    if (v.width <= 0 || v.height <= 0) return std::nullopt;
    // Right and bottom edges are exclusive. The negated test also turns away NaN, which fails
    // every comparison.
    if (!(wx >= float(v.x) && wx < float(v.x + v.width) && wy >= float(v.y) && wy < float(v.y + v.height)))
        return std::nullopt;
    float sx = (wx - float(v.x)) * float(stageWidth) / float(v.width);
    float sy = (wy - float(v.y)) * float(stageHeight) / float(v.height);
    return StagePoint{std::clamp(sx, 0.0f, float(stageWidth)), std::clamp(sy, 0.0f, float(stageHeight))};
}

StageInputMapper::StageInputMapper(int stageWidth, int stageHeight)
    : stageW_(stageWidth), stageH_(stageHeight), view_{0, 0, stageWidth, stageHeight} {}

void StageInputMapper::setWindowSize(int width, int height) { view_ = letterbox(width, height, stageW_, stageH_); }

void StageInputMapper::pointer(InputKind kind, const StagePoint& p) {
    InputEvent e;
    e.kind = kind;
    e.x = p.x;
    e.y = p.y;
    out_.push_back(e);
}

void StageInputMapper::leave() {
    // Repeated moves over the bars, or leaving before ever entering, queue nothing.
    if (!inside_) return;
    inside_ = false;
    InputEvent e;
    e.kind = InputKind::PointerLeave;
    out_.push_back(e);
}

void StageInputMapper::mouseMoved(float wx, float wy) {
    auto p = windowToStage(view_, stageW_, stageH_, wx, wy);
    if (!p) {
        leave();
        return;
    }
    inside_ = true;
    pointer(InputKind::PointerMove, *p);
}

void StageInputMapper::mouseButton(bool down, float wx, float wy) {
    auto p = windowToStage(view_, stageW_, stageH_, wx, wy);
    // A press or release over the bars is not on the stage; the leave was already sent.
    if (!p) {
        leave();
        return;
    }
    inside_ = true;
    pointer(down ? InputKind::PointerDown : InputKind::PointerUp, *p);
}

void StageInputMapper::mouseLeftWindow() { leave(); }

void StageInputMapper::key(bool down, int keyCode, bool shift, bool ctrl, bool alt, bool repeat) {
    InputEvent e;
    e.kind = down ? InputKind::KeyDown : InputKind::KeyUp;
    e.keyCode = keyCode;
    e.shift = shift;
    e.ctrl = ctrl;
    e.alt = alt;
    e.repeat = repeat;
    out_.push_back(e);
}

void StageInputMapper::text(const std::string& utf8) {
    if (utf8.empty()) return;
    InputEvent e;
    e.kind = InputKind::TextInput;
    e.text = utf8;
    out_.push_back(e);
}

// Unlike text(), this queues empty text too, so a cleared composition is still reported.
void StageInputMapper::composition(const std::string& utf8, int cursor) {
    InputEvent e;
    e.kind = InputKind::TextEditing;
    e.text = utf8;
    e.cursor = cursor;
    out_.push_back(e);
}

void StageInputMapper::updateActive() {
    bool now = focused_ && !minimised_;
    // Minimising and then losing focus gives one Deactivate, not two. Once exiting, the active
    // state stays frozen.
    if (now == active_ || exiting_) return;
    active_ = now;
    InputEvent e;
    e.kind = now ? InputKind::Activate : InputKind::Deactivate;
    out_.push_back(e);
}

void StageInputMapper::focus(bool gained) {
    focused_ = gained;
    updateActive();
}

void StageInputMapper::minimised(bool m) {
    minimised_ = m;
    if (!m) focused_ = true;  // a restored window is the one in front
    updateActive();
}

void StageInputMapper::closeRequested() {
    if (exiting_) return;
    exiting_ = true;
    InputEvent e;
    e.kind = InputKind::Exiting;
    out_.push_back(e);
}

std::vector<InputEvent> StageInputMapper::take() {
    std::vector<InputEvent> out;
    // The swap leaves the queue empty, so each event is handed out once.
    out.swap(out_);
    return out;
}

}  // namespace plat
