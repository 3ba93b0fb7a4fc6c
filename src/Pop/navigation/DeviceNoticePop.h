#pragma once

#include <string>

#include "Pop/BasePop.h"

namespace mofu {

// Tells the player that this device cannot do what a control asked (share, open a page); it changes
// nothing and the screen that asked stays open beneath it.
class DeviceNoticePop : public BasePop {
public:
    static constexpr const char* SYMBOL = "DeviceNoticePop";
    // Two lines each, so no word is left alone on the second.
    static constexpr const char* SHARE = "この端末では\nシェアできません。";
    static constexpr const char* APP_WALL = "この端末では\nアプリ一覧を表示できません。";
    static constexpr const char* REVIEW = "この端末では\nレビューのページを開けません。";
    static constexpr const char* LINE = "この端末では\nLINEのページを開けません。";
    static constexpr const char* PRIVACY = "この端末では\nプライバシーポリシーを開けません。";

    explicit DeviceNoticePop(GameContextPtr context);
    void startPop(const std::string& message);
};

}  // namespace mofu
