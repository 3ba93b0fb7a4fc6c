#pragma once

#include <memory>
#include <string>

#include "Pop/BasePop.h"

namespace rt {
class BitmapData;
}

namespace mofu {

// What both share popups do: show a ready-made message with a picture captured once at the opening,
// and hand both to the share sheet as often as the player asks, until closed.
class SharePopBase : public BasePop {
public:
    static constexpr int BTN_FLG_SHARE = 3;

    using BasePop::BasePop;
    // False when this device has no share sheet.
    bool shareStart();

    int shareMode = 0;
    std::string shareString;
    std::string shareMessage;
    std::shared_ptr<rt::BitmapData> shareBitmapData;
    bool rectanVisible = false;

protected:
    // The common opening: sound, the rectangle ad put away, the message shown and the picture of
    // `picturePath` captured over width x height around its origin.
    void open(int tag, bool rectanVisible, std::string line, const char* picturePath, double width, double height);
};

// The share popup of eight occasions, with a 480 x 300 picture of the occasion.
class SharePop : public SharePopBase {
public:
    static constexpr const char* SYMBOL = "SharePop";

    static constexpr int SHARE_TAG_MENU = 1;
    static constexpr int SHARE_TAG_BADGE = 2;
    static constexpr int SHARE_TAG_NIWATORI = 3;
    static constexpr int SHARE_TAG_SKILL = 4;
    static constexpr int SHARE_TAG_ZUKAN_NIWATORI = 5;
    static constexpr int SHARE_TAG_ZUKAN_NINGEN = 6;
    static constexpr int SHARE_TAG_COMPLETE = 7;
    static constexpr int SHARE_TAG_KANEMOCHI = 8;

    static constexpr const char* SHARE_TEXT_MENU = "現在プレイ中！";
    static constexpr const char* SHARE_TEXT_BADGE = "バッジ「<name>」をゲット！";
    static constexpr const char* SHARE_TEXT_NIWATORI = "ニワトリ生まれた\u3000No.<no>「<name>」";
    static constexpr const char* SHARE_TEXT_SKILL = "スキル「<name>」を覚えた！";
    static constexpr const char* SHARE_TEXT_ZUKAN_NIWATORI = "ニワトリ図鑑\u3000No.<no>「<name>」";
    static constexpr const char* SHARE_TEXT_ZUKAN_NINGEN = "人間図鑑\u3000No.<no>「<name>」";
    static constexpr const char* SHARE_TEXT_COMPLETE = "モフランドが完成したよ！";
    static constexpr const char* SHARE_TEXT_KANEMOCHI = "金持ちを<num>人倒したよ！";

    static constexpr double PICTURE_WIDTH = 480;
    static constexpr double PICTURE_HEIGHT = 300;

    explicit SharePop(GameContextPtr context);
    // Callers may pass four more numbers; none of them is used.
    void startPop(int tag, bool rectanVisible, int no = 0);
    void play_loop() override;

    // The whole message for an occasion line: title, link, line and tag; the first "@" becomes a line break.
    static std::string composeMessage(const GameContext& context, const std::string& line);
    // The occasion's line with its name, number or count filled in.
    static std::string occasionLine(const GameContext& context, int tag, int no);
    // The bubble frame of the fever's knock-out count.
    static int bubbleFrame(int knockOuts);

private:
    void composeArt(int tag, int no);
};

// The completed game's certificate, 477 x 639, dated the day it is made; it never brings the rectangle
// ad back.
class Share2Pop : public SharePopBase {
public:
    static constexpr const char* SYMBOL = "Share2Pop";
    static constexpr double PICTURE_WIDTH = 477;
    static constexpr double PICTURE_HEIGHT = 639;

    explicit Share2Pop(GameContextPtr context);
    // Only the completed game's line; the number and the rectangle-ad flag are not used.
    void startPop(int tag, bool rectanVisible, int no = 0);
};

}  // namespace mofu
