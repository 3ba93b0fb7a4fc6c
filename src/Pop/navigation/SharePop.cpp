/*
 * Builds the share popups: a text for the occasion, a composed picture, and a snapshot of that
 * picture taken at the opening. SharePop first fills the picture clip with art for the tag, then
 * the shared open() makes the message and captures the clip; Share2Pop writes the date into its
 * certificate in the constructor and goes through the same open(). shareStart later passes the
 * stored message and bitmap to the share sheet, so repeated shares send the same content.
 */
#include "Pop/navigation/SharePop.h"

#include <cstdio>
#include <string_view>

#include "Pop/PopParts.h"
#include "ads/AdManager.h"
#include "common/Tutility.h"
#include "kilnkit/utility/Str.h"
#include "runtime/BitmapData.h"
#include "runtime/MovieClip.h"
#include "runtime/Clock.h"
#include "runtime/TextField.h"
#include "services/SysUtil.h"
#include "shell/BitmapDataMaster.h"
#include "common/AppIdentity.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

using popparts::show;

constexpr const char* kPicture = "_mc/pictureMC/picture";
constexpr std::string_view kArtHolders[] = {"shareAnime", "niwatoriAnime", "skillAnime", "niwatoriZukanAnime", "enemyAnime"};
constexpr std::string_view kRichPieces[] = {"kanemochi", "kanemochi_hukidashi", "kanemochi_knockout_title",
                                            "kanemochi_knockout"};

std::string inPicture(std::string_view name) { return std::string(kPicture) + "/" + std::string(name); }

