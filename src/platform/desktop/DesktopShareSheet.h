#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/ShareSheet.h"

namespace plat {

class Clipboard;

// The desktop has no share sheet. What would be shared is kept on the machine instead: the message and
// link go to the clipboard, the picture to share/share-latest.png under the storage folder, where only the
// latest share's picture stays: it is written under a temporary name and renamed over the last one, so a
// picture that cannot be written leaves the last one as it was. Nothing is sent.
class DesktopShareSheet final : public ShareSheet {
public:
    DesktopShareSheet(std::shared_ptr<Clipboard> clipboard, std::string storageFolder);

    bool isSupported() const override { return false; }
    std::string version() const override { return "desktop"; }
    void share(const ShareContent& content) override;
    void setListener(Listener) override {}
    void poll() override {}

    static constexpr const char* PICTURE_PREFIX = "share-";
    static constexpr const char* PICTURE_NAME = "share-latest.png";

private:
    // Writes the picture into `dir` in one step; the reason when it could not.
    static std::optional<std::string> writePicture(const std::filesystem::path& dir, const RgbaImage& picture);
    // Other pictures of ours: those of an earlier naming (one per share) and, after a share without a
    // picture, the last one.
    static void removePicturesBut(const std::filesystem::path& dir, const std::string& kept);

    std::shared_ptr<Clipboard> clipboard_;
    std::string storageFolder_;
};

}  // namespace plat
