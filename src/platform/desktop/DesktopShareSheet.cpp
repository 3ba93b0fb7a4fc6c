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
    fs::path kept;
    const fs::path dir = storageFolder_.empty() ? fs::path() : fs::path(storageFolder_) / "share";
    if (content.picture && content.picture->width > 0 && !dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch()).count();
        const fs::path file = dir / (std::string(PICTURE_PREFIX) + std::to_string(stamp) + "-" + std::to_string(++written_) + ".png");
        std::string error;
        const auto& p = *content.picture;
        if (PngEncoder::writeFile(file.string(), p.rgba.data(), p.width, p.height, &error)) {
            where = "picture " + file.string();
            kept = file;
        } else {
            where = "picture not written (" + error + ")";
        }
    }
    if (!dir.empty()) removeOlderPictures(dir, kept);
    log(LogLevel::Info, "DesktopShareSheet", "share kept locally: text on the clipboard, " + where);
}

// Only the latest share's picture is worth keeping; files of other names in the folder are not ours.
void DesktopShareSheet::removeOlderPictures(const std::filesystem::path& dir, const std::filesystem::path& kept) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        const std::string name = file.filename().string();
        if (file == kept || !name.starts_with(PICTURE_PREFIX) || file.extension() != ".png") continue;
        std::error_code removeError;
        fs::remove(file, removeError);
    }
}

}  // namespace plat
