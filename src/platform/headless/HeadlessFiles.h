#pragma once

#include <optional>
#include <string>

#include "platform/DiskFiles.h"

namespace plat {

// Real files in a fresh temporary folder (storage/ and install/ below it), removed again when the
// object goes, with seams for what a test cannot arrange on a real disk.
class HeadlessFiles : public DiskFiles {
public:
    // Makes a unique folder below the system's temporary folder.
    HeadlessFiles();
    // Uses the given folders and removes nothing.
    HeadlessFiles(std::string storageFolder, std::string installFolder);
    ~HeadlessFiles() override;
    HeadlessFiles(const HeadlessFiles&) = delete;
    HeadlessFiles& operator=(const HeadlessFiles&) = delete;

    const std::string& root() const { return root_; }

    // Free space answered for every folder in place of the real value; nullopt restores the real one.
    void poseFreeSpace(std::optional<std::uint64_t> bytes) { posedFree_ = bytes; }
    // The next `count` copies fail without touching the target.
    void failNextCopies(int count) { failCopies_ = count; }
    int copies() const { return copies_; }

    std::optional<std::uint64_t> freeSpace(const std::string& folder) const override;
    bool copy(const std::string& from, const std::string& to) override;

private:
    struct OwnedRoot {};
    HeadlessFiles(OwnedRoot, std::string root);

    std::string root_;
    bool owned_ = false;
    std::optional<std::uint64_t> posedFree_;
    int failCopies_ = 0;
    int copies_ = 0;
};

}  // namespace plat
