/*
 * Carries the app's life cycle from start through pause, resume and reboot to exit. init()
 * migrates the save data, measures the screen, builds the ad and platform services and starts the
 * opt-in chain, whose completion runs initAfterOptIn(). Afterwards window events and the share
 * sheet drive deactivate() and activate(), with chudanFlg on Main recording whether the app is
 * paused and chudanSystemFlg whether the pause came from inside the app. A pause writes
 * System.LastLaunch to the save data, and the resume compares it with the clock to choose between
 * carrying on and returning to the title scene. Other services and scenes are reached through
 * Main, and null checks let the steps run when one of them is absent.
 */
#include "shell/MainShori.h"

#include <cmath>
#include <cstdint>

#include "ads/AdManager.h"
#include "ads/MyUMP.h"
#include "kilnkit/utility/Device.h"
#include "platform/DeviceFacts.h"
#include "platform/Http.h"
#include "platform/SoundOutput.h"
#include "runtime/Runtime.h"
#include "runtime/TouchInput.h"
#include "common/BaseSharedObject.h"
#include "savedata/DataBackup.h"
#include "savedata/Migration.h"
#include "services/MyAnalytics.h"
#include "services/MyFirebase.h"
#include "services/MyIDFA.h"
#include "services/MyNotifications.h"
#include "services/MyOptIn.h"
#include "services/MyPushNotifications.h"
#include "services/MyShare.h"
#include "services/MyTenjin.h"
#include "shell/BaseLoading.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "shell/SoundMaster.h"
#include "shell/SceneController.h"
#include "kilnkit/core/ResetStatics.h"

