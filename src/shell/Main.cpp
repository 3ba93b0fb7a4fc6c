#include "shell/Main.h"

#include "ads/AdManager.h"
#include "shell/BalanceTools.h"
#include "kilnkit/core/Log.h"
#include "kilnkit/utility/Device.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/SymbolLibrary.h"
#include "savedata/DataIkouClient.h"
#include "savedata/DataIkouPop.h"
#include "savedata/MySqlLite.h"
#include "savedata/OneSQL.h"
#include "savedata/StorageOverlay.h"
#include "services/MyDB.h"
#include "services/ServerAccessEvent.h"
#include "services/SysUtil.h"
#include "shell/BitmapDataMaster.h"
#include "shell/ButtonManager.h"
#include "shell/MainShori.h"
#include "shell/MyClickManager.h"
#include "shell/SoundMaster.h"
#include "shell/SceneController.h"
#include "platform/Files.h"
#include "platform/PageCardWebView.h"
#include "shell/PageCardLayer.h"
#include "savedata/ProStoreAdapter.h"
#include "state/Pro.h"
#include "shell/TextFileManager.h"

namespace mofu {
namespace {

std::weak_ptr<Main> instance_;

}  // namespace

std::shared_ptr<Main> Main::create(std::shared_ptr<AppPlatform> platform, GameSetup game) {
    auto main = std::make_shared<Main>(std::move(platform), std::move(game));
    if (instance_.lock()) return main;  // a second document object stays inert
    if (rt::Runtime* r = rt::Runtime::current()) r->stage().addChild(main);
    main->startUp();
    return main;
}

// Step 1: the constants and the two services built before the instance exists.
Main::Main(std::shared_ptr<AppPlatform> platform, GameSetup game)
    : platform_(std::move(platform)), game_(std::move(game)) {
    if (!platform_) platform_ = std::make_shared<AppPlatform>();
    setName("Main");
    domain = platform_->settings.serverHost;
    DEBUG_MODE = platform_->settings.debug;
    titleSceneClass = game_.titleScene;
    mainShori = std::make_shared<MainShori>();
    myDB = std::make_shared<MyDB>(platform_->http, domain);
}

Main::~Main() {
    // Scenes, popups and field pieces hold the context, and the context holds the services that hold
    // them (the scene controller its scene, the button registry its handlers): emptying it when the
    // document object goes lets the whole game go with it.
    if (context) *context = GameContext{};
}

Main* Main::getInstance() { return instance_.lock().get(); }
std::shared_ptr<Main> Main::getInstancePtr() { return instance_.lock(); }
void Main::setInstanceForTest(const std::shared_ptr<Main>& main) { instance_ = main; }

void Main::logInfo(const std::string& text) const { Log::logInfo(LOG_NAME, text); }

ScreenHost Main::screenHost() {
    const auto me = self<Main>();
    ScreenHost host;
    host.parent = self<rt::DisplayObjectContainer>();
    host.displayWidth = rt::bindWeakOr(me, int(stageWidth), [](const Main& m) { return m.displayWidth; });
    host.displayHeight = rt::bindWeakOr(me, int(stageHeight), [](const Main& m) { return m.displayHeight; });
    return host;
}

Pro* Main::gamePro() {
    Main* m = getInstance();
    return m ? m->pro.get() : nullptr;
}

// What the device-transfer popup reaches of this object; it may outlive it, so all of it is weak.
void Main::connectTransferPopup() {
    const auto me = self<Main>();
    DataIkouPop::Host host;
    static_cast<ScreenHost&>(host) = screenHost();
    host.store = rt::bindWeakOr(me, std::shared_ptr<BaseSharedObject>(), [](const Main& m) { return m.so; });
    host.clipboard = platform_->clipboard;
    host.addTap = rt::bindWeak(me, [](Main& m, const std::shared_ptr<rt::DisplayObject>& object, std::function<void()> handler) {
        if (!m.myClickManager) return;
        m.myClickManager->addEventListener(object, [handler = std::move(handler)](rt::MouseEvent&) {
            if (handler) handler();
        });
    });
    host.removeTaps = rt::bindWeak(me, [](Main& m, const std::shared_ptr<rt::DisplayObject>& layout) {
        if (m.myClickManager) m.myClickManager->removeEventListenerAll(layout);
    });
    host.openContact = [] { SysUtil::openContact(); };
    DataIkouPop::setHost(std::move(host));
}

void Main::fillContext() {
    GameContext& c = *context;
    c.pro = pro;
    c.tables = pro ? pro->dataTables : nullptr;
    c.sound = soundMaster;
    c.buttons = buttonManager;
    c.clicks = myClickManager;
    c.bitmaps = bitmapDataMaster;
    c.ads = adManager;
    c.scenes = sceneController;
    if (mainShori) {
        c.analytics = mainShori->analytics;
        c.share = mainShori->share;
        c.attribution = mainShori->tenjin;
        c.lifecycle = mainShori;
    }
    if (rt::Runtime* r = rt::Runtime::current()) {
        c.clock = r->clockPtr();
        c.timers = r->timerQueue();
    }
    c.fps = fps;
    c.domain = domain;
    c.scheme = scheme;
    c.debug = DEBUG_MODE;
    c.store = so;
    c.files = platform_->files;
    c.clipboard = platform_->clipboard;
    c.renewGameState = rt::bindWeak(self<Main>(), [](Main& m) { m.renewPro(); });
}

void Main::renewPro() {
    if (!pro) return;
    ProEnv env = pro->env();
    // The data files stay as read: a new game state only restores the save map.
    env.textManager = pro->textManager;
    pro = std::make_shared<Pro>(std::move(env));
    if (buttonManager) buttonManager->setGameState(pro);
    fillContext();
}

void Main::startUp() {
    // Step 2: the instance, then the save store.
    instance_ = self<Main>();
    started_ = true;
    if (!platform_->storagePresenter) {
        // The overlay may outlive this object (the store keeps its presenter): it holds it weakly.
        StorageOverlay::Host host;
        static_cast<ScreenHost&>(host) = screenHost();
        host.paused = rt::bindWeakOr(self<Main>(), false, [](const Main& m) { return m.chudanFlg == 1; });
        platform_->storagePresenter = StorageOverlay::create(std::move(host));
    }
    // The game cannot run without its data files: they are read before the save store opens, so a
    // missing one stops the start-up with nothing saved touched.
    std::shared_ptr<TextManager> dataFiles;
    try {
        dataFiles = Pro::loadDataFiles(platform_->files ? platform_->files->installFolder() : std::string());
    } catch (const MasterDataError& e) {
        std::string names;
        for (const auto& f : e.files()) names += "<br>" + std::string(TextLoader::FOLDER) + f;
        startUpError_ = e.what();
        platform_->storagePresenter->show({"データファイルを読み込めないため<br>起動できません。" + names, std::nullopt}, {});
        return;
    }
    OneSQL::setEnvironment({platform_->files, std::nullopt, platform_->storagePresenter});
    DataIkouClient::setEnvironment({platform_->http, domain});
    so = MySqlLite::getLocal(appPrefix);

    // Step 3: stage, display size, ad manager, platform services, window events.
    mainShori->init();

    // The desktop's web views are cards drawn on the stage, above the game.
    if (auto cards = std::dynamic_pointer_cast<plat::PageCardWebViews>(platform_->webViews))
        if (rt::Runtime* r = rt::Runtime::current()) PageCardLayer::install(r->stage(), cards, MainShori::screenScale);

    // Step 4: display facts.
    Device::display().setup(stageWidth, stageHeight);

    // Step 5: the ad manager's configuration.
    adManager->useJishaZengamen();
    adManager->useJishaWall("JishaHaikei", "JishaCloseBtn", "JishaTitle");
    const auto me = self<Main>();
    adManager->useInterAdMC(rt::bindWeak(me, [](Main& m, bool v, const std::string& k) { m.interAdStartCallback(v, k); }),
                            rt::bindWeak(me, [](Main& m, bool v, const std::string& k) { m.interAdEndCallback(v, k); }));
    adManager->setHouchiOn(true);
    adManager->setChudanFukkiOn(true);
    adManager->setNetworkWatcher(true, titleSceneClass);

    // Step 6: the scene controller.
    sceneController = std::make_shared<SceneController>(
        me, adManager, rt::bindWeakOr(me, false, [](Main& m, const SceneClass& mae, const SceneClass& tugi) {
            return m.interAdCheckCallback(mae, tugi);
        }));
    sceneController->set_fps_ok_per(80);
    sceneController->set_fps_ok_sec(1);
    for (const auto& scene : game_.scenes) sceneController->registScence(scene);

    // Step 7: the click registry, with no press lightness.
    myClickManager = std::make_shared<MyClickManager>(0);
    connectTransferPopup();

    // Step 8: the game state.
    ProEnv env;
    env.store = makeProSaveStore(so);
    env.nowMs = [] {
        rt::Runtime* r = rt::Runtime::current();
        return r ? r->epochMs() : 0.0;
    };
    if (platform_->files) env.installFolder = platform_->files->installFolder();
    env.textManager = std::move(dataFiles);
    env.developerBuild = DEBUG_MODE;
    env.bgmVolume = rt::bindWeak(me, [](Main& m, bool on) {
        if (!m.soundMaster) return;
        if (on) m.soundMaster->volOnBGM();
        else m.soundMaster->volOffBGM();
    });
    env.seVolume = rt::bindWeak(me, [](Main& m, bool on) {
        if (!m.soundMaster) return;
        if (on) m.soundMaster->volOnSE();
        else m.soundMaster->volOffSE();
    });
    env.sendEvent = [](const std::string& name, int number, unsigned digits) { SysUtil::sendEvent(name, number, digits); };
    env.loggingPlayData = [context = std::weak_ptr<GameContext>(context)] {
        if (auto c = context.lock(); c && c->balance) c->balance->loggingPlayData();
    };
    pro = std::make_shared<Pro>(std::move(env));

    // Step 9: the sound registry; a stored "soundNg" of 1 starts with music and effects off.
    soundMaster = std::make_shared<SoundMaster>(this, false, platform_->sound);
    SoundDG::regist();
    soundMaster->muteSet();
    soundMaster->initMasterVolume();
    // Library frames that say "sound:<effect>" play through the registry.
    if (rt::Runtime* r = rt::Runtime::current()) {
        std::weak_ptr<SoundMaster> sound = soundMaster;
        r->library().setSoundPlayer([sound](const std::string& effect) {
            if (auto s = sound.lock()) s->playSE(effect);
        });
    }

    // Step 10: the bitmap cache. Step 11: the button manager.
    bitmapDataMaster = std::make_shared<BitmapDataMaster>(this);
    buttonManager = std::make_shared<ButtonManager>(ButtonManager::Host{myClickManager, pro, soundMaster});
    fillContext();

    // Step 12: the sample files, loaded on after the constructor.
    textFileManager = std::make_shared<TextFileManager>("textfile/", false, false, platform_->files);
    textFileManager->setProgressCallback(&Main::fileLoadProgressCallback);
    textFileManager->setCompletionCallback(
        rt::bindWeak(me, [](Main& m, const TextFileManager::Texts& texts) { m.fileLoadCompletionCallback(texts); }));
    textFileManager->load({"sample.txt", "sampleData.txt", "sampleData.csv"});

    // Step 13: first run.
    if (so->data.get("ini").toInt() == 0) {
        so->data.set("ini", 1);
        so->data.set("op", 0);
        so->data.set("ed", 0);
        so->data.set("review", 0);
        so->data.set("soundNg", 0);
        so->flush();
    }

    // Step 14: install or daily ping.
    myDB->_install(so);

    // Step 15: a quick gate for the first scene of the process.
    sceneController->onetime_set_fps_ok_per(60);
    sceneController->onetime_set_fps_ok_sec(0.1);

    // Step 16: developer builds.
    if (DEBUG_MODE) {
        adManager->enableVideoAdSkipMode();
        if (game_.developerTools) game_.developerTools(context, self<rt::DisplayObjectContainer>());
    }

    // Step 17: the title scene.
    sceneController->toScene(titleSceneClass);
}

// ---------------------------------------------------------------- sound

void Main::playSE(const std::string& name) {
    if (Main* m = getInstance(); m && m->soundMaster) m->soundMaster->playSE(name);
}

void Main::playBGM(const std::string& name) {
    if (Main* m = getInstance(); m && m->soundMaster) m->soundMaster->playBGM(name);
}

// ---------------------------------------------------------------- callbacks

void Main::appStartCallback() { logInfo("appStartCallback() @ アプリ起動。"); }
void Main::activateCallback() { logInfo("activateCallback() @ アプリ復帰。"); }
void Main::deactivateCallback() { logInfo("deactivateCallback() @ アプリ中断。"); }
void Main::rebootCallback() { logInfo("rebootCallback() @ ゲーム再起動。"); }
void Main::exitCallback() { logInfo("exitCallback() @ アプリ終了。"); }

bool Main::interAdCheckCallback(const SceneClass& maeScene, const SceneClass& tugiScene) {
    const int cnt = adManager ? adManager->getLastInterChangeCnt() : 0;
    const int sec = adManager ? adManager->getLastInterSec() : 0;
    const int rsec = adManager ? adManager->getLastRewardVideoSec() : 0;
    logInfo("************** interAdCheckCallback ***************");
    logInfo("前のシーン: " + (maeScene ? maeScene.name : std::string("null")));
    logInfo("次のシーン: " + (tugiScene ? tugiScene.name : std::string("null")));
    logInfo("前回インステ表示してからのシーンチェンジ数: " + std::to_string(cnt));
    logInfo("前回インステ表示してから経過した秒数: " + std::to_string(sec));
    logInfo("前回リワード表示してから経過した秒数: " + std::to_string(rsec));
    return false;
}

void Main::interAdStartCallback(bool isVideoAd, const std::string& kubun) {
    logInfo(std::string("interAdStartCallback() @ ") + (isVideoAd ? "動画" : "静止") + "インステ開始。 区分: " + kubun);
    if (kubun != "Houchi" && kubun != "Chudan" && pro) pro->adFlg = true;
}

void Main::interAdEndCallback(bool isVideoAd, const std::string& kubun) {
    logInfo(std::string("interAdEndCallback() @ ") + (isVideoAd ? "動画" : "静止") + "インステ終了。 区分: " + kubun);
}

void Main::serverTimeUpdatedCallback(const ServerAccessEvent& event) {
    logInfo("serverTimeUpdatedCallback() @ サーバー時刻更新: " + event.data);
}

void Main::fileLoadProgressCallback(int total, int loaded) {
    const int per = total > 0 ? loaded * 100 / total : 0;
    Log::logInfo(LOG_NAME, "ファイルロード状況: " + std::to_string(loaded) + "/" + std::to_string(total) + " (" +
                               std::to_string(per) + "%)");
}

void Main::fileLoadCompletionCallback(const std::vector<std::pair<std::string, std::string>>& texts) {
    logInfo("全てのファイルのロードが完了した。");
    for (const auto& [name, text] : texts) {
        if (name == "sample.txt") sampleTextData = text;
        else if (name == "sampleData.txt") sampleTsvData = CSVUtil::tsvToArray(text, 1);
        else if (name == "sampleData.csv") sampleCsvData = CSVUtil::csvToArray(text, 1);
    }
    if (auto manager = textFileManager) {
        manager->dispose();
        textFileManager = nullptr;
    }
    // Asked again only while the title is still the scene shown or being built: a late load must not
    // pull the player out of a game already under way.
    if (sceneController && sceneController->targetClass == titleSceneClass) {
        sceneController->toScene(titleSceneClass);
    } else {
        logInfo("fileLoadCompletionCallback() @ タイトル画面を離れているため、タイトル画面は要求しません。");
    }
}

}  // namespace mofu
