#include "savedata/ProStoreAdapter.h"

#include "common/BaseSharedObject.h"

namespace mofu {

namespace {

// The game state's seam over the store's map: it keeps Booleans, numbers, texts and int vectors;
// other kinds read as nothing.
class ProStore : public ProSaveStore {
public:
    explicit ProStore(std::shared_ptr<BaseSharedObject> store) : store_(std::move(store)) {}

    ProSaveValue read(const std::string& key) const override {
        const SaveValue* v = store_ ? store_->data.find(key) : nullptr;
        if (!v) return std::monostate{};
        switch (v->kind()) {
            case SaveKind::Boolean: return v->boolean();
            case SaveKind::Number: return v->number();
            case SaveKind::Text: return v->text();
            case SaveKind::IntVector: return *v->as<IntVector>();
            default: return std::monostate{};
        }
    }

    // Nothing writes null (the row goes at the next flush); a vector reuses the map's own vector.
    void write(const std::string& key, ProSaveValue value) override {
        if (!store_) return;
        SaveValue& slot = store_->data[key];
        if (auto* ints = std::get_if<SaveIntVector>(&value)) {
            if (auto mine = slot.as<IntVector>()) *mine = std::move(*ints);
            else slot = SaveValue::make<IntVector>(std::move(*ints));
            return;
        }
        std::visit(
            [&slot](auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::monostate>) slot = nullptr;
                else if constexpr (!std::is_same_v<T, SaveIntVector>) slot = SaveValue(std::move(x));
            },
            value);
    }

    bool flush() override { return store_ && store_->flush(); }
    void setBeforeFlush(std::function<void()> hook) override {
        if (store_) store_->beforeFlush = std::move(hook);
    }

private:
    std::shared_ptr<BaseSharedObject> store_;
};

}  // namespace

std::shared_ptr<ProSaveStore> makeProSaveStore(std::shared_ptr<BaseSharedObject> store) {
    return std::make_shared<ProStore>(std::move(store));
}

}  // namespace mofu
