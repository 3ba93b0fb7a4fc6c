#include "savedata/ProStoreAdapter.h"

#include <type_traits>

#include "savedata/ProStoreBridge.h"

namespace mofu {

static_assert(std::is_same_v<prostore::Value, SaveValue>, "the game state's value and the bridge's must agree");

namespace {

class ProStore : public ProSaveStore {
public:
    explicit ProStore(std::shared_ptr<BaseSharedObject> store) : store_(std::move(store)) {}
    SaveValue read(const std::string& key) const override {
        return store_ ? prostore::read(*store_, key) : SaveValue{};
    }
    void write(const std::string& key, SaveValue value) override {
        if (store_) prostore::write(*store_, key, std::move(value));
    }
    bool flush() override { return store_ && prostore::flush(*store_); }

private:
    std::shared_ptr<BaseSharedObject> store_;
};

}  // namespace

std::shared_ptr<ProSaveStore> makeProSaveStore(std::shared_ptr<BaseSharedObject> store) {
    return std::make_shared<ProStore>(std::move(store));
}

}  // namespace mofu
