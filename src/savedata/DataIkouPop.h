#pragma once

#include "savedata/ScreenHost.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kilnkit/core/BaseClipClass.h"
#include "kilnkit/core/IFDisposable.h"
#include "platform/Clipboard.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/MovieClip.h"
#include "runtime/TextField.h"

namespace mofu {

class BaseSharedObject;

// The device transfer screen, laid over the scene and the curtain: on one device the player uploads
// the save and is shown its two codes; on another the player enters them and receives the save. The
// scene controller shows it at a scene start while an upload waits ("dataikou" 1) or a received save
// awaits the restart, and closes it otherwise.
//
// While a request runs (the busy indicator shows) every control is ignored, so a second tap cannot
// start an action again.
class DataIkouPop : public BaseClipClass, public IFDisposable {
public:
    // What the popup reaches of the document object; the shell fills it from Main.
    struct Host : ScreenHost {
        std::function<std::shared_ptr<BaseSharedObject>()> store;
        std::shared_ptr<plat::Clipboard> clipboard;
        // Tap registration through the click manager and the drop of every registration below the
        // layout; unset: the popup's own taps, run 1 ms after the click like the click manager's.
        std::function<void(const std::shared_ptr<rt::DisplayObject>& object, std::function<void()> handler)> addTap;
        std::function<void(const std::shared_ptr<rt::DisplayObject>& layout)> removeTaps;
        // The contact page (it opens nothing in this system); an error it raises is logged and ignored.
        std::function<void()> openContact;
    };

    static void setHost(Host host);
    // Creates the instance on first use, then shows the popup.
    static void show();
    // Takes the popup off the screen if it is shown.
    static void close();
    // What the scene controller does at each scene start: shows the popup while an upload waits
    // ("dataikou" 1) or a received save awaits the restart, else closes it.
    static void sceneStart();
    static bool isShown();
    static std::shared_ptr<DataIkouPop> instance();
    // Disposes and forgets the instance and the host (a test's fresh start).
    static void reset();

    DataIkouPop();
    ~DataIkouPop() override;

    // Forgets the single instance, taking the layout off the screen first.
    void dispose() override;
    // The upload's callback.
    void send_res(int ok, const std::string& savekey, const std::string& rand_id);

    // The layout clip and its parts.
    std::shared_ptr<rt::MovieClip> popMc;
    bool showFlg = false;
    bool busy() const { return busy_; }

    static constexpr const char* KEY_DATAIKOU = "dataikou";

private:
    void build();
    void showPop();
    void closePop();
    void registerTaps();
    void dropTaps();
    void tap(const std::shared_ptr<rt::DisplayObject>& object, void (DataIkouPop::*handler)());
    void hideAll();
    void centre(const std::shared_ptr<rt::DisplayObject>& panel);
    void setBusy(bool on);
    std::shared_ptr<BaseSharedObject> store() const;
    std::string storedText(const char* key) const;

    void onClose();
    void onOkuru();
    void onTorikomu();
    void onSend();
    void onCopy();
    void onCopy2();
    void onCancel();
    void onContact();
    void onPaste();
    void onPaste2();
    void onJusin();
    void cancel_res(int ok);
    void receive_res(int ok);
    void paste(const std::shared_ptr<rt::TextField>& field);
    void startCopied(const std::shared_ptr<rt::MovieClip>& notice);

    std::shared_ptr<rt::MovieClip> top_in, sousin_in, sousin2_in, jusin_in, jusin2_in, tushinchu;
    std::shared_ptr<rt::DisplayObject> sousin_ng, sousin2_ng, jusin_ng, jusin_ng2, jusin_ng3, jusin_saikidou;
    std::shared_ptr<rt::DisplayObject> sendBtn, canBtn;
    std::shared_ptr<rt::TextField> sent_savekey, sent_rand_id, in_savekey, in_rand_id;
    std::shared_ptr<rt::MovieClip> copyMC, copyMC2;
    std::vector<std::shared_ptr<rt::DisplayObject>> tapped_;
    bool tapsOn_ = false;
    bool busy_ = false;
};

}  // namespace mofu
