// The ad manager's own-company pages: the full-screen page the title opens and the app wall.
#include "ads/AdManager.h"
#include "ads/Appjisha.h"
#include "ads/Zengamen.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Runtime.h"
#include "runtime/SymbolLibrary.h"

namespace mofu {

namespace {

// Gives null both when no runtime is current and when the library has no result for the name, so
// the caller must accept a missing image.
std::shared_ptr<rt::BitmapData> packagedBitmap(const std::string& name) {
    rt::Runtime* r = rt::Runtime::current();
    return r ? r->library().bitmap(name) : nullptr;
}

// Empties the member before the page leaves its parent, so code run by the removal already sees no
// page, while the local copy keeps it alive until the end. The member must not be null on entry,
// because the copy is dereferenced unchecked.
template <class Page>
void dropPage(std::shared_ptr<Page>& page) {
    const auto keep = std::move(page);
    page.reset();
    if (auto p = keep->parent()) p->removeChild(keep);
}

}  // namespace

void AdManager::useJishaZengamen(double haikeiAlpha) {
    jishaZengamenUsable_ = true;
    jishaZengamenHaikeiAlpha_ = haikeiAlpha;
    note("useJishaZengamen()");
    // A repeated call only changes the alpha of the page already built.
    if (jishaZengamen_) jishaZengamen_->set_alpha(haikeiAlpha);
    else makeJishaZengamen();
}

void AdManager::makeJishaZengamen() {
    jishaZengamen_ = Zengamen::create(displayList_, pageEnv_, lang);
    jishaZengamen_->set_alpha(jishaZengamenHaikeiAlpha_);
    jishaZengamen_->setStopCallback(rt::bindWeak(lifetime_, [this](int flg) { jishaZengamenClosedCallback(flg); }));
}

bool AdManager::isShownJishaZengamen() const { return jishaZengamen_ && jishaZengamen_->isStart(); }

// The overlay and the wall are closed before the ads are hidden. Stopping a running wall can lead
// to jishaWallClosedCallback, which unhides the ads, so the reverse order could leave them visible
// over the page.
void AdManager::openJishaZengamen() {
    if (!jishaZengamenUsable_) {
        logDebug("showJishaZengamen() @ 自社全画面は有効化されていません。");
        return;
    }
    if (!jishaZengamen_) makeJishaZengamen();
    closeInterAdMC();
    closeJishaWall();
    hideAllAds();
    ++jishaZengamenCount_;
    note("openJishaZengamen()");
    // Held for the call: a page that fails at once may be closed from inside it.
    const auto page = jishaZengamen_;
    page->_start();
}

void AdManager::closeJishaZengamen() {
    if (!jishaZengamen_) return;
    const auto page = jishaZengamen_;
    if (page->isStart()) page->call_zengamen_stop(0);
    // Stopping may already have dropped or replaced the page from inside its callback. Only the
    // page this call began with is dropped, which also keeps null out of dropPage.
    if (jishaZengamen_ == page) dropPage(jishaZengamen_);
}

void AdManager::jishaZengamenClosedCallback(int flg) {
    logDebug("jishaZengamenClosedCallback() @ flg: " + std::to_string(flg));
    unHideAllAds();
}

// Stores only names. The bitmaps are looked up when showJishaWall builds a wall, so a wall already
// built keeps its old images until it is closed.
void AdManager::useJishaWall(const std::string& haikei, const std::string& closeButton, const std::string& title) {
    jishaWallUsable_ = true;
    jishaWallHaikei_ = haikei;
    jishaWallCloseButton_ = closeButton;
    jishaWallTitle_ = title;
    note("useJishaWall(" + haikei + "," + closeButton + "," + title + ")");
}

bool AdManager::isShownJishaWall() const { return jishaWall_ && jishaWall_->isStart(); }

void AdManager::showJishaWall() {
    if (!jishaWallUsable_) {
        logDebug("showJishaWall() @ 自社ウォールは作成されていません。");
        return;
    }
    note("showJishaWall()");
    if (!jishaWall_) {
        jishaWall_ = Appjisha::create(displayList_.lock(), pageEnv_, 1, packagedBitmap(jishaWallHaikei_),
                                      packagedBitmap(jishaWallCloseButton_), packagedBitmap(jishaWallTitle_), lang);
        jishaWall_->setStopCallback(rt::bindWeak(lifetime_, [this](int flg) { jishaWallClosedCallback(flg); }));
    }
    closeInterAdMC();
    closeJishaZengamen();
    hideAllAds();
    // The local copy keeps the wall alive if starting it leads back to closeJishaWall, which
    // empties the member.
    const auto wall = jishaWall_;
    wall->_start();
}

void AdManager::closeJishaWall() {
    if (!jishaWall_) return;
    const auto wall = jishaWall_;
    if (wall->isStart()) wall->call_stop(0);
    if (jishaWall_ == wall) dropPage(jishaWall_);
}

void AdManager::jishaWallClosedCallback(int flg) {
    logDebug("jishaWallClosedCallback() @ flg: " + std::to_string(flg));
    unHideAllAds();
}

}  // namespace mofu
