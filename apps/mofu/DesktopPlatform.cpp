/*
 * Builds the desktop's AppPlatform in dependency order: settings first, then the services, with
 * those that take another service after the one they take.
 */
#include "DesktopPlatform.h"

#include "platform/DiskFiles.h"
#include "platform/Extensions.h"
#include "platform/PageCardWebView.h"
#include "platform/desktop/CurlHttpClient.h"
#include "platform/desktop/DesktopShareSheet.h"
#include "platform/desktop/DesktopWindowEvents.h"
#include "platform/desktop/SdlClipboard.h"
#include "platform/desktop/SdlMixerSound.h"
#include "platform/desktop/XdgBrowser.h"

namespace mofu {

std::shared_ptr<AppPlatform> makeDesktopPlatform(plat::Settings settings) {
    auto p = std::make_shared<AppPlatform>();
    // The parameter is moved from here, so the lines below read p->settings instead.
    p->settings = std::move(settings);
    p->windowEvents = std::make_shared<plat::DesktopWindowEvents>();
    p->sound = std::make_shared<plat::SdlMixerSound>();
    plat::CurlHttpClient::Options http;
    http.caFile = p->settings.caFile;
    p->http = std::make_shared<plat::CurlHttpClient>(http);
    p->clipboard = std::make_shared<plat::SdlClipboard>();
    p->browser = std::make_shared<plat::XdgBrowser>();
    p->webViews = std::make_shared<plat::PageCardWebViews>(p->http);
    // With --area, main has already appended area-check to storageDir.
    p->files = std::make_shared<plat::DiskFiles>(p->settings.storageDir.string(), p->settings.installDir.string());
    p->extensions = std::make_shared<plat::NullExtensions>();
    // Clipboard and files must be set by now: files is dereferenced here, and a clipboard not yet
    // made would be passed as null.
    p->shareSheet = std::make_shared<plat::DesktopShareSheet>(p->clipboard, p->files->storageFolder());
    return p;
}

}  // namespace mofu
