/*
 * Gives system services a link to the document object and keyed access to its save store. The
 * store is looked up through Main at each call rather than through the main member. With no Main
 * or no store, reads give the default, writes do nothing and flushDB returns false.
 */
#include "shell/SystemBaseClass.h"

#include "common/BaseSharedObject.h"
#include "shell/Main.h"

namespace mofu {
namespace {

BaseSharedObject* systemStore() {
    Main* m = Main::getInstance();
    return m ? m->so.get() : nullptr;
}

}  // namespace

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
    // dispose is virtual, so a subclass's override runs before the base exit.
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

SaveValue SystemBaseClass::getFromDB(std::string_view key, SaveValue defaultValue) const {
    BaseSharedObject* so = systemStore();
    if (!so) return defaultValue;
    SaveValue v = so->data.get(key);
    return v.isUnset() ? defaultValue : v;
}

void SystemBaseClass::setForDB(std::string_view key, SaveValue value, bool flush) {
    BaseSharedObject* so = systemStore();
    if (!so) return;
    so->data.set(key, std::move(value));
    // The flush result is dropped here; a caller that needs it calls flushDB itself.
    if (flush) flushDB();
}

bool SystemBaseClass::flushDB() {
    BaseSharedObject* so = systemStore();
    return so && so->flush();
}

Main* SystemBaseClass::mainPtr() const { return main.lock().get(); }

}  // namespace mofu