// Escapes the message for the HTML text field, one character at a time, so the ampersands it adds
// are not escaped again. Bytes of multi-byte characters pass through unchanged. Only the displayed
// text goes through here; shareMessage stays plain for the share sheet.
std::string htmlOf(const std::string& message) {
    std::string out;
    for (char c : message) {
        if (c == '\n') out += "<br>";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

}  // namespace

SharePop::SharePop(GameContextPtr context)
    : SharePopBase(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"}, {"_mc/shareBtn", BTN_FLG_SHARE, "SE_button_ok"}}) {
    for (auto name : kArtHolders) {
        auto holder = part(inPicture(name));
        // Gives the holder a one-pixel bitmap until composeArt puts the real art in. Only
        // shareAnime stays visible, since composeArt fills it whatever the tag.
        popparts::putCentred(holder, std::make_shared<rt::BitmapData>(1, 1, true, 0));
        if (name != "shareAnime") show(holder, false);
    }
    for (auto name : kRichPieces) show(part(inPicture(name)), false);
}

// Maps a count to frames 1 to 5 by upper bounds: 3 and 4 give frame 2, 7 to 9 give frame 4, and 10
// or more stays on frame 5. Zero falls into frame 1.
int SharePop::bubbleFrame(int n) {
    if (n <= 2) return 1;
    if (n <= 4) return 2;
    if (n <= 6) return 3;
    if (n <= 9) return 4;
    return 5;
}

std::string SharePop::occasionLine(const GameContext& c, int tag, int no) {
    Tables* t = c.pro ? c.pro->dataTables.get() : nullptr;
    // Takes the table getter as a member pointer, so the cases differ only in text and getter.
    // Without tables the name is empty and the line is still built.
    auto name = [&](const std::string& (Tables::*get)(int)) { return t ? ((*t).*get)(no) : std::string(); };
    std::string line;
    switch (tag) {
        case SHARE_TAG_BADGE: line = Str::replaceFirst(SHARE_TEXT_BADGE, "<name>", name(&Tables::getBadgeData2Name)); break;
        case SHARE_TAG_NIWATORI: line = Str::replaceFirst(SHARE_TEXT_NIWATORI, "<name>", name(&Tables::getNiwatoriDataName)); break;
        case SHARE_TAG_SKILL: line = Str::replaceFirst(SHARE_TEXT_SKILL, "<name>", name(&Tables::getSkillDataName)); break;
        case SHARE_TAG_ZUKAN_NIWATORI:
            line = Str::replaceFirst(SHARE_TEXT_ZUKAN_NIWATORI, "<name>", name(&Tables::getNiwatoriDataName));
            break;
        case SHARE_TAG_ZUKAN_NINGEN: line = Str::replaceFirst(SHARE_TEXT_ZUKAN_NINGEN, "<name>", name(&Tables::getEnemyDataName)); break;
        case SHARE_TAG_COMPLETE: line = SHARE_TEXT_COMPLETE; break;
        case SHARE_TAG_KANEMOCHI:
            line = Str::replaceFirst(SHARE_TEXT_KANEMOCHI, "<num>", std::to_string(c.pro ? c.pro->kanemochiKnockOutCount : 0));
            break;
        // The menu tag and unknown tags both end here.
        default: line = SHARE_TEXT_MENU; break;
    }
    // Done once after the switch for all occasions; three of the texts, the new chicken and the
    // two picture books, carry the number placeholder.
    line = Str::replaceFirst(line, "<no>", std::to_string(no));
    return line;
}

std::string SharePop::composeMessage(const GameContext& c, const std::string& line) {
    const std::string& domain = c.domain;
    const std::string& scheme = c.scheme;
    std::string message = std::string(appName) + "\n" + "アプリ→" + "https://" + domain + "/" + scheme + "\n" + line +
                          "\n" + "#" + appName;
    // The search covers the whole message, so an "@" ahead of the occasion line would use up the
    // one replacement.
    message = Str::replaceFirst(message, "@", "\n");
    return message;
}

// Shows and fills the holders that belong to the tag. It has to run before open(), which captures
// the picture clip as it stands.
void SharePop::composeArt(int tag, int no) {
    if (!ctx().bitmaps) return;
    auto& bmp = *ctx().bitmaps;
    // Hands the holder back so that a case can go on to adjust it, as the enemy case does with its
    // scale.
    auto art = [&](std::string_view holder, std::shared_ptr<rt::BitmapData> p) {
        auto h = part(inPicture(holder));
        show(h, true);
        popparts::putCentred(h, std::move(p));
        return h;
    };
    art("shareAnime", bmp.getShareElement(tag));
    switch (tag) {
        case SHARE_TAG_BADGE: art("skillAnime", bmp.getBadgeElement(no)); break;
        case SHARE_TAG_NIWATORI: art("niwatoriAnime", bmp.getNiwatoriElement(no, 1)); break;
        case SHARE_TAG_SKILL: art("skillAnime", bmp.getItemIconElement(no)); break;
        case SHARE_TAG_ZUKAN_NIWATORI: art("niwatoriZukanAnime", bmp.getNiwatoriElement(no, 1)); break;
        case SHARE_TAG_ZUKAN_NINGEN: {
            auto h = art("enemyAnime", bmp.getEnemyAttackElement(no, 1));
            // Enemies with boss value 2 are drawn at 70 percent. Missing tables count as not big,
            // and the scale is set in both cases, so an earlier 0.7 can't linger.
            const bool big = ctx().pro && ctx().pro->dataTables && ctx().pro->dataTables->getEnemyDataBoss(no) == 2;
            if (h) h->setScaleX(big ? 0.7 : 1), h->setScaleY(big ? 0.7 : 1);
            break;
        }
        case SHARE_TAG_KANEMOCHI: {
            const int count = ctx().pro ? ctx().pro->kanemochiKnockOutCount : 0;
            for (auto name : kRichPieces) show(part(inPicture(name)), true);
            if (auto bubble = partAs<rt::MovieClip>(inPicture("kanemochi_hukidashi"))) bubble->gotoAndStop(bubbleFrame(count));
            if (auto t = partAs<rt::TextField>(inPicture("kanemochi_knockout/kanemochi_knockout_text")))
                t->setText(std::to_string(count) + "人");
            break;
        }
        default: break;
    }
}

// The order matters: the line is stored before the message is composed from it, and the bitmap is
// taken last.
void SharePopBase::open(int tag, bool rectan, std::string line, const char* picturePath, double width, double height) {
    BasePop::startPop();
    playSE("SE_button_ok");
    shareMode = tag;
    rectanVisible = rectan;
    if (ctx().ads) ctx().ads->closeRectan();
    shareString = std::move(line);
    shareMessage = SharePop::composeMessage(ctx(), shareString);
    if (auto t = partAs<rt::TextField>("_mc/shareHonbun")) t->setHtmlText(htmlOf(shareMessage));
    if (auto picture = part(picturePath))
        shareBitmapData = Tutility::mcToBitmapData(*picture, -width / 2, -height / 2, width, height, 1);
}

bool SharePopBase::shareStart() { return SysUtil::openShare(shareMessage, shareBitmapData); }

void SharePop::startPop(int tag, bool rectan, int no) {
    composeArt(tag, no);
    open(tag, rectan, occasionLine(ctx(), tag, no), kPicture, PICTURE_WIDTH, PICTURE_HEIGHT);
}

void SharePop::play_loop() {
    if (stat == 0) return;
    // Only a popup opened with the rectangle-ad flag asks for the ad again, and not before its
    // timeline stands on the last frame.
    if (currentFrame() >= totalFrames() && rectanVisible)
        if (ctx().ads) ctx().ads->showRectan();
    BasePop::play_loop();
}

Share2Pop::Share2Pop(GameContextPtr context)
    : SharePopBase(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"}, {"_mc/shareBtn", BTN_FLG_SHARE, "SE_button_ok"}}) {
    if (!ctx().clock) return;
    const rt::LocalDateTime now = ctx().clock->localNow();
    char digits[32];
    // Year 2031, month 4, day 9 gives "20310409", so year_4 receives 2 and date_1 receives 9. The
    // field order below must match this digit order, and the remainders keep the parts within
    // four, two and two digits.
    std::snprintf(digits, sizeof digits, "%04d%02d%02d", now.year % 10000, now.month % 100, now.day % 100);
    constexpr const char* fields[] = {"year_4", "year_3", "year_2", "year_1", "month_2", "month_1", "date_2", "date_1"};
    for (int i = 0; i < 8; ++i)
        if (auto t = partAs<rt::TextField>(std::string("_mc/pictureMC/") + fields[i])) t->setText(std::string(1, digits[i]));
}

void Share2Pop::startPop(int tag, bool, int) {
    // Tag 7 is the only occasion of the certificate.
    open(tag, false, SharePop::occasionLine(ctx(), SharePop::SHARE_TAG_COMPLETE, 0), "_mc/pictureMC", PICTURE_WIDTH, PICTURE_HEIGHT);
}

}  // namespace mofu
