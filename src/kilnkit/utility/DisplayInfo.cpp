#include "kilnkit/utility/DisplayInfo.h"

#include <algorithm>
#include <string>

#include "kilnkit/core/Log.h"
#include "kilnkit/utility/Device.h"
#include "kilnkit/utility/NumberText.h"
#include "platform/DeviceFacts.h"

namespace mofu {

void DisplayInfo::setup(double stageWidth, double stageHeight, double adjustTopLimit, double adjustBottomLimit) {
    const plat::DeviceIdentity& id = plat::deviceIdentity();
    const double tw = stageWidth;
    const double th = stageHeight;
    const double fw = id.screenResolutionX;
    const double fh = id.screenResolutionY;

    _stageWidth = tw;
    _stageHeight = th;
    _limitTop = adjustTopLimit;
    _limitBottom = adjustBottomLimit;
    _safeArea = {0, 0, tw, th};
    _screenScale = 1;
    _isInitialized = true;

    // A zero-sized stage or screen would divide by zero below; such a display gets no adjustment.
    if (!(tw > 0 && th > 0 && fw > 0 && fh > 0)) {
        Log::logWarning(LOG_NAME, "setup() @ 画面サイズが不正です: " + numberToString(fw) + " x " + numberToString(fh));
        return;
    }

    if (Device::isWindows()) {
        _screenScale = tw > th ? fh / th : fw / tw;
    } else {
        _screenScale = std::min(fw / tw, fh / th);
    }
    const double s = _screenScale;

    if (!Device::isIos() && !Device::isAndroid()) return;

    double top = id.safeArea.y;
    double aw = id.safeArea.width;
    double ah = id.safeArea.height;
    // An empty safe area is a broken report, not a screen without room: take the whole screen.
    if (!(aw > 0 && ah > 0)) {
        Log::logWarning(LOG_NAME, "setup() @ セーフエリアが空です。画面全体を使います。");
        top = 0;
        aw = fw;
        ah = fh;
    }

    if (Device::isAndroid()) {
        // Insets are taken as equal above and below.
        const double t = (fh - th * s) / 2 - (fh - ah) / 2;
        _safeArea = {0, -t / s, aw / s, ah / s};
    } else {
        const double y = top / s - (fh / s - th) / 2;
        _safeArea = {0, y, aw / s, ah / s};
    }
}

void DisplayInfo::warnIfNotInitialized() const {
    if (!_isInitialized) Log::logWarning(LOG_NAME, NOT_INITIALIZED);
}

StageRect DisplayInfo::safeArea() const {
    warnIfNotInitialized();
    return _safeArea;
}

double DisplayInfo::adjustTop() const {
    warnIfNotInitialized();
    return std::min(-_safeArea.y + 0.0, _limitTop);
}

double DisplayInfo::adjustBottom() const {
    warnIfNotInitialized();
    // Without a stage there is nothing to measure against yet.
    if (!_isInitialized) return 0;
    return std::min(_safeArea.bottom() - _stageHeight, _limitBottom);
}

}  // namespace mofu
