/*
 * Converts entries of the live map to and from a plain variant and passes flush on to the store.
 */
#include "savedata/ProStoreBridge.h"

#include "savedata/BaseSharedObject.h"

namespace mofu::prostore {

Value read(const BaseSharedObject& store, const std::string& key) {
    const SaveValue* v = store.data.find(key);
    if (!v) return std::monostate{};
    switch (v->kind()) {
        case SaveKind::Boolean: return v->boolean();
        case SaveKind::Number: return v->number();
        case SaveKind::Text: return v->text();
        // The result is a copy, so changing it leaves the store as it was.
        case SaveKind::IntVector: return *v->as<IntVector>();
        default: return std::monostate{};
    }
}

void write(BaseSharedObject& store, const std::string& key, Value value) {
    SaveValue& slot = store.data[key];
    if (auto* ints = std::get_if<std::vector<std::int32_t>>(&value)) {
        // Filling the vector already in the slot keeps the same object, so others that hold it see
        // the new numbers.
        if (auto mine = slot.as<IntVector>()) *mine = std::move(*ints);
        else slot = SaveValue::make<IntVector>(std::move(*ints));
        return;
    }
    std::visit(
        [&slot](auto& x) {
            using T = std::decay_t<decltype(x)>;
            // The vector case returned above, but visit still compiles the lambda for it.
            if constexpr (std::is_same_v<T, std::monostate>) slot = nullptr;
            else if constexpr (!std::is_same_v<T, std::vector<std::int32_t>>) slot = SaveValue(std::move(x));
        },
        value);
}

bool flush(BaseSharedObject& store) { return store.flush(); }

}  // namespace mofu::prostore
