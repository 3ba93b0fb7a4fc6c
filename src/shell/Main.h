#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/AppIdentity.h"
#include "kilnkit/utility/CSVUtil.h"
#include "runtime/MovieClip.h"
#include "savedata/ScreenHost.h"
#include "shell/App.h"
#include "shell/GameContext.h"
#include "shell/IFScene.h"

namespace mofu {

class AdManager;
class BaseSharedObject;
class BitmapDataMaster;
class ButtonManager;
class GameManager;
class MainShori;
class MyClickManager;
class MyDB;
class Pro;
class SceneController;
class SoundMaster;
class TextFileManager;
struct ServerAccessEvent;

// The document object: the root clip under which every scene, the curtain and the overlays stand, and
// the hub through which all code reaches the long-lived services.
//
// Built by create(), which makes the object, puts it on the stage (as the runtime does with a document)
// and then runs the start-up.
class Main : public rt::MovieClip {
public:
    static constexpr const char* LOG_NAME = "Main";
    static constexpr int appID = mofu::appID;
    static constexpr const char* appName = mofu::appName;
    static constexpr const char* appPrefix = mofu::appPrefix;
    static constexpr int stageWidth = 640;
    static constexpr int stageHeight = 1120;

    // Builds the document object on the current runtime's stage and runs the start-up. When a document
    // object already exists the new one stays inert: it is returned but starts nothing.
    static std::shared_ptr<Main> create(std::shared_ptr<AppPlatform> platform, GameSetup game = {});
    // A bare document object: the constants and the two early services, no start-up (tests of single
    // services build one and register it with setInstanceForTest).
    explicit Main(std::shared_ptr<AppPlatform> platform = nullptr, GameSetup game = {});
    ~Main() override;

    // Null before the start-up has registered the instance (and after it is gone).
    static Main* getInstance();
    // The game state of the running game, or null before the start-up and after the end.
    static Pro* gamePro();
    static std::shared_ptr<Main> getInstancePtr();
    // Registers a bare document object (null unregisters); held weakly like the started one.
    static void setInstanceForTest(const std::shared_ptr<Main>& main);

    static void playSE(const std::string& name);
    static void playBGM(const std::string& name);

    // ---- constants and settings
    std::string domain;
    std::string scheme = std::string("bk-") + appPrefix;
    int displayWidth = 640;
    int displayHeight = 1120;
    int displayHeightMax = 1270;
    int adjY = 0;
    int fps = 24;
    unsigned rebootMinutes = 15;
    int chudanFlg = 0;
    bool DEBUG_MODE = false;
    SceneClass titleSceneClass;

    // ---- services, in the order they come into being
    std::shared_ptr<MainShori> mainShori;
    std::shared_ptr<MyDB> myDB;
    std::shared_ptr<BaseSharedObject> so;
    std::shared_ptr<AdManager> adManager;
    std::shared_ptr<SceneController> sceneController;
    std::shared_ptr<MyClickManager> myClickManager;
    std::shared_ptr<Pro> pro;
    std::shared_ptr<SoundMaster> soundMaster;
    std::shared_ptr<BitmapDataMaster> bitmapDataMaster;
    std::shared_ptr<ButtonManager> buttonManager;
    std::shared_ptr<TextFileManager> textFileManager;
    // Never set.
    std::shared_ptr<GameManager> gameManager;
    // The services above as every scene, popup and field piece receives them; built once they exist.
    GameContextPtr context = std::make_shared<GameContext>();

    // ---- the sample files, which nothing reads
    std::string sampleTextData;
    CSVUtil::Rows sampleTsvData;
    CSVUtil::Rows sampleCsvData;

    // ---- callbacks (log lines)
    void appStartCallback();
    void activateCallback();
    void deactivateCallback();
    void rebootCallback();
    void exitCallback();
    bool interAdCheckCallback(const SceneClass& maeScene, const SceneClass& tugiScene);
    void interAdStartCallback(bool isVideoAd, const std::string& kubun);
    void interAdEndCallback(bool isVideoAd, const std::string& kubun);
    void serverTimeUpdatedCallback(const ServerAccessEvent& event);
    void _ad_disp_ok() {}
    void _ad_disp_ng() {}
    int displaynHeight() const { return displayHeight; }
    void setDisplaynHeight(int h) { displayHeight = h; }

    static void fileLoadProgressCallback(int total, int loaded);
    void fileLoadCompletionCallback(const std::vector<std::pair<std::string, std::string>>& texts);

    // The platform services of this process.
    AppPlatform& platform() { return *platform_; }
    const std::shared_ptr<AppPlatform>& platformPtr() const { return platform_; }
    // Whether the start-up ran (false for an inert second object).
    bool started() const { return started_; }
    // Why the start-up stopped before the game could run (a data file that cannot be read), if it did.
    // The message is on screen; the desktop program ends with a failure code once the window closes.
    const std::optional<std::string>& startUpError() const { return startUpError_; }

private:
    void startUp();
    void connectTransferPopup();
    // Hands the services made so far to the context every scene receives.
    void fillContext();
    // A new game state restored from the save map, in place of the old one everywhere it is held.
    void renewPro();
    // The document object as the store's full-screen pieces see it.
    ScreenHost screenHost();
    void logInfo(const std::string& text) const;

    std::shared_ptr<AppPlatform> platform_;
    GameSetup game_;
    bool started_ = false;
    std::optional<std::string> startUpError_;
};

}  // namespace mofu
