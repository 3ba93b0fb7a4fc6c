#pragma once

#include <cstdint>

#include "runtime/MovieClip.h"
#include "runtime/Owner.h"
#include "runtime/Rectangle.h"

namespace mofu {

// A lesson's shading: the screen darkened but for the control its finger points at (the sibling named
// like it with "tut_yubi" for "tut_bg"; without one, the control under its own centre). It follows the
// control while it is shown, as a popup grows in or the finger is moved. It never takes taps.
class TutorialDim : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "TutorialDim";
    static constexpr std::uint32_t COLOR = 0x000000;
    static constexpr double ALPHA = 0.45;

    TutorialDim();

private:
    // Brings the shading up to date (every frame while shown).
    void follow();
    bool shownOnStage() const;
    rt::Point pointedAt() const;
    void draw(const rt::Rectangle& area, const rt::Rectangle& hole);

    // What is drawn, in the dim's own coordinates: the shaded area and the unshaded control in it.
    rt::Rectangle area_, hole_;
    bool drawn_ = false;
    rt::Lifetime lifetime_;
};

}  // namespace mofu
