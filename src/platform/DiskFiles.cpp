/*
 * Carries out file operations with POSIX calls and std::filesystem, turning failures into false or
 * an empty optional. Copying and atomic writing both go through one routine that fills a part
 * file, syncs it, renames it over the target and then syncs the folder; the order of those steps
 * carries the crash guarantee. Calls share nothing but the two folder names set at construction.
 */
#include "platform/DiskFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace plat {

namespace fs = std::filesystem;

namespace {

// A bare file name has no parent part; "." stands in, since an empty path cannot be opened.
std::string parentOf(const std::string& path) {
    fs::path p(path);
    auto parent = p.parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// A rename changes the folder, not the file, so it is the folder that needs the fsync to survive a
// power cut.
bool syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes what `fill` produces into path + ".part", syncs it and renames it over `path`.
template <class Fill>
bool replaceWith(const std::string& path, Fill fill) {
    const std::string part = path + ".part";
    int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    bool ok = fill(fd) && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failed fill.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(part.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(part.c_str());
        return false;
    }
    // The target is already replaced here, so a failed folder sync does not change the answer.
    syncFolder(parentOf(path));
    return true;
}

}  // namespace

DiskFiles::DiskFiles(std::string storageFolder, std::string installFolder)
    : storage_(std::move(storageFolder)), install_(std::move(installFolder)) {
    std::error_code ec;
    fs::create_directories(storage_, ec);
}

bool DiskFiles::exists(const std::string& path) const {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<std::uint64_t> DiskFiles::size(const std::string& path) const {
    std::error_code ec;
    auto n = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return static_cast<std::uint64_t>(n);
}

std::optional<FileTime> DiskFiles::modificationTime(const std::string& path) const {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    auto since = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
    return FileTime(std::chrono::duration_cast<FileTime::duration>(since));
}

bool DiskFiles::copy(const std::string& from, const std::string& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    bool ok = replaceWith(to, [in](int out) {
        char buffer[1 << 16];
        for (;;) {
            ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                // A read error makes replaceWith drop the part file; the old target stays as it
                // was.
                return false;
            }
            if (n == 0) return true;
            if (!writeAll(out, buffer, static_cast<std::size_t>(n))) return false;
        }
    });
    ::close(in);
    return ok;
}

bool DiskFiles::rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    syncFolder(parentOf(to));
    return true;
}

bool DiskFiles::remove(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    return errno == ENOENT;
}

std::optional<std::string> DiskFiles::readAll(const std::string& path) const {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool DiskFiles::writeAtomic(const std::string& path, std::string_view bytes) {
    return replaceWith(path, [bytes](int out) { return writeAll(out, bytes.data(), bytes.size()); });
}

std::optional<std::uint64_t> DiskFiles::freeSpace(const std::string& folder) const {
    struct statvfs st {};
    std::string target = folder;
    std::error_code ec;
    // For a file, or a name not there yet, the question goes to its parent folder.
    if (!fs::is_directory(target, ec)) target = parentOf(target);
    if (::statvfs(target.c_str(), &st) != 0) return std::nullopt;
    // Blocks are counted in units of f_frsize: 1000 free blocks of 4096 give 4096000 bytes.
    return static_cast<std::uint64_t>(st.f_bavail) * static_cast<std::uint64_t>(st.f_frsize);
}

std::string DiskFiles::nativePath(const std::string& path) const {
    std::error_code ec;
    // Once absolute, the path is tidied as text alone: symbolic links stay and the file need not
    // exist.
    auto abs = fs::absolute(path, ec);
    if (ec) return path;
    return abs.lexically_normal().string();
}

}  // namespace plat
