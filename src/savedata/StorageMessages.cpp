/*
 * Builds the Japanese texts of the storage messages as one HTML string with "<br>" breaks; nothing
 * here draws or logs. The two open-failure texts share the same recovery steps, and the save-data
 * one adds a third step when a backup can be offered.
 */
#include "savedata/StorageMessages.h"

#include "kilnkit/utility/Str.h"

namespace mofu {

namespace {

constexpr const char* STEP_1 = "<br> 【手順その１】<br>アプリを再起動してください。<br>";
constexpr const char* STEP_2 =
    "<br> 【手順その２】<br>アプリを再起動してもこのエラーが発生する場合は、<br>端末の電源を再起動し、アプリを起動してください。<br>";
// Written as an escape because a full-width blank is hard to tell from an ordinary space in
// source.
constexpr const char* IDEOGRAPHIC_SPACE = "\u3000";

}  // namespace

// The 50MB requirement is fixed text; freeBytes is only printed, not compared with it here.
std::string StorageMessages::freeSpace(double freeBytes) {
    return "空き容量が不足しています。<br>50MB 以上の空き容量が必要です<br>残容量：" + Str::numberFormat(freeBytes) +
           " byte";
}

// The leading std::string makes the chain join from the left. STEP_1 + STEP_2 on their own would
// be two pointers, which cannot be added.
std::string StorageMessages::masterOpenFailed(int code) {
    return std::string("<br> エラーコード：") + std::to_string(code) + IDEOGRAPHIC_SPACE +
           "マスターデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" + STEP_1 + STEP_2;
}

std::string StorageMessages::saveDataOpenFailed(int code, const std::optional<std::string>& backupTime) {
    std::string text = std::string("<br> エラーコード：") + std::to_string(code) + IDEOGRAPHIC_SPACE + "\t" +
                       "セーブデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" + STEP_1 + STEP_2;
    // Step 3 tells the player to press the restore button, so it appears only with a backup time.
    if (!backupTime) return text;
    return text +
           "<br> 【手順その3】<br>端末を再起動してもこのエラーが発生する場合は、<br>バックアップデータを使用します。<br>" +
           "バックアップデータを使用するボタンを押してください。<br>バックアップは  【" + *backupTime +
           "】 までのデータになります。以降のデータは消失します。<br>" +
           "<br>※ボタンを押した後は、<br>画面が切り替わるまでしばらくお待ちください。";
}

std::string StorageMessages::writeFailed(double freeBytes) {
    return "データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>残容量：" +
           Str::numberFormat(freeBytes) + " byte";
}

// For 19, "M" and "D" the heading and rule are followed by a blank line, then 19, M and D on
// separate lines.
std::string StorageMessages::sqlError(int number, const std::string& message, const std::string& details) {
    return "SQLエラー<br>-------------------<br><br>" + std::to_string(number) + "<br>" + message + "<br>" + details;
}

}  // namespace mofu
