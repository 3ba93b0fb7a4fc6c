#include "shell/SystemBaseClass.h"

#include "savedata/BaseSharedObject.h"
#include "shell/Main.h"
#include "shell/StateLink.h"

namespace mofu {
BaseSharedObject* systemStore() {
    Main* m = Main::getInstance();
    return m ? m->so.get() : nullptr;
}

SystemBaseClass::SystemBaseClass(std::string logName, bool enableDebugLog, std::shared_ptr<IFLogger> sink)
    : BaseClass(std::move(logName), enableDebugLog, std::move(sink)) {
    main = Main::getInstancePtr();
    isActive = true;
}

void SystemBaseClass::dispose() {
    main.reset();
    isDisposed = true;
}

void SystemBaseClass::exit() {
    dispose();
    BaseClass::exit();
}

void SystemBaseClass::onActivate() {
    BaseClass::onActivate();
    isActive = true;
}

void SystemBaseClass::onDeactivate() {
    BaseClass::onDeactivate();
    isActive = false;
}

bool SystemBaseClass::flushDB() {
    BaseSharedObject* so = systemStore();
    return so && so->flush();
}

Main* SystemBaseClass::mainPtr() const { return main.lock().get(); }

}  // namespace mofu

namespace mofu {

bool flushMainStore() {
    BaseSharedObject* so = systemStore();
    return so && so->flush();
}

}  // namespace mofu
