#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace mofu::test {

// A SQLite VFS over the default one that keeps, beside the real files, what a disk would still hold
// after a power loss: per file the bytes as of its last sync, the writes since then, and which names
// the folder's last directory sync made durable (a deletion or creation not yet synced can be undone).
// While it lives it is the default VFS, so code under test opens its databases through it unchanged.
//
// settle() takes the folder as it is as safely on disk; cutAt(n) makes the n-th operation after that
// (write, truncation, sync or deletion of a file in the folder) and every later one fail, as a dead
// machine would; image() is then the folder as the cut left it.
class PowerLossVfs {
public:
    enum class Cut {
        PowerLoss,  // unsynced writes each dropped, kept or torn at a random sector; unsynced names undone
        Kill,       // the process dies: everything it wrote is there
    };

    explicit PowerLossVfs(std::string folder);
    ~PowerLossVfs();
    PowerLossVfs(const PowerLossVfs&) = delete;
    PowerLossVfs& operator=(const PowerLossVfs&) = delete;

    void settle();
    long operations() const;
    void cutAt(long operation, Cut how, std::uint64_t seed);
    bool isCut() const;
    // The folder's files by name as the cut left them; with no cut reached, as a cut right now would.
    std::map<std::string, std::string> image();

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace mofu::test
