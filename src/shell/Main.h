#pragma once

#include <memory>
#include <string>

#include "runtime/MovieClip.h"

namespace mofu {

class AdManager;
class BaseSharedObject;
class BitmapDataMaster;
class ButtonManager;
class MainShori;
class MyClickManager;
class MyDB;
class Pro;
class SceneController;
class SoundMaster;
class TextFileManager;

// The document object: the root clip under which every scene, the curtain and the overlays stand, and
// the hub through which all code reaches the long-lived services.
class Main : public rt::MovieClip {
public:
    static constexpr int appID = 252;
    static constexpr const char* appName = "モフランド";
    static constexpr const char* appPrefix = "mofu";
    static constexpr int stageWidth = 640;
    static constexpr int stageHeight = 1120;

    static Main* getInstance();
    // Tests build a bare document object and register it here (null unregisters); the instance is
    // held weakly, so a test's Main that is gone reads as none.
    static void setInstanceForTest(const std::shared_ptr<Main>& main);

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
};

}  // namespace mofu
