/*
 * Drives the town map popup and the popup that announces a finished town. The map writes its
 * names, icons and markers once, at construction, from the shared player state. startPop then
 * either opens it for browsing, where the arrows turn pages, or starts the walk, where play_loop
 * times the page turn and brings the close button back at the end label. Closing after a walk
 * writes the new starting state to the player and asks the host to reload. The announcement locks
 * its close button until a set frame, and its close undoes what its opening did to ads, capture
 * flags and music.
 */
#include "Pop/navigation/WorldMapPop.h"

#include <string>

#include "Pop/PopParts.h"
#include "ads/AdManager.h"
#include "runtime/Bitmap.h"
#include "runtime/TextField.h"
#include "shell/BitmapDataMaster.h"
#include "shell/ButtonManager.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

constexpr const char* kTravel = "_mc/worldmap_mofu_idou";
constexpr const char* kClose = "worldmapButton/closeBtn";
constexpr const char* kMigi = "worldmapButton/migi";
constexpr const char* kHidari = "worldmapButton/hidari";

std::string numbered(const char* stem, int i) { return std::string("_mc/") + stem + std::to_string(i); }

}  // namespace

WorldMapPop::WorldMapPop(GameContextPtr context, std::weak_ptr<PopHost> host)
    : BasePop(std::move(context), "WorldMapPop", {{kClose, BTN_FLG_CLOSE, "SE_button_ng"}}), host_(std::move(host)) {
    if (ctx().pro) build(*ctx().pro);
}

std::shared_ptr<rt::MovieClip> WorldMapPop::travel() const { return partAs<rt::MovieClip>(kTravel); }

void WorldMapPop::build(Pro& p) {
    town_ = p.selectFieldKey;
    endless_ = p.ed == 1;
    for (int i = 1; i <= TOWNS; ++i) {
        popparts::show(*this, numbered("worldmap_icon_clear_", i), false);
        popparts::show(*this, numbered("mofu_now_", i), false);
        popparts::show(*this, numbered("now_icon_", i), false);
        auto name = partAs<rt::TextField>(numbered("map_name_text_", i));
        // A town past the end of fieldStatus counts as not cleared, so a short vector is never
        // read out of range.
        const bool cleared = i < static_cast<int>(p.fieldStatus.size()) && p.fieldStatus[i] != 0;
        const std::string townName = p.dataTables ? p.dataTables->getMapDataName(i) : std::string();
        bool lowered = false;
        if (!cleared) {
            if (name) {
                name->setHtmlText(popparts::colored(UNKNOWN_NAME, UNKNOWN_COLOR));
                name->setY(name->y() + 10);
            }
            lowered = true;
        } else {
            if (name) name->setHtmlText(townName);
            popparts::show(*this, numbered("worldmap_icon_clear_", i), true);
        }
        if (i == town_) {
            if (name) {
                name->setHtmlText(townName);
                // The current town shows its real name even when not cleared, so the shift for the
                // placeholder is taken back: a field at y 50 goes to 60 above and returns to 50
                // here.
                if (lowered) name->setY(name->y() - 10);
            }
            popparts::show(*this, numbered("mofu_now_", i), true);
            popparts::show(*this, numbered("now_icon_", i), true);
        }
    }
    popparts::show(*this, kMigi, false);
    popparts::show(*this, kHidari, false);
    popparts::show(*this, kTravel, true);
    // With ed at 1 there is no current town to mark: the loop's markers are hidden again and the
    // route rests on the label town11.
    if (endless_) {
        for (int i = 1; i <= TOWNS; ++i) {
            popparts::show(*this, numbered("mofu_now_", i), false);
            popparts::show(*this, numbered("now_icon_", i), false);
        }
        popparts::show(*this, std::string(kTravel) + "/map_move_niwatori", false);
        if (auto t = travel()) t->gotoAndStop("town11");
    }
}

