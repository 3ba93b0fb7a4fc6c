/*
 * Reads the save data to choose between an install ping, an activity ping and none, then sends the
 * chosen one beside a time-out timer. Success goes through answered(), which updates the save
 * keys; failure and time-out go straight to finish(), which leaves them alone. An unsuccessful
 * ping is therefore still due at the next launch.
 */
#include "services/MyDB.h"

#include "kilnkit/utility/Device.h"
#include "kilnkit/utility/Random.h"
#include "kilnkit/utility/Str.h"
#include "kilnkit/utility/TimeUtil.h"
#include "kilnkit/utility/UrlCoding.h"
#include "runtime/Timer.h"
#include "common/BaseSharedObject.h"
#include "shell/Main.h"

namespace mofu {

MyDB::MyDB(std::shared_ptr<plat::HttpClient> http, std::string domain)
    : BaseClass("MyDB"), http_(std::move(http)), domain_(std::move(domain)) {}

MyDB::~MyDB() { lifetime_.end(); }

std::string MyDB::todayLabel() { return Str::dateFormat(TimeUtil::now(), "yyyy-MM-dd"); }

void MyDB::_install(const std::shared_ptr<BaseSharedObject>& so) {
    // Blocks a second call while a ping is running. It also stays 1 when no ping was due, so later
    // calls return here.
    if (install_chu == 1) return;
    install_chu = 1;
    so_ = so;
    if (!so_) return;
    const std::string os = Device::isIos() ? "1" : "2";
    const std::string base = "https://" + domain_ + "/install/" + Main::appPrefix + "_install.php?ram=" +
                             std::to_string(Random::range(1, 99999)) + "&os=" + os;
    std::string url;
    if (so_->data.get("install").toInt() == 1) {
        const std::string installed = so_->data.get("install_date_label").toString();
        // Due when the last active day differs from today and a usable install date exists; the
        // literal text "undefined" counts as no date.
        const bool due = so_->data.get("active_label").toString() != todayLabel() && !installed.empty() &&
                         installed != "undefined";
        if (due)
            url = base + "&mode=act&app_id=" + std::to_string(Main::appID) +
                  "&install_date=" + UrlCoding::percentEncode(installed);
    } else {
        url = base + "&mode=ini&app_id=" + std::to_string(Main::appID);
    }
    if (url.empty() || !http_) return;  // no ping in this launch

    plat::HttpRequest request = plat::HttpRequest::get(url);
    request.maxReplyBytes = MAX_REPLY_BYTES;
    myLoader_ = http_->send(std::move(request), rt::bindWeak(lifetime_, [this](const plat::HttpResult& r) {
        if (r.ok()) answered();
        else finish();
    }));
    timer_ = rt::Timer::create(TIMEOUT_MS, 1);
    timer_->setOnTimer(rt::bindWeak(lifetime_, [this] { finish(); }));
    timer_->start();
}

void MyDB::answered() {
    install_chu = 0;
    const std::string today = todayLabel();
    // The install date is written once, with the first successful ping. Later answers move
    // active_label alone.
    if (so_->data.get("install").toInt() == 0) {
        so_->data.set("install", 1);
        so_->data.set("install_date_label", today);
    }
    so_->data.set("active_label", today);
    so_->flush();
    finish();
}

// Shared end of answer, failure and time-out. The abort ends a request that timed out, and
// stopping the timer keeps it from firing after an answer.
void MyDB::finish() {
    install_chu = 0;
    myLoader_.abort();
    if (timer_) timer_->stop();
}

}  // namespace mofu
