/*
 * Builds the game state on the document object: its save store, install folder and debug flag go
 * into one ProEnv, which is moved into the new Pro.
 */
#include "shell/StateLink.h"

#include "platform/Files.h"
#include "runtime/Runtime.h"
#include "savedata/ProStoreAdapter.h"
#include "shell/Main.h"
#include "state/Pro.h"

namespace mofu {

std::shared_ptr<Pro> makeGameState(Main& main) {
    ProEnv env;
    env.store = makeProSaveStore(main.so);
    // Looks the runtime up at each call and gives 0 while none is current.
    env.nowMs = [] {
        rt::Runtime* r = rt::Runtime::current();
        return r ? r->epochMs() : 0.0;
    };
    if (main.platform().files) env.installFolder = main.platform().files->installFolder();
    env.developerBuild = main.DEBUG_MODE;
    // GAP(shellio): bgmVolume and seVolume switch the sound master's music and effects.
    return std::make_shared<Pro>(std::move(env));
}

void setAdFlg(Pro& pro, bool on) { pro.adFlg = on; }

}  // namespace mofu
