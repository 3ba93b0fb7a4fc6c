/*
 * Adds a temporary root, a posed free space and forced copy failures on top of DiskFiles, which
 * does the real file work.
 */
#include "platform/headless/HeadlessFiles.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace plat {

namespace fs = std::filesystem;

namespace {

std::string makeTempRoot() {
    std::error_code ec;
    auto base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // mkdtemp writes the unique name over the X's, so the pattern must be a writable string. If it
    // fails, a fixed name is used instead.
    std::string pattern = (base / "mofu-files-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) return made;
    return (base / "mofu-files").string();
}

}  // namespace

HeadlessFiles::HeadlessFiles() : HeadlessFiles(OwnedRoot{}, makeTempRoot()) {}

HeadlessFiles::HeadlessFiles(std::string storageFolder, std::string installFolder)
    : DiskFiles(std::move(storageFolder), std::move(installFolder)) {
    std::error_code ec;
    fs::create_directories(this->installFolder(), ec);
}

// The folders are joined before root is moved from, and only this path sets owned_, which lets the
// destructor delete the tree.
HeadlessFiles::HeadlessFiles(OwnedRoot, std::string root)
    : HeadlessFiles(Files::join(root, "storage"), Files::join(root, "install")) {
    root_ = std::move(root);
    owned_ = true;
}

HeadlessFiles::~HeadlessFiles() {
    if (owned_ && !root_.empty()) {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
}

std::optional<std::uint64_t> HeadlessFiles::freeSpace(const std::string& folder) const {
    if (posedFree_) return posedFree_;
    return DiskFiles::freeSpace(folder);
}

bool HeadlessFiles::copy(const std::string& from, const std::string& to) {
    // Counts attempts, including those made to fail.
    ++copies_;
    if (failCopies_ > 0) {
        --failCopies_;
        return false;
    }
    return DiskFiles::copy(from, to);
}

}  // namespace plat