void WorldMapPop::startPop(bool move) {
    moveFlg = move;
    BasePop::startPop();
    // The arrows act inside the popup at once, without a flag.
    if (ctx().buttons) {
        // The listeners hold a weak pointer, so the buttons do not keep the popup alive and a tap
        // after its end does nothing.
        std::weak_ptr<WorldMapPop> weak = self<WorldMapPop>();
        if (auto b = part(kMigi))
            ctx().buttons->addEventListenerDownUp(b, [weak](rt::MouseEvent&) {
                if (auto s = weak.lock()) s->onMigiBtn();
            }, BUTTON_SCALE);
        if (auto b = part(kHidari))
            ctx().buttons->addEventListenerDownUp(b, [weak](rt::MouseEvent&) {
                if (auto s = weak.lock()) s->onHidariBtn();
            }, BUTTON_SCALE);
        for (const char* path : {kMigi, kHidari})
            if (auto b = part(path)) ctx().buttons->changeSoundEfect(b, "SE_button_ok");
    }
    auto t = travel();
    // The walk starts at the label of the town being left: for town 4 it plays from town3. The
    // markers of both towns stay hidden meanwhile, and so does the close button until play_loop
    // sees town3_end.
    if (moveFlg) {
        popparts::show(*this, kTravel, true);
        popparts::show(*this, std::string(kTravel) + "/map_move_niwatori", true);
        if (t) t->gotoAndPlay("town" + std::to_string(town_ - 1));
        for (int i : {town_ - 1, town_}) {
            popparts::show(*this, numbered("mofu_now_", i), false);
            popparts::show(*this, numbered("now_icon_", i), false);
        }
        popparts::show(*this, kClose, false);
        popparts::show(*this, kMigi, false);
        popparts::show(*this, kHidari, false);
        // Town 6 still opens on page 1 here, unlike when browsing, because its walk begins at town
        // 5 on that page. play_loop turns the page later.
        showPage(town_ > 6 ? 2 : 1);
        return;
    }
    if (!endless_) {
        // Browsing jumps to the end of the last walk, such as town3_end for town 4. Town 1 has no
        // walk into it, so the whole route is hidden.
        if (town_ > 1) {
            popparts::show(*this, std::string(kTravel) + "/map_move_niwatori", false);
            if (t) t->gotoAndPlay("town" + std::to_string(town_ - 1) + "_end");
        } else {
            popparts::show(*this, kTravel, false);
        }
    }
    if (town_ > 5) {
        showPage(2);
        popparts::show(*this, kHidari, true);
        popparts::show(*this, kMigi, false);
    } else {
        showPage(1);
        // From page 1 the way to page 2 is offered in endless mode alone.
        popparts::show(*this, kMigi, endless_);
    }
}

// Jumps to the resting frame of a page without the turning animation. The arrows are left as they
// are, so callers set them.
void WorldMapPop::showPage(int page) {
    page_ = page;
    gotoAndStop(page == 2 ? PAGE_2_FRAME : PAGE_1_FRAME);
}

void WorldMapPop::onMigiBtn() {
    if (closing()) return;
    page_ = 2;
    gotoAndPlay(TO_PAGE_2_FRAME);
    popparts::show(*this, kMigi, false);
    popparts::show(*this, kHidari, true);
}

void WorldMapPop::onHidariBtn() {
    if (closing()) return;
    page_ = 1;
    gotoAndPlay(TO_PAGE_1_FRAME);
    popparts::show(*this, kHidari, false);
    popparts::show(*this, kMigi, true);
}

