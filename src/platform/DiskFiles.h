/*
 * Implements the Files interface on the local disk. The object holds only the two folder names;
 * each call works straight from the path it is given and keeps no open file or cached state
 * afterwards.
 */
#pragma once

#include <string>

#include "platform/Files.h"

namespace plat {

// The real file system: the storage folder is created when missing. The folders come from the settings
// (plat::Settings storageDir and installDir).
class DiskFiles : public Files {
public:
    // Failure to create the storage folder is not reported here; a write into the missing folder
    // then returns false.
    DiskFiles(std::string storageFolder, std::string installFolder);

    // References into the object, valid while it lives.
    const std::string& storageFolder() const override { return storage_; }
    const std::string& installFolder() const override { return install_; }

    bool exists(const std::string& path) const override;
    std::optional<std::uint64_t> size(const std::string& path) const override;
    std::optional<FileTime> modificationTime(const std::string& path) const override;
    bool copy(const std::string& from, const std::string& to) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    std::optional<std::string> readAll(const std::string& path) const override;
    bool writeAtomic(const std::string& path, std::string_view bytes) override;
    std::optional<std::uint64_t> freeSpace(const std::string& folder) const override;
    std::string nativePath(const std::string& path) const override;

private:
    std::string storage_;
    std::string install_;
};

}  // namespace plat
