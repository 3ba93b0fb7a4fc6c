#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kilnkit/core/Logging.h"
#include "platform/Http.h"
#include "savedata/MyHTTP.h"
#include "savedata/SaveTransfer.h"

namespace mofu {

class OneSQL;

// Where the transfer client sends its requests: set before the first transfer (the shell at start-up,
// each test on its own server).
struct DataIkouEnvironment {
    std::shared_ptr<plat::HttpClient> http;  // nullptr: no network, every transfer fails
    std::string host;
};

// Moving a whole save between devices through the app's server: the upload of this device's database
// under two issued codes, the withdrawal of an upload, and the download and installation of a save
// uploaded elsewhere. The store (MySqlLite) hands its three transfer operations to this client.
//
// A received file is taken only when it is a sound database holding nothing but the save table and a
// "savekey" row equal to the transfer code, and the server has confirmed it; even then it is never
// installed as it came: its rows, read within caps, go into a fresh database of the game's own schema,
// which is checked again and installed. The live file is left alone
// on every failure before it is replaced; a consistent copy of it is taken right before, and any failure
// after replacing restores that copy and reopens the store. Every operation calls back exactly once.
class DataIkouClient : public SaveTransfer, public BaseClass, public std::enable_shared_from_this<DataIkouClient> {
public:
    static constexpr const char* PATH_GET_SAVEKEY = "ikou_ver2/get_savekey.php?";
    static constexpr const char* PATH_SAVE_JSON = "ikou_ver2/save_json.php?";
    static constexpr const char* PATH_SAVE_CAN = "ikou_ver2/save_can.php?";
    static constexpr const char* PATH_SAVE_GET = "ikou_ver2/save_get.php";
    static constexpr const char* PATH_SAVE_CHECK = "ikou_ver2/save_check.php?";
    static constexpr const char* PATH_SAVE_COMP = "ikou_ver2/save_comp.php?";
    // A save is a few KB; these leave room for the row caps and refuse anything that would take a
    // noticeable time or memory to decode, check and rebuild.
    static constexpr std::size_t MAX_REPLY_BYTES = 16u << 20;
    static constexpr std::size_t MAX_RECEIVED_FILE_BYTES = 8u << 20;

    static void setEnvironment(DataIkouEnvironment environment);
    static void resetEnvironment();
    static const DataIkouEnvironment& environment();

    DataIkouClient();

    using Uploaded = std::function<void(int, const std::string&, const std::string&)>;
    void sendSaveData(MySqlLite& store, Uploaded res_func) override;
    void sendSaveCan(MySqlLite& store, const std::string& savekey, const std::string& rand_id,
                     std::function<void(int)> res_func) override;
    void getSaveData(MySqlLite& store, const std::string& savekey, const std::string& rand_id,
                     std::function<void(int)> res_func) override;

    // Why a received file must not be installed, or none when it may: it must pass the engine's integrity
    // check, hold only `table` with the columns key, value and type (no other table, index, view or
    // trigger), and carry a "savekey" row equal to `savekey`. The file is opened read-only with the
    // engine's defensive settings.
    static std::optional<std::string> checkReceived(const std::string& path, const std::string& table,
                                                    const std::string& savekey);
    // Writes the rows of `received`'s save table, read within the caps of SaveTable, into a new database
    // `fresh` made with the game's own schema. Why it could not, or none.
    static std::optional<std::string> rebuild(const std::string& received, const std::string& fresh,
                                              const std::string& table);
    // Where the download keeps the file exactly as received (the server checks those bytes).
    static std::string receivedPath(const OneSQL& sql);

    // The form request client, created on first need.
    MyHTTP& myHTTP();
    // The codes of the transfer in progress.
    const std::string& savekey() const { return savekey_; }
    const std::string& rand_id() const { return rand_id_; }

    // A new id of 16 letters a-z, A-Z.
    static std::string makeUserId();

private:
    using Done = std::function<void(int)>;
    bool request(const char* path, const FormFields& fields, MyHTTP::Callback callback);
    static bool succeeded(const MyHTTP::Record& record);
    void issued(std::weak_ptr<MySqlLite> weakStore, const MyHTTP::Record& reply, Uploaded done);
    void received(std::weak_ptr<MySqlLite> weakStore, const MyHTTP::Record& reply, Done done);
    void confirmed(std::weak_ptr<MySqlLite> weakStore, const MyHTTP::Record& reply, Done done);
    void install(MySqlLite& store, Done done);
    void callSafely(const char* what, const std::function<void()>& call) const;

    std::shared_ptr<MyHTTP> http_;
    std::string savekey_;
    std::string rand_id_;
};

// The client the store makes on first need.
std::shared_ptr<SaveTransfer> makeDataIkouClient();

}  // namespace mofu
