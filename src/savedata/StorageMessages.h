#pragma once

#include <functional>
#include <optional>
#include <string>

namespace mofu {

// One full-screen storage message: HTML text ("<br>" breaks) and, when offered, the restore button.
struct StorageMessage {
    std::string html;
    std::optional<std::string> button;

    friend bool operator==(const StorageMessage&, const StorageMessage&) = default;
};

// Draws the store's full-screen message. The store decides what to say; a presenter only shows it,
// above everything, until the process ends. `onButton` is empty when there is no button.
class StorageMessagePresenter {
public:
    virtual ~StorageMessagePresenter() = default;
    virtual void show(const StorageMessage& message, std::function<void()> onButton) = 0;
};

// The texts of the storage messages.
struct StorageMessages {
    static constexpr const char* RESTORE_BUTTON = "バックアップデータを使う";
    static constexpr const char* MASTER_MISSING = "マスターデータが存在しません";
    static constexpr const char* RESTORE_SUCCEEDED =
        "バックアップデータからの復旧に成功しました。<br>アプリを再起動してください。";
    static constexpr const char* RESTORE_FAILED = "バックアップデータから復旧できませんでした。";

    static std::string freeSpace(double freeBytes);
    static std::string masterOpenFailed(int code);
    // Without a backup time the message names no backup (there is none to offer).
    static std::string saveDataOpenFailed(int code, const std::optional<std::string>& backupTime);
    static std::string writeFailed(double freeBytes);
    static std::string sqlError(int number, const std::string& message, const std::string& details);
};

}  // namespace mofu
