#include "services/SysUtil.h"

#include <stdexcept>

#include "kilnkit/core/Log.h"
#include "platform/Browser.h"
#include "shell/App.h"
#include "shell/Main.h"

namespace mofu {

void SysUtil::openUrl(const std::string& url) {
    try {
        Main* m = Main::getInstance();
        if (m && m->platform().browser) m->platform().browser->openUrl(url);
    } catch (const std::exception& e) {
        Log::logWarning("SysUtil", std::string("openUrl() @ ") + e.what());
    }
}

void SysUtil::openContact() { throw std::runtime_error("問い合わせを使うには ServerAccessManager が必要。"); }

}  // namespace mofu
