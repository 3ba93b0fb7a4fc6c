/*
 * Links the field to the Main singleton: sound and music names go straight to its static players,
 * and a context built here gets a UnitPowers object of its own.
 */
#include "field/FieldContext.h"

#include "field/UnitPowers.h"
#include "shell/BitmapDataMaster.h"
#include "shell/Main.h"

namespace mofu {

FieldContext FieldContext::fromMain(std::weak_ptr<FieldHost> host) {
    FieldContext c;
    c.host = std::move(host);
    if (Main* m = Main::getInstance()) {
        c.pro = m->pro;
        c.bitmaps = m->bitmapDataMaster;
        c.fps = m->fps > 0 ? m->fps : 24;
    }
    c.powers = std::make_shared<UnitPowers>(c.pro);
    return c;
}

void playFieldSE(const char* name) { Main::playSE(name); }
void playFieldBGM(const char* name) { Main::playBGM(name); }

}  // namespace mofu
