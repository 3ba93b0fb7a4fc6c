#pragma once

#include <functional>
#include <memory>

#include "field/FieldContext.h"
#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"

namespace rt {
class Bitmap;
class BitmapData;
}

namespace mofu {

// What the three capture clips share: an end callback, the picture they show and their release.
class CaptureClip : public rt::MovieClip {
public:
    void endCoolBack(std::function<void()> endFunctionTemp = {}) { endFunction = std::move(endFunctionTemp); }
    void _delete();

protected:
    CaptureClip(const char* symbol, FieldContext context);
    // Shows `data` centred in the holder at `path`, drawn at `w` x `h` when given.
    void showCentred(const char* path, const std::shared_ptr<rt::BitmapData>& data, double w = 0, double h = 0);

    FieldContext ctx_;
    std::function<void()> endFunction;
    std::shared_ptr<rt::Bitmap> picture_;
};

// The capture of an ordinary building: frames 2 to 38 (a short capture starts at 20); frames 38 to 70
// belong to the conquest popup that nothing opens.
class BuildMapMC : public CaptureClip {
public:
    static constexpr const char* SYMBOL = "BuildMapMC";
    static constexpr rt::PartRef PARTS[] = {{"map_town_old"}};
    explicit BuildMapMC(FieldContext context = {});

    // The second argument is an image key: the picture of (town, key).
    void setGetAnimation(int fieldKey, int areaNo);
    // Calls the end callback once, on a step that finds the clip on its last frame.
    void play_loop();
};

// The capture of an egg cage, the won egg on show (frames 2 to 57).
class BuildMapCageBase : public CaptureClip {
public:
    void setGetAnimation(int niwatoriNo);
    void play_loop() {}

protected:
    using CaptureClip::CaptureClip;
};

class BuildMapCageMC : public BuildMapCageBase {
public:
    static constexpr const char* SYMBOL = "BuildMapCageMC";
    explicit BuildMapCageMC(FieldContext context = {}) : BuildMapCageBase(SYMBOL, std::move(context)) {}
};

// The tutorial cage's capture (area 2).
class BuildMapCageTutoMC : public BuildMapCageBase {
public:
    static constexpr const char* SYMBOL = "BuildMapCageTutoMC";
    explicit BuildMapCageTutoMC(FieldContext context = {}) : BuildMapCageBase(SYMBOL, std::move(context)) {}
};

}  // namespace mofu