namespace mofu {
namespace {

// Plain pointer without ownership: the first object constructed claims it and its destructor
// clears it, so instance() returns null before and after that object's life.
MainShori* firstInstance = nullptr;

// The own-company pages' needs, once the screen facts and versions are known.
OwnPageEnv ownPageEnv(Main& m) {
    OwnPageEnv e;
    e.webViews = m.platform().webViews;
    e.browser = m.platform().browser;
    e.domain = m.domain;
    e.appID = m.appID;
    e.vNo = MainShori::vNo;
    e.airVer = MainShori::airVer;
    e.redirectHost = m.platform().settings.adRedirectHost;
    e.desktop = Device::isWindows();
    WebViewScreen& s = e.screen;
    // Three kinds of size travel together: the fixed 640 x 1120 design size, the display size
    // init() derived from it, and the resolution and stage size it measured. They are copied by
    // value, so init() must have settled them before this runs.
    s.stageWidth = Main::stageWidth;
    s.stageHeight = Main::stageHeight;
    s.displayWidth = m.displayWidth;
    s.displayHeight = m.displayHeight;
    s.resolutionX = MainShori::screenResolutionX;
    s.resolutionY = MainShori::screenResolutionY;
    s.dpi = plat::deviceIdentity().dpi;
    s.measuredStageWidth = MainShori::STAGE_WIDTH;
    s.measuredStageHeight = MainShori::STAGE_HEIGHT;
    // Decided by a case-sensitive substring search in the manufacturer text, so a value such as
    // "Android Linux" counts as Android.
    s.android = plat::deviceIdentity().manufacturer.find("Android") != std::string::npos;
    return e;
}

}  // namespace

// Play time starts counting here, so the first pause has a reference even if no resume has
// happened yet.
MainShori::MainShori() : SystemBaseClass("MainShori") {
    activatedDate = nowMs();
    if (!firstInstance) firstInstance = this;
}

// A later object that never became the first must not clear the pointer of the one still in use.
MainShori::~MainShori() {
    if (firstInstance == this) firstInstance = nullptr;
}

MainShori* MainShori::instance() { return firstInstance; }

// Returns the values shared by all instances to their state before init(). firstInstance is left
// out because the destructor looks after it.
void MainShori::resetStatics() {
    chudanSystemFlg = false;
    kuroobiFlg = false;
    USE_FILL_BLACK = false;
    STAGE_WIDTH = STAGE_HEIGHT = 0;
    screenResolutionX = screenResolutionY = 0;
    originalDisplayWidth = originalDisplayHeight = 0;
    screenScale = 0;
    airVer.clear();
    vNo.clear();
    DataBackup::resetContext();
}

// Milliseconds on the runtime's epoch clock, or 0 when no runtime is current. Callers divide by
// 1000 where the save data wants seconds.
double MainShori::nowMs() const {
    rt::Runtime* r = rt::Runtime::current();
    return r ? r->epochMs() : 0;
}

std::string MainShori::getAirVerFromManifest() {
    Main* m = Main::getInstance();
    if (!m) return "0";
    const std::string& ns = m->platform().descriptor.runtimeVersion;
    if (ns.empty()) return "0";
    // Keeps what follows the last slash: "a/b/51.1" gives "51.1", and a text without a slash is
    // returned whole.
    const auto slash = ns.rfind('/');
    return slash == std::string::npos ? ns : ns.substr(slash + 1);
}

std::string MainShori::getAppVerFromManifest() {
    Main* m = Main::getInstance();
    return m ? m->platform().descriptor.versionNumber : std::string();
}

// Static entry points for scene code: both arguments are ignored and the call goes to the first
// instance, or nowhere if there is none.
void MainShori::_active(Main*, int) {
    if (auto* s = instance()) s->activate();
}

void MainShori::_chudan(Main*, bool) {
    if (auto* s = instance()) s->deactivate();
}

// ---------------------------------------------------------------- A. init

void MainShori::init(const std::string& lang, bool enableDebugLog) {
    main = Main::getInstancePtr();
    isEnabledDebugLog = enableDebugLog;
    Main* m = mainPtr();
    if (!m) return;
    rt::Runtime* runtime = rt::Runtime::current();

    // Migration comes before the other uses of the save data in init(), so the install check below
    // already sees migrated values. The flush stores the result at once.
    migration = std::make_shared<Migration>();
    if (m->so) {
        migration->migrate(m->so->data);
        m->so->flush();
    }
    // The JSON backup stamps this app's version and imports through this migration. Every lookup goes
    // through the live instances, so a backup call after the shell is gone finds nothing.
    DataBackupContext backup;
    backup.store = [] {
        Main* main = Main::getInstance();
        return main ? main->so.get() : nullptr;
    };
    backup.migration = [] {
        MainShori* shori = instance();
        return shori ? shori->migration.get() : nullptr;
    };
    backup.appVersion = [] { return vNo; };
    DataBackup::setContext(std::move(backup));

    if (runtime) runtime->stage().color = 0x000000;

    if (m->so && m->so->data.get("install").toInt() == 0) {
        m->so->data.set("System.EventUserKubun", 1);
        m->so->flush();
    }

    // Both are read before the ad manager is built, because ownPageEnv() copies them into its
    // setup.
    airVer = getAirVerFromManifest();
    vNo = getAppVerFromManifest();

    // Touch-point input; keeping the screen awake and the audio mode are phone matters.
    if (runtime) {
        runtime->touch().setInputMode(rt::MultitouchInputMode::TouchPoint);
        rt::Stage& stage = runtime->stage();
        stage.scaleMode = "noScale";
        // Sampled while noScale is in force. The desktop resolution and the ad adapter's current
        // stage size are read after showAll is set, so the two sets of readings belong to
        // different scale modes.
        STAGE_WIDTH = stage.stageWidth();
        STAGE_HEIGHT = stage.stageHeight();
        m->fps = static_cast<int>(stage.frameRate());
        stage.quality = "low";
        stage.scaleMode = "showAll";
    }

    const bool desktop = Device::isWindows();
    if (desktop || !runtime) {
        // The desktop treats its stage as the screen, and without a runtime the design size stands
        // in, which leaves the display at 640 x 1120.
        screenResolutionX = runtime ? runtime->stage().stageWidth() : Main::stageWidth;
        screenResolutionY = runtime ? runtime->stage().stageHeight() : Main::stageHeight;
    } else {
        screenResolutionX = plat::deviceIdentity().screenResolutionX;
        screenResolutionY = plat::deviceIdentity().screenResolutionY;
    }

    // Compared in whole numbers: Y / X against 1120 / 640.
    const double X = screenResolutionX, Y = screenResolutionY;
    // Cross-multiplying avoids comparing rounded ratios, and the guard keeps zero out of the
    // divisions. A 1080 x 1920 screen gives 1228800 against 1209600, so it is taller than the
    // design and the height becomes 1137. A 1536 x 2048 screen is wider in shape, so the height
    // stays 1120 and the width becomes 840.
    if (X > 0 && Y > 0) {
        const double lhs = Y * Main::stageWidth, rhs = X * Main::stageHeight;
        if (lhs < rhs) m->displayWidth = static_cast<int>(Main::stageHeight * X / Y);
        else if (lhs > rhs) m->displayHeight = static_cast<int>(Main::stageWidth * Y / X);
    }
    // Kept before the desktop override and the height limit, since the ad adapter receives these
    // unclamped sizes beside the final display width.
    originalDisplayWidth = m->displayWidth;
    originalDisplayHeight = m->displayHeight;
    if (desktop) {
        m->displayHeight = Main::stageHeight;
        m->displayWidth = Main::stageWidth;
    }
    // A 1170 x 2532 screen works out at 1385 and is cut to 1270. As stageHeight is 1120,
    // USE_FILL_BLACK decides whether the black bands are flagged.
    if (m->displayHeight > m->displayHeightMax) {
        m->displayHeight = m->displayHeightMax;
        if (Main::stageHeight == 960 || USE_FILL_BLACK) {
            logInfo("init() @ 黒帯を使用します。");
            kuroobiFlg = true;
        }
    }
    // Physical pixels per display unit, taken along the shorter display side: 1080 / 640 = 1.6875
    // on a 1080 x 1920 screen.
    screenScale = m->displayWidth > m->displayHeight ? screenResolutionY / m->displayHeight
                                                     : screenResolutionX / m->displayWidth;
    // Half of the extra height, cut to a whole number: 1137 gives 8. With the 1270 limit the
    // result reaches at most 75, so the cap of 50 for the Dynamic Island is the one that takes
    // effect.
    int adj = static_cast<int>((m->displayHeight - Main::stageHeight) / 2);
    const int adjMax = Device::isIos() && Device::hasDynamicIsland() ? 50 : 80;
    m->adjY = adj > adjMax ? adjMax : adj;

    m->adManager = std::make_shared<AdManager>(adManagerSetup(*m, lang, runtime));
    // The share sheet pauses with fromSystem true, so a plain window activation cannot end that
    // pause; the matching activate(true) does.
    share = std::make_shared<MyShare>(m->platform().shareSheet,
                                      MyShare::AppPause{rt::bindWeak(lifetime_, [this] { deactivate(true); }),
                                                        rt::bindWeak(lifetime_, [this] { activate(true); })});
    pushNotification = std::make_shared<MyPushNotifications>(MyPushNotifications::Setup{
        m->platform().push, m->platform().http, m->platform().files, m->platform().settings.pushHost});
    pushNotification->initialize();
    notification = std::make_shared<MyNotifications>();
    analytics = std::make_shared<MyAnalytics>(m->platform().http, m->domain);
    firebase = std::make_shared<MyFirebase>(m->platform().analyticsSdk);
    tenjin = std::make_shared<MyTenjin>(
        MyTenjin::Setup{m->platform().http, m->platform().extensions, m->domain, m->platform().settings.attributionKey});
    tenjin->updatePostbackConversionValue(true);
    idfa = std::make_shared<MyIDFA>(m->platform().tracking);
    ump = std::make_shared<MyUMP>(m->platform().extensions);
    // Held before it starts: the desktop's chain may complete inside start().
    optIn = std::make_shared<MyOptIn>(MyOptIn::Services{pushNotification, idfa, ump},
                                      rt::bindWeak(lifetime_, [this] { initAfterOptIn(); }));
    optIn->start();

    // Window events pass false, which marks an ordinary pause that may lead to a reboot or an
    // advert on return.
    if (auto& events = m->platform().windowEvents) {
        windowSubscriptions_.push_back(events->subscribe(plat::WindowEvent::Activate, [this] { activate(false); }));
        windowSubscriptions_.push_back(events->subscribe(plat::WindowEvent::Deactivate, [this] { deactivate(false); }));
        windowSubscriptions_.push_back(events->subscribe(plat::WindowEvent::Exiting, [this] { exit(); }));
    }
}

// The desktop takes its ad unit ids from the settings while no real server is configured, so that the
// simulated adverts work in the window.
AdManager::Setup MainShori::adManagerSetup(Main& m, const std::string& lang, rt::Runtime* runtime) {
    AdManager::Setup s;
    s.lang = lang;
    s.context = m.context;
    s.displayList = std::static_pointer_cast<rt::DisplayObjectContainer>(m.shared_from_this());
    s.pages = ownPageEnv(m);
    AdMediationAdapter::Setup& a = s.adapter;
    a.http = m.platform().http;
    a.extensions = m.platform().extensions;
    a.stage = runtime ? &runtime->stage() : nullptr;
    a.platform = plat::deviceIdentity().kind;
    a.domain = m.domain;
    a.appID = m.appID;
    if (a.platform == plat::PlatformKind::Desktop && (m.domain.empty() || plat::isReservedHost(m.domain)))
        a.localIds = m.platform().settings.adUnitIds;
    a.privacyPolicyUrl = "https://" + m.platform().settings.makerSiteHost + "/app_p/privacy.html";
    a.screen.displayWidth = m.displayWidth;
    a.screen.currentStageWidth = runtime ? runtime->stage().stageWidth() : Main::stageWidth;
    a.screen.currentStageHeight = runtime ? runtime->stage().stageHeight() : Main::stageHeight;
    a.screen.originalDisplayWidth = originalDisplayWidth;
    a.screen.originalDisplayHeight = originalDisplayHeight;
    a.screen.screenScale = screenScale;
    a.screen.screenResolutionX = screenResolutionX;
    a.screen.screenResolutionY = screenResolutionY;
    a.screen.STAGE_WIDTH = STAGE_WIDTH;
    a.screen.STAGE_HEIGHT = STAGE_HEIGHT;
    // Main owns the ad manager, so a strong pointer held in this callback would close an ownership
    // cycle. Once Main is gone the answer is simply "not suspended".
    const std::weak_ptr<Main> main = std::static_pointer_cast<Main>(m.shared_from_this());
    a.suspended = [main] {
        auto mm = main.lock();
        return mm && mm->chudanFlg == 1;
    };
    a.nowMs = [] { return rt::getTimer(); };
    // firebase and tenjin are created after this setup is built, so both callbacks look the member
    // up when they fire instead of capturing its present value.
    a.logAdImpression = rt::bindWeak(lifetime_, [this](const std::string& adUnitId, const std::string& adFormat,
                                                       const std::string& network, double revenue) {
        if (firebase) firebase->logAdImpression(adUnitId, adFormat, network, revenue);
    });
    a.addAdRevenue = rt::bindWeak(lifetime_, [this](double revenue, const std::string& currency) {
        if (tenjin) tenjin->addAdRevenue(revenue, currency);
    });
    return s;
}

// ---------------------------------------------------------------- B. after the opt-in chain

void MainShori::initAfterOptIn() {
    logInfo("initAfterOptIn() @ オプトイン完了後の初期化処理");
    // Runs from the opt-in callback, possibly still inside init(), which is why init() creates the
    // services used here before it calls start(). Without idfa the ad manager gets no identifier,
    // and without ump it is told that ads may not be requested.
    if (firebase) firebase->initialize();
    if (tenjin && ump) tenjin->setOptInOut(ump->isConsentObtained());
    Main* m = mainPtr();
    if (m && m->adManager) m->adManager->setup(idfa ? idfa->idfa() : std::nullopt, ump && ump->canRequestAds());
}

// ---------------------------------------------------------------- C. pause

void MainShori::saveForPause() {
    // Shared by deactivate() and exit(). Play time is added first so that one flush stores it
    // together with System.LastLaunch, the pause time in whole seconds that rebootCheck() reads.
    Main* m = mainPtr();
    if (!m || !m->so) return;
    if (activatedDate) updatePlayTime();
    m->so->data.set("System.LastLaunch", std::floor(nowMs() / 1000));
    m->so->flush();
}

void MainShori::deactivate(bool fromSystem) {
    SystemBaseClass::onDeactivate();
    // Set ahead of the early return, so a system pause arriving while the app is already paused
    // still takes over and then needs activate(true) to end it.
    if (fromSystem) chudanSystemFlg = true;
    Main* m = mainPtr();
    // A second pass would read the frame rate as 0 below and store that in fps, and the resume
    // would then restore 0.
    if (!m || m->chudanFlg == 1) return;
    m->chudanFlg = 1;
    logDebug("deactivate() @ ------------ 中断 ------------");

    saveForPause();
    if (m->myClickManager) m->myClickManager->moveTimerStopAll();
    if (m->sceneController) m->sceneController->_chudan();
    if (m->soundMaster) {
        m->soundMaster->chudanBGM(true);
        m->soundMaster->chudanSEAll(true);
    }
    if (m->adManager) {
        m->adManager->onDeactivate();
        m->adManager->hideAllAds();
    }
    if (analytics) analytics->onDeactivate();
    if (optIn) optIn->onDeactivate();
    if (tenjin) tenjin->onDeactivate();
    m->deactivateCallback();

    if (auto& sound = m->platform().sound) sound->stopAll();
    // The sound-stop step runs on every loop pass, also while the frame rate is 0 and no frame runs.
    if (rt::Runtime* r = rt::Runtime::current()) {
        // Dropping an earlier poller first keeps at most one registered.
        if (soundStopPoller_) r->removePoller(soundStopPoller_);
        soundStopPoller_ = r->addPoller(lifetime_, [this] { soundStopStep(); });
        m->fps = static_cast<int>(r->stage().frameRate());
        r->stage().setFrameRate(0);
    }
}

// Rechecks chudanFlg on each pass, so a pass that falls after the resume leaves the sound alone.
void MainShori::soundStopStep() {
    Main* m = mainPtr();
    if (m && m->chudanFlg == 1)
        if (auto& sound = m->platform().sound) sound->stopAll();
}

// ---------------------------------------------------------------- D. resume

void MainShori::activate(bool fromSystem) {
    SystemBaseClass::onActivate();
    // While a system pause is in force, window activations are ignored and the app stays paused.
    if (chudanSystemFlg && !fromSystem) return;
    Main* m = mainPtr();
    if (!m || m->chudanFlg == 0) return;
    m->chudanFlg = 0;
    logDebug("activate() @ ------------ 復帰 ------------");

    if (rt::Runtime* r = rt::Runtime::current()) {
        // The poller goes before the music is replayed further down, and fps holds the rate that
        // deactivate() saved.
        if (soundStopPoller_) r->removePoller(soundStopPoller_);
        soundStopPoller_ = 0;
        r->stage().setFrameRate(m->fps);
    }
    // Moves the play-time reference to the resume, so the time spent paused is not counted.
    activatedDate = nowMs();
    m->activateCallback();
    if (optIn) optIn->onActivate();
    if (analytics) analytics->onActivate();
    if (tenjin) tenjin->onActivate();
    if (pushNotification) pushNotification->checkAuthStatusUpdate();
    if (notification) notification->cancelReservedNotifications();
    if (m->soundMaster) {
        m->soundMaster->rePlayBGM(true);
        m->soundMaster->rePlaySEAll(true);
    }
    if (m->adManager) {
        m->adManager->onActivate();
        m->adManager->unHideAllAds();
    }
    if (m->sceneController) m->sceneController->_active();
    // A reboot replaces the resume advert, hence the early return; reboot() clears chudanSystemFlg
    // itself.
    if (rebootCheck()) {
        reboot(m);
        return;
    }
    showChudanInter();
    // Cleared last because rebootCheck() and showChudanInter() both read it: returning from a
    // system pause such as the share sheet neither reboots nor shows an advert.
    if (fromSystem) chudanSystemFlg = false;
}

// ---------------------------------------------------------------- E. reboot test, F. reboot

bool MainShori::rebootCheck() const {
    if (chudanSystemFlg) return false;
    Main* m = mainPtr();
    if (!m || !m->so) return false;
    const auto now = static_cast<std::int64_t>(std::floor(nowMs() / 1000));
    const double stored = m->so->data.get("System.LastLaunch").toNumber();
    // A stored value that is not finite becomes 0, and 0 means no pause has been recorded, so no
    // reboot follows.
    const auto last = std::isfinite(stored) ? static_cast<std::int64_t>(stored) : 0;
    logDebug("rebootCheck() @ now: " + std::to_string(now) + ", last: " + std::to_string(last));
    if (last == 0) return false;
    // With rebootMinutes at 15 the limit is 900 seconds: paused at 1000, a resume at 1899 carries
    // on and one at 1900 reboots. A clock set back gives a negative difference and carries on.
    return now - last >= static_cast<std::int64_t>(m->rebootMinutes) * 60;
}

// Restarts within the same process: adverts and sound are shut down first, then the scene
// controller is sent to the title scene.
void MainShori::reboot(Main* m) {
    if (!m) return;
    m->rebootCallback();
    chudanSystemFlg = false;
    if (m->adManager) {
        m->adManager->closeAllAdsAndJisha();
        m->adManager->reset();
    }
    if (m->soundMaster) {
        m->soundMaster->stopBGM();
        m->soundMaster->stopSEAll();
    }
    if (m->sceneController) m->sceneController->toScene(m->titleSceneClass);
}

// ---------------------------------------------------------------- G. resume interstitial

void MainShori::showChudanInter() {
    Main* m = mainPtr();
    // The advert needs a completed opt-in, the ad manager's resume setting, a loaded interstitial
    // and no own-company full-screen page on show. The loading screen also holds it back.
    if (!m || chudanSystemFlg || !optIn || !optIn->optInCompleted()) return;
    auto& ads = m->adManager;
    if (!ads || !ads->getChudanFukkiOn() || !ads->isReadyInterAdRectan() || ads->isShownJishaZengamen()) return;
    if (m->sceneController && m->sceneController->loading && m->sceneController->loading->isShown()) return;
    ads->showInterAdMC("Chudan");
    if (m->sceneController) m->sceneController->blackObiDisplay();
}

// ---------------------------------------------------------------- H. play time

void MainShori::updatePlayTime() {
    Main* m = mainPtr();
    if (!m || !m->so || !activatedDate) return;
    const double now = nowMs();
    // A clock set back before the last resume adds nothing and leaves the reference alone; otherwise
    // the reference moves to now, so no interval is counted twice.
    const double from = *activatedDate;
    if (from > now) return;
    activatedDate = now;
    // Whole seconds are stored and the remainder is dropped: 100 stored plus 65500 ms gives 165.
    const double stored = m->so->data.get("System.PlayTimeSec").toInt();
    m->so->data.set("System.PlayTimeSec", std::floor(stored + (now - from) / 1000));
}

// ---------------------------------------------------------------- I. exit

void MainShori::exit() {
    // exited_ is set before any work, so an Exiting event raised by quit() further down finds
    // nothing left to do.
    if (exited_) return;
    exited_ = true;
    Main* m = mainPtr();
    // A window can close without a deactivation first: save what a pause would have saved.
    if (m && m->chudanFlg == 0) {
        saveForPause();
        if (m->sceneController) m->sceneController->_chudan();
        if (m->so) m->so->flush();
    }
    SystemBaseClass::exit();
    if (notification) notification->dispose();
    if (m) {
        m->exitCallback();
        if (auto& events = m->platform().windowEvents) events->quit(0);
    }
}

namespace {
// Registers resetStatics() during static initialisation, so it takes part in the shared reset
// without being called by name.
const StaticReset kReset([] { MainShori::resetStatics(); });
}  // namespace

}  // namespace mofu
