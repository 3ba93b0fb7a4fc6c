/*
 * Opens a web page of apps in an overlay that covers the display. The overlay is laid out once in
 * build, which also gives the page loader its address and its frame, and then waits off the stage.
 * Opening moves it to the origin and starts the loader; closing moves it away, parks the page and
 * tells the owner. Loading ends in _complete or _error, which decide whether the notice shows in
 * the frame.
 */
#include "ads/Appjisha.h"

#include "ads/OwnPageRules.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObjectContainer.h"

namespace mofu {

// ---------------------------------------------------------------- the page

AdAppJisha::AdAppJisha(Appjisha& overlay, const OwnPageEnv& env, int displayWidth, int displayHeight)
    : OwnPageLoader(overlay, env, NativeWebViewPackage::TYPE_WALL, -2000) {
    // The 620 and the 120 repeat the frame's insets in build: a display of 640 by 1280 asks for a
    // page of 620 by 1160. Change them together.
    adUrl = "https://" + env.domain + "/prof/index_ver3.php?app_id=" + std::to_string(env.appID) + "&v_no=" + env.vNo +
            "&width=620&height=" + std::to_string(displayHeight - 120) +
            "&airVer=" + std::to_string(ownpage::runtimeVersionNumber(env.airVer)) + "&platform=native";
    _createWebView();
}

// The frame is cut to whole units.
void AdAppJisha::_set(double x, double y, double w, double h) {
    setFlg = 1;
    adX = static_cast<int>(x);
    adY = static_cast<int>(y);
    adW = static_cast<int>(w);
    adH = static_cast<int>(h);
}

void AdAppJisha::_start() {
    startFlg = 1;
    _createWebView();
    showOrLoad(ngFlg == 0);
}

void AdAppJisha::_stop() {
    startFlg = 0;
    park();
}

// ---------------------------------------------------------------- the overlay

std::shared_ptr<Appjisha> Appjisha::create(const std::shared_ptr<rt::DisplayObjectContainer>& document, OwnPageEnv env,
                                           int mode, Bitmap haikei, Bitmap closeButton, Bitmap title, std::string lang) {
    std::shared_ptr<Appjisha> a(new Appjisha(document, std::move(lang)));
    a->build(std::move(env), std::move(haikei), std::move(closeButton), std::move(title));
    return a;
}

Appjisha::Appjisha(std::weak_ptr<rt::DisplayObjectContainer> document, std::string lang)
    : OwnPageOverlay("Appjisha", std::move(document), std::move(lang)) {}

void Appjisha::build(OwnPageEnv env, Bitmap haikei, Bitmap closeButton, Bitmap title) {
    buildFrom(SYMBOL);
    const auto size = ownpage::displaySize(env.screen.resolutionX, env.screen.resolutionY, env.desktop, HEIGHT_CAP);
    displayWidth_ = size.width;
    displayHeight_ = size.height;
    // Half of what the display has beyond the 640 by 1120 layout. At 640 by 1280 ex is 0 and ey is
    // 80, so the top parts move up by 80 and the layout stays centred.
    const double ex = (displayWidth_ - 640) / 2, ey = (displayHeight_ - 1120) / 2;

    const auto putPicture = [this](const char* holder, const Bitmap& data, bool centred) {
        auto box = partAs<rt::DisplayObjectContainer>(holder);
        // A part absent from the symbol or a picture not supplied is skipped, and the overlay
        // works without it.
        if (!box || !data) return;
        auto pic = std::make_shared<rt::Bitmap>(data, true);
        if (centred) pic->setPosition(-data->width() / 2.0, -data->height() / 2.0);
        box->addChild(pic);
    };
    putPicture("mc_haikei", haikei, true);
    putPicture("button_close", closeButton, false);
    putPicture("mc_moji", title, false);

    auto close = part("button_close");
    auto moji = part("mc_moji");
    auto in = part("mc_in");
    if (close) close->setPosition(close->x() + ex, close->y() - ey);
    if (moji) moji->setPosition(moji->x() - ex, moji->y() - ey);
    if (in) {
        in->setPosition(in->x() - ex, in->y() - ey);
        in->setWidth(displayWidth_ - 20);
        in->setHeight(displayHeight_ - 120);
    }
    if (auto bg = part("mc_haikei")) bg->setY(560);
    if (auto cover = part("mc_blackCover")) cover->setY(560);
    auto loading = partAs<rt::MovieClip>("anim_loading");
    // Reads the frame's height, so it must follow the resizing above.
    if (loading && in) loading->setY(in->y() + in->height() / 2);
    auto notice = partAs<rt::DisplayObjectContainer>("mc_notice");
    if (notice && in) notice->setY(in->y() + in->height() / 2);

    // Needs the display size for the page address, and must exist before a close button can act,
    // because call_stop uses it unchecked.
    adAppJisha_ = std::make_unique<AdAppJisha>(*this, env, static_cast<int>(displayWidth_), static_cast<int>(displayHeight_));
    listenClose(close);
    listenClose(part("mc_notice/closeBtn"));
    // Closed means moved off the stage, not invisible; _start brings it back to 0, 0.
    setPosition(-3000, -3000);
    bringToTop();
    if (in) adAppJisha_->_set(in->x(), in->y(), in->width(), in->height());
    if (loading) loading->stop();
    stop();
}

void Appjisha::_start() {
    bringToTop();
    setPosition(0, 0);
    // Clears the notice that an earlier failed opening may have left.
    showNotice(false);
    if (stat_ != STAT_SUCCESS) showLoading(true);
    adAppJisha_->_start();
}

void Appjisha::call_stop(int flag) {
    // The callback may drop the owner's last reference, so this one keeps the overlay alive until
    // the call returns.
    const auto keep = self();
    setPosition(-3000, -3000);
    adAppJisha_->_stop();
    // Calls a copy, so the callback may replace or clear stopCallback_ while it runs.
    if (auto f = stopCallback_) f(flag);
}

void Appjisha::_complete() {
    showNotice(false);
    OwnPageOverlay::_complete();
}

void Appjisha::_error() {
    // Anything but success makes the next _start show the loading animation again.
    stat_ = STAT_FAILURE;
    // The frame stays for the player to close; it no longer claims to be loading but says why it is empty.
    showLoading(false);
    showNotice(true);
    if (auto f = failedCallback_) f();
}

void Appjisha::showNotice(bool on) {
    if (auto notice = part("mc_notice")) notice->setVisible(on);
}

}  // namespace mofu
