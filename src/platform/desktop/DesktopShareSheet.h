#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ShareSheet.h"

namespace plat {

class Clipboard;

// The desktop has no share sheet. What would be shared is kept on the machine instead: the message and
// link go to the clipboard, the picture to a PNG under the storage folder's share/, where only the latest
// share's picture stays. Nothing is sent.
class DesktopShareSheet final : public ShareSheet {
public:
    DesktopShareSheet(std::shared_ptr<Clipboard> clipboard, std::string storageFolder);

    bool isSupported() const override { return false; }
    std::string version() const override { return "desktop"; }
    void share(const ShareContent& content) override;
    void setListener(Listener) override {}
    void poll() override {}

    static constexpr const char* PICTURE_PREFIX = "share-";

private:
    static void removeOlderPictures(const std::filesystem::path& dir, const std::filesystem::path& kept);

    std::shared_ptr<Clipboard> clipboard_;
    std::string storageFolder_;
    int written_ = 0;
};

}  // namespace plat
