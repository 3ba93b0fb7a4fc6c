#pragma once

// The save-store half of SystemBaseClass, for service files that read and write their keys.
#include "savedata/BaseSharedObject.h"
#include "savedata/SaveValue.h"
#include "shell/SystemBaseClass.h"

namespace mofu {

// The store of the document object, or null before it is open.
BaseSharedObject* systemStore();

template <class Value>
Value SystemBaseClass::getFromDB(std::string_view key, Value defaultValue) const {
    static_assert(std::is_same_v<Value, SaveValue>, "save-store values are SaveValue");
    BaseSharedObject* so = systemStore();
    if (!so) return defaultValue;
    SaveValue v = so->data.get(key);
    return v.isUnset() ? defaultValue : v;
}

template <class Value>
void SystemBaseClass::setForDB(std::string_view key, Value value, bool flush) {
    static_assert(std::is_same_v<Value, SaveValue>, "save-store values are SaveValue");
    BaseSharedObject* so = systemStore();
    if (!so) return;
    so->data.set(key, std::move(value));
    if (flush) flushDB();
}

}  // namespace mofu