void WorldMapPop::play_loop() {
    if (stat == 0) return;
    BasePop::play_loop();
    // stat is read again because the base step may have ended the popup.
    if (stat == 0 || endless_) return;
    auto t = travel();
    if (t && t->currentFrameLabel() == "town" + std::to_string(town_ - 1) + "_end") popparts::show(*this, kClose, true);
    // The rest serves the walk from town 5 to town 6, which crosses from one page to the other.
    if (!moveFlg || town_ != 6) return;
    const int fps = ctx().fps;
    ++moveCount;
    ++moveNiwatoriCount;
    // At 30 fps the page turns on the 31st call and the walk resumes on the 61st. Setting a
    // counter to -10000 stands in for a done flag: it would need over 10000 further calls to fire
    // again.
    if (moveCount > fps) {
        page_ = 2;
        gotoAndPlay(TO_PAGE_2_FRAME);
        moveCount = -10000;
    }
    if (moveNiwatoriCount > 2 * fps) {
        if (t) t->gotoAndPlay(WALK_PAGE_2_FRAME);
        moveNiwatoriCount = -10000;
    }
}

void WorldMapPop::closePop() {
    // Tested before the base close, so a second call cannot reset the player state or reload
    // twice.
    if (closing()) return;
    BasePop::closePop();
    if (moveFlg && ctx().pro) {
        Pro& p = *ctx().pro;
        p.selectAreaKey = 1;
        p.niwatoriSortieCount = 0;
        if (static_cast<int>(p.getBadgeLevels.size()) > Pro::BADGE_MOTHER_MOVE_NO)
            p.getBadgeLevels[Pro::BADGE_MOTHER_MOVE_NO] = 0;
        // The area, sortie count and badge level are in place before the reload is requested,
        // while the three flags below are set after that call returns. A host that is gone skips
        // the reload but not the flags.
        if (auto host = host_.lock()) host->reloadScene();
        p.nextAreaViewFlg = true;
        p.areaOpenAnimeFlg = true;
        p.fieldScrollFlg = false;
    }
}

// ---------------------------------------------------------------------------------------------------

NextAreaPop::NextAreaPop(GameContextPtr context) : BasePop(std::move(context), "NextAreaPop", {{"closeBtn", BTN_FLG_CLOSE, ""}}) {
    popparts::show(*this, "adDummy", false);
    if (!ctx().pro) return;
    const int town = ctx().pro->selectFieldKey;
    if (ctx().pro->dataTables)
        popparts::setText(*this, "nextarea_text_townname/townname_text", ctx().pro->dataTables->getMapDataName(town));
    auto holder = partAs<rt::DisplayObjectContainer>("nextarea_build_all/nextarea_build");
    if (holder && ctx().bitmaps) {
        if (auto bmp = ctx().bitmaps->getBuildElement(town, LAST_BOSS_PICTURE)) {
            // The offset of half its size puts the picture's centre on the holder's origin, so
            // halving the holder's scale keeps it centred: a 400 by 300 picture sits at -200, -150
            // and shows as 200 by 150.
            auto pic = std::make_shared<rt::Bitmap>(bmp);
            pic->setPosition(-pic->width() / 2, -pic->height() / 2);
            holder->addChild(pic);
        }
        holder->setScaleX(0.5);
        holder->setScaleY(0.5);
    }
}

void NextAreaPop::startPop() {
    BasePop::startPop();
    if (ctx().ads) {
        ctx().ads->showRectan(part("adDummy").get());
        ctx().ads->closeFooter();
    }
    popparts::setTappable(*this, "closeBtn", false);
}

void NextAreaPop::play_loop() {
    if (stat == 0) return;
    BasePop::play_loop();
    // The test is for equality, so a call has to find the timeline exactly on this frame for the
    // button to unlock.
    if (stat > 0 && !closing() && currentFrame() == CLOSE_ENABLED_FRAME) popparts::setTappable(*this, "closeBtn", true);
}

void NextAreaPop::closePop() {
    if (closing()) return;
    BasePop::closePop();
    popparts::setTappable(*this, "closeBtn", false);
    closeRectanAndShowFooter();
    if (ctx().pro) {
        // Both capture flags are cleared here, after the closing guard, so this happens once per
        // close.
        ctx().pro->cageOpenFlg = false;
        ctx().pro->cageStopFlg = false;
    }
    playBGM("BGM_main");
}

}  // namespace mofu
