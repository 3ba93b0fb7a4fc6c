/*
 * Passes a text, picture and link to the platform's share sheet and pauses the app meanwhile.
 * shareStrImage() sets open_ and pauses; the sheet's closed report reaches onReport(), which
 * clears open_ and resumes. A share that throws resumes the app itself.
 */
#include "services/MyShare.h"

#include <stdexcept>

#include "platform/ShareSheet.h"
#include "runtime/BitmapData.h"

namespace mofu {
namespace {

plat::ShareContent contentOf(const std::string& msg, const std::shared_ptr<rt::BitmapData>& img, const std::string& url) {
    plat::ShareContent c;
    c.text = msg;
    c.url = url;
    // A disposed bitmap is treated like none, and the text and link are still shared.
    if (img && !img->disposed()) {
        plat::RgbaImage picture;
        picture.width = img->width();
        picture.height = img->height();
        // The pixels are copied, so the caller may dispose of the bitmap while the sheet is open.
        picture.rgba.assign(img->pixels(), img->pixels() + img->byteSize());
        c.picture = std::move(picture);
    }
    return c;
}

}  // namespace

MyShare::MyShare(std::shared_ptr<plat::ShareSheet> sheet, AppPause appPause, bool enableDebugLog)
    : SystemBaseClass("MyShare", enableDebugLog), sheet_(std::move(sheet)), appPause_(std::move(appPause)) {
    logInfo(std::string("MyShare Ver.") + VERSION + ", Share.VERSION:" + (sheet_ ? sheet_->version() : "ERROR"));
    isSupportedPlatform = sheet_ && sheet_->isSupported();
    if (!isSupportedPlatform) {
        logInfo("この端末はサポートされていません。");
        return;
    }
    sheet_->setListener(rt::bindWeak(lifetime_, [this](const plat::ShareSheetReport& r) { onReport(r); }));
}

void MyShare::shareStrImage(const std::string& msg, const std::shared_ptr<rt::BitmapData>& img, const std::string& url) {
    logDebug("shareStrImage() @ msg: " + msg + ", img: " + (img ? "yes" : "none") + ", url: " + url);
    const plat::ShareContent content = contentOf(msg, img, url);
    if (!isSupportedPlatform) {
        logInfo("この端末はサポートされていません。");
        try {
            if (sheet_) sheet_->share(content);  // kept on the machine; nothing is shown or sent
        } catch (const std::exception& e) {
            logWarning(std::string("shareStrImage() @ ") + e.what());
        }
        return;
    }
    // Flag and pause come before share(), so that a closed report raised inside that call still
    // finds the share open and resumes the app.
    open_ = true;
    if (appPause_.pause) appPause_.pause();
    try {
        sheet_->share(content);
    } catch (const std::exception& e) {
        logError("toShare でERROR発生");
        logError(e.what());
        // No sheet will report closing, so the app must not stay paused.
        open_ = false;
        if (appPause_.resume) appPause_.resume();
    }
}

void MyShare::onReport(const plat::ShareSheetReport& report) {
    if (report.type != plat::ShareSheetReport::Type::Closed) {
        logDebug(std::string(plat::shareReportName(report.type)) + "::" + report.activity + "::" + report.error);
        return;
    }
    // A closed report with no share open is ignored; resuming then could undo a pause made
    // elsewhere.
    if (!open_) return;
    // Cleared first, so a share started from within resume() keeps its own open mark.
    open_ = false;
    if (appPause_.resume) appPause_.resume();
}

}  // namespace mofu
