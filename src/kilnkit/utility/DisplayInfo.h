#pragma once

#include <string_view>

namespace mofu {

// A rectangle in stage units.
struct StageRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double bottom() const { return y + height; }
};

// Turns the screen's size and safe area into how far header pieces move up (adjustTop) and footer pieces
// move down (adjustBottom), so the whole stage, centred on a taller or wider screen, uses the room up to
// the safe edges.
class DisplayInfo {
public:
    static constexpr std::string_view LOG_NAME = "DisplayInfo";
    static constexpr std::string_view NOT_INITIALIZED = "safeArea() @ Not initialize. Please setup() first.";

    // Reads the screen and safe area of the device in force. The stage is given by its logical size
    // (640 x 1120 in the game). Calling it again recomputes everything.
    void setup(double stageWidth, double stageHeight, double adjustTopLimit = 150, double adjustBottomLimit = 150);

    bool isInitialized() const { return _isInitialized; }
    StageRect safeArea() const;
    // Each is cut at its limit from above only; a negative value moves the piece inward.
    double adjustTop() const;
    double adjustBottom() const;
    // Screen pixels per stage unit (1 before setup).
    double screenScale() const { return _screenScale; }

private:
    void warnIfNotInitialized() const;

    bool _isInitialized = false;
    double _stageWidth = 0;
    double _stageHeight = 0;
    StageRect _safeArea;
    double _screenScale = 1;
    double _limitTop = 150;
    double _limitBottom = 150;
};

}  // namespace mofu
