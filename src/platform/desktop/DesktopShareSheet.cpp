/*
 * Turns a share into local copies: the text goes to the clipboard, the picture through
 * writePicture() into the share folder, and one log line tells what became of both.
 * removePicturesBut() runs only when no picture is left to write or the new one is in place, so a
 * failed write costs nothing already there.
 */
#include "platform/desktop/DesktopShareSheet.h"

#include <algorithm>
#include <filesystem>

#include "platform/Clipboard.h"
#include "platform/PlatformLog.h"

namespace plat {
namespace fs = std::filesystem;

DesktopShareSheet::DesktopShareSheet(std::shared_ptr<Clipboard> clipboard, std::string storageFolder)
    : clipboard_(std::move(clipboard)), storageFolder_(std::move(storageFolder)) {}

void DesktopShareSheet::share(const ShareContent& content) {
    std::string text = content.text;
    // The line break is added only between two parts, so a link without a message stands alone.
    if (!content.url.empty()) text += (text.empty() ? "" : "\n") + content.url;
    if (clipboard_) clipboard_->setText(text);

    std::string where = "no picture";
    LogLevel level = LogLevel::Info;
    const fs::path dir = storageFolder_.empty() ? fs::path() : fs::path(storageFolder_) / "share";
    if (dir.empty()) {
        where = "no picture (no storage folder)";
    } else if (content.picture && content.picture->width > 0) {
        if (auto error = writePicture(dir, *content.picture)) {
            where = "picture not written (" + *error + "); the last one stays";
            level = LogLevel::Warning;
        } else {
            where = "picture " + (dir / PICTURE_NAME).string();
            removePicturesBut(dir, PICTURE_NAME);
        }
    } else {
        // An empty name matches no file, so the last picture goes too.
        removePicturesBut(dir, "");
    }
    log(level, "DesktopShareSheet", "share kept locally: text on the clipboard, " + where);
}

std::optional<std::string> DesktopShareSheet::writePicture(const fs::path& dir, const RgbaImage& picture) {
    const auto w = std::size_t(std::max(picture.width, 0)), h = std::size_t(std::max(picture.height, 0));
    // Dividing avoids a product that could overflow: 10 x 10 pixels need 400 bytes, and 399 / 4 /
    // 10 gives 9, too few rows. The zero test comes first because w is a divisor.
    if (w == 0 || h == 0 || picture.rgba.size() / 4 / w < h) return "its pixels do not fill its size";
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path file = dir / PICTURE_NAME;
    fs::path part = file;
    // The extension is no longer ".png", so removePicturesBut() passes over a leftover part file.
    part += ".part";
    std::string error;
    if (!PngEncoder::writeFile(part.string(), picture.rgba.data(), picture.width, picture.height, &error)) {
        fs::remove(part, ec);
        return error;
    }
    fs::rename(part, file, ec);
    if (ec) {
        // The message is built before the clean-up, which overwrites ec.
        const std::string reason = "cannot rename " + part.string() + " to " + PICTURE_NAME + ": " + ec.message();
        fs::remove(part, ec);
        return reason;
    }
    return std::nullopt;
}

// Files of other names in the folder are not ours.
void DesktopShareSheet::removePicturesBut(const fs::path& dir, const std::string& kept) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == kept || !name.starts_with(PICTURE_PREFIX) || it->path().extension() != ".png") continue;
        // A separate error code lets the loop go on after a file that cannot be removed.
        std::error_code removeError;
        fs::remove(it->path(), removeError);
    }
}

}  // namespace plat
