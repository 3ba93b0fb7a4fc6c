#include "platform/desktop/DesktopShareSheet.h"

#include <chrono>
#include <filesystem>

#include "platform/Clipboard.h"
#include "platform/PlatformLog.h"

namespace plat {
namespace fs = std::filesystem;

DesktopShareSheet::DesktopShareSheet(std::shared_ptr<Clipboard> clipboard, std::string storageFolder)
    : clipboard_(std::move(clipboard)), storageFolder_(std::move(storageFolder)) {}

void DesktopShareSheet::share(const ShareContent& content) {
    std::string text = content.text;
    if (!content.url.empty()) text += (text.empty() ? "" : "\n") + content.url;
    if (clipboard_) clipboard_->setText(text);

    std::string where = "no picture";
    if (content.picture && content.picture->width > 0 && !storageFolder_.empty()) {
        const fs::path dir = fs::path(storageFolder_) / "share";
        std::error_code ec;
        fs::create_directories(dir, ec);
        const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch()).count();
        const fs::path file = dir / ("share-" + std::to_string(stamp) + "-" + std::to_string(++written_) + ".png");
        std::string error;
        const auto& p = *content.picture;
        where = PngEncoder::writeFile(file.string(), p.rgba.data(), p.width, p.height, &error)
                    ? "picture " + file.string()
                    : "picture not written (" + error + ")";
    }
    log(LogLevel::Info, "DesktopShareSheet", "share kept locally: text on the clipboard, " + where);
}

}  // namespace plat
