#pragma once

#include <functional>
#include <string>

namespace mofu {

class MySqlLite;

// The device transfer's client, which the store hands its three transfer operations to.
class SaveTransfer {
public:
    virtual ~SaveTransfer() = default;
    virtual void sendSaveCan(MySqlLite& store, const std::string& savekey, const std::string& rand_id,
                             std::function<void(int)> res_func) = 0;
    virtual void sendSaveData(MySqlLite& store,
                              std::function<void(int, const std::string&, const std::string&)> res_func) = 0;
    virtual void getSaveData(MySqlLite& store, const std::string& savekey, const std::string& rand_id,
                             std::function<void(int)> res_func) = 0;
};

}  // namespace mofu
