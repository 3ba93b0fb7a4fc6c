#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

using FileTime = std::chrono::system_clock::time_point;

// The files the game may touch: its private storage folder (read-write) and the install folder
// (read-only, packaged). Every operation takes a native path and never throws; a failure reads as
// false or an empty optional.
class Files {
public:
    virtual ~Files() = default;

    virtual const std::string& storageFolder() const = 0;
    virtual const std::string& installFolder() const = 0;
    std::string storagePath(std::string_view name) const { return join(storageFolder(), name); }
    std::string installPath(std::string_view name) const { return join(installFolder(), name); }

    virtual bool exists(const std::string& path) const = 0;
    virtual std::optional<std::uint64_t> size(const std::string& path) const = 0;
    virtual std::optional<FileTime> modificationTime(const std::string& path) const = 0;
    // Copies with overwrite. The target is replaced in one step (written beside it, synced, renamed),
    // so a crash leaves either the old or the new target, never a mix.
    virtual bool copy(const std::string& from, const std::string& to) = 0;
    // Renames with overwrite in one step and syncs the folder.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    // True when the file is gone afterwards (also when it never existed).
    virtual bool remove(const std::string& path) = 0;
    virtual std::optional<std::string> readAll(const std::string& path) const = 0;
    // Writes the bytes to a file beside the target, syncs it and renames it over the target.
    virtual bool writeAtomic(const std::string& path, std::string_view bytes) = 0;
    // Free bytes for an unprivileged writer in the folder (or the folder of a file).
    virtual std::optional<std::uint64_t> freeSpace(const std::string& folder) const = 0;
    // The path as the operating system spells it (absolute, no "." or "..").
    virtual std::string nativePath(const std::string& path) const = 0;

    static std::string join(std::string_view folder, std::string_view name);
};

}  // namespace plat
