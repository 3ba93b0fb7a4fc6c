#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/IFScene.h"
#include "runtime/Owner.h"

namespace rt {
class Bitmap;
class DisplayObject;
}

namespace mofu {

class AdManager;
class Loading;
class Main;
class MySqlLite;

// Owns the running screen: a registry of scene classes, changes between them behind the loading curtain,
// the frame-rate gate that holds a new scene until the device shows enough frames, interstitials behind
// the curtain, the pause forwarding and the black bars. Its steps run on the per-frame tick. The first
// change of the process has nothing on screen to hide: it builds its scene on its first tick with no
// curtain, so the first frame the player sees is that scene; every later change closes the curtain.
class SceneController {
public:
    using InterAdCheckCallback = std::function<bool(const SceneClass& maeScene, const SceneClass& tugiScene)>;

    static constexpr const char* LOG_NAME = "SceneController";
    // A gate that keeps failing passes once failed windows add up to this (a slow device must not wait
    // behind the closed curtain for ever).
    static constexpr double GATE_GIVE_UP_MS = 3000;

    SceneController(const std::shared_ptr<Main>& main, std::shared_ptr<AdManager> adManager,
                    InterAdCheckCallback interAdCheckCallback);
    ~SceneController();
    SceneController(const SceneController&) = delete;
    SceneController& operator=(const SceneController&) = delete;

    // ---- configuration
    void set_fps_ok_per(int per = 80) { def_fps_ok_per = per / 100.0; }
    void set_fps_ok_sec(double sec = 0.5) { def_fps_ok_sec = sec; }
    void onetime_set_fps_ok_per(int per = 80) { onetime_fps_ok_per = per / 100.0; }
    void onetime_set_fps_ok_sec(double sec = 0.5) { onetime_fps_ok_sec = sec; }
    void registScence(SceneClass sceneClass) { sceneArr.push_back(std::move(sceneClass)); }
    void set_scene_change_dispose(bool flg) { disposeFlg = flg; }
    void set_debug_on(double x, double y) { debug = true; }

    // ---- scene changes
    void toScene(const SceneClass& sceneClass);
    void showInterNow(const std::string& eventName);
    void interstitialFinishedCallback(const std::string& result);

    // ---- pause and resume
    void _chudan();
    void _active();
    void blackObiDisplay();

    // ---- standby facility (nothing in the game uses it)
    void addScene(const SceneClass& sceneClass);
    void toTaikiFukki();
    void toTaikiAndTaikiFukki();
    SceneClass getStartClass() const { return is_start ? targetClass : SceneClass{}; }
    std::shared_ptr<rt::MovieClip> getStartScene() const { return is_start ? targetScene : nullptr; }
    SceneClass getBeforeClass() const;
    const SceneClass& getTaikiClass() const { return taikiClass; }
    const std::shared_ptr<rt::MovieClip>& getTaikiScene() const { return taikiScene; }
    const SceneClass& getTaikiAndTaikiClass() const { return taikiClass2; }
    const std::shared_ptr<rt::MovieClip>& getTaikiAndTaikiScene() const { return taikiScene2; }
    std::shared_ptr<rt::MovieClip> getParentScene(const rt::DisplayObject* object) const;

    // True from toScene until the new scene has started.
    bool isChanging() const;
    // True while the first change of the process runs (it shows no curtain).
    bool isBootChange() const { return bootChange_; }
    bool isShowingInterNow() const;

    // ---- state (read by the shell and by tests)
    std::vector<SceneClass> sceneArr;
    SceneClass targetClass;
    std::shared_ptr<rt::MovieClip> targetScene;
    SceneClass beforeClass;
    std::shared_ptr<rt::MovieClip> beforeScene;
    SceneClass taikiClass, taikiClass2;
    std::shared_ptr<rt::MovieClip> taikiScene, taikiScene2;
    std::weak_ptr<rt::MovieClip> chudanScene;
    int changeDiv = 0;
    bool is_start = false;
    int firstLoadFlg = 0;
    double def_fps_ok_per = 0.8;
    double def_fps_ok_sec = 0.5;
    double onetime_fps_ok_per = 0;
    double onetime_fps_ok_sec = 0;
    double use_fps_ok_per = 0.8;
    double use_fps_ok_sec = 0.5;
    int fpsCnt = 0;
    std::int64_t fpsCheckTime = 0;
    int fps_ok_flg = 0;
    bool showInterFlg = false;
    std::optional<std::string> currentInterEventTag;
    bool cm_disp_checkFlg = false;
    int inter_hairu_flg = 0;
    int inter_hairu_cnt = 0;
    bool toFailedScene = false;
    std::shared_ptr<Loading> loading;
    std::shared_ptr<rt::Bitmap> blackTopMC, blackBottomMC;
    int blackMCAddFlg = 0;
    int blackTest = 0;
    bool autoDelFlg = false;
    bool disposeFlg = false;
    bool USE_TRACE_FLG = false;
    bool debug = false;

private:
    void changeBegin();
    void changeStep();
    void closedCurtainStep();
    bool buildScene();
    bool gateStep();
    bool sceneInterWait();
    bool showOneInter();
    void startScene();
    void interNowStep();
    void networkCheck();
    bool showTest() const;
    void dropScene(std::shared_ptr<rt::MovieClip>& scene);
    void subscribeNetworkCheck();
    void trace(const std::string& text) const;
    std::int64_t now() const;
    Main* mainPtr() const { return main_.lock().get(); }

    std::weak_ptr<Main> main_;
    std::shared_ptr<AdManager> adManager_;
    InterAdCheckCallback check_;
    std::shared_ptr<MySqlLite> store_;
    // The per-frame steps live as long as this token.
    rt::Lifetime lifetime_;
    bool changeSubscribed_ = false;
    bool interNowSubscribed_ = false;
    double gateFailedMs_ = 0;
    bool gatePaused_ = false;
    bool bootChange_ = false;
};

}  // namespace mofu
