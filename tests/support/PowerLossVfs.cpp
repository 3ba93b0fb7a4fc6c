/*
 * Installs a SQLite VFS that forwards calls to the default one while modelling, for the files of
 * one folder, what a disk would hold after a cut. Writes and truncations queue up as pending
 * changes on a file's inode, a sync replaces its stable copy and empties the queue, and a folder
 * sync makes the current names durable. These operations and deletions go through one counter,
 * which at the chosen number builds the image and refuses from then on. The order of calls
 * matters: settle() clears any planned cut, so cutAt() comes after it and image() last.
 */
#include "support/PowerLossVfs.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace mofu::test {

namespace {

// Nullopt means the file could not be opened, which is how a kill image leaves out deleted names;
// an empty file gives an empty string instead.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One unsynced change of a file.
struct Change {
    bool truncate = false;
    std::int64_t offset = 0;  // or the new size
    std::string bytes;
};

// A file's contents as a disk holds them: what its last sync made stable, and what came after.
struct Inode {
    // Applying all of `pending` in order to `synced` gives the live contents; a power loss applies
    // only some of them.
    std::string synced;
    std::vector<Change> pending;
};

// A name of the folder: the file the durable directory names, and the one the live directory names.
struct Entry {
    // After a folder sync both point to the same inode, so later writes reach the durable name
    // too. They part when the name is deleted or created anew: a null `durable` is a creation that
    // a power loss undoes, a null `current` a deletion.
    std::shared_ptr<Inode> durable;
    std::shared_ptr<Inode> current;
};

void apply(std::string& content, const Change& c, std::size_t keep) {
    if (c.truncate) {
        content.resize(static_cast<std::size_t>(c.offset));
        return;
    }
    const auto at = static_cast<std::size_t>(c.offset);
    // An earlier write that would have grown the file may have been dropped, so the gap is filled
    // with zeros: 2 bytes at offset 4 of a 2-byte file give 6 bytes, with 2 and 3 zero. Without
    // this, replace() would throw for an offset past the end.
    if (content.size() < at + keep) content.resize(at + keep, '\0');
    content.replace(at, keep, c.bytes, 0, keep);
}

// SQLite hands out raw memory for this and runs no constructor, so open() must set every field.
// `base` has to stay first for the casts from sqlite3_file*, and the real VFS's own file object
// lies directly behind the struct.
struct ShimFile {
    sqlite3_file base;
    PowerLossVfs::Impl* owner;
    std::string* path;  // null: not in the folder
    bool syncFolder;    // a new journal: its first sync also syncs the folder, as the default VFS does
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

}  // namespace

class PowerLossVfs::Impl {
public:
    // Paths are compared as text with the ones SQLite passes in, so the folder is kept in its
    // resolved spelling.
    explicit Impl(std::string folder) : folder_(std::filesystem::weakly_canonical(folder).string()) {
        real_ = sqlite3_vfs_find(nullptr);
        if (!real_) throw std::runtime_error("no default VFS");
        vfs_ = *real_;
        // Room for the shim and, right after it, the real VFS's file object that real() points to.
        vfs_.szOsFile = static_cast<int>(sizeof(ShimFile)) + real_->szOsFile;
        vfs_.zName = "mofu-power-loss";
        vfs_.pAppData = this;
        vfs_.pNext = nullptr;
        vfs_.xOpen = &Impl::open;
        vfs_.xDelete = &Impl::remove;
        // Every call the shim leaves alone goes to the real VFS with the real VFS as its first argument.
        vfs_.xAccess = [](sqlite3_vfs* v, const char* n, int f, int* out) { return self(v)->real_->xAccess(self(v)->real_, n, f, out); };
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* n, int size, char* out) {
            return self(v)->real_->xFullPathname(self(v)->real_, n, size, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs* v, const char* n) { return self(v)->real_->xDlOpen(self(v)->real_, n); };
        vfs_.xDlError = [](sqlite3_vfs* v, int n, char* out) { self(v)->real_->xDlError(self(v)->real_, n, out); };
        vfs_.xDlSym = [](sqlite3_vfs* v, void* h, const char* n) { return self(v)->real_->xDlSym(self(v)->real_, h, n); };
        vfs_.xDlClose = [](sqlite3_vfs* v, void* h) { self(v)->real_->xDlClose(self(v)->real_, h); };
        vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) { return self(v)->real_->xRandomness(self(v)->real_, n, out); };
        vfs_.xSleep = [](sqlite3_vfs* v, int us) { return self(v)->real_->xSleep(self(v)->real_, us); };
        vfs_.xCurrentTime = [](sqlite3_vfs* v, double* out) { return self(v)->real_->xCurrentTime(self(v)->real_, out); };
        vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) { return self(v)->real_->xGetLastError(self(v)->real_, n, out); };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
            return self(v)->real_->xCurrentTimeInt64(self(v)->real_, out);
        };
        vfs_.xSetSystemCall = nullptr;
        vfs_.xGetSystemCall = nullptr;
        vfs_.xNextSystemCall = nullptr;
        vfs_.iVersion = 2;

        methods_ = {};
        // Version 2 has the shared-memory calls that WAL needs but not xFetch and xUnfetch, so
        // SQLite does no memory-mapped I/O through these files. The shared-memory calls go
        // straight to the real file and are not counted as operations.
        methods_.iVersion = 2;
        methods_.xClose = &Impl::close;
        methods_.xRead = [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) { return shim(f)->real()->pMethods->xRead(shim(f)->real(), out, n, at); };
        methods_.xWrite = &Impl::write;
        methods_.xTruncate = &Impl::truncate;
        methods_.xSync = &Impl::sync;
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* out) { return shim(f)->real()->pMethods->xFileSize(shim(f)->real(), out); };
        methods_.xLock = [](sqlite3_file* f, int l) { return shim(f)->real()->pMethods->xLock(shim(f)->real(), l); };
        methods_.xUnlock = [](sqlite3_file* f, int l) { return shim(f)->real()->pMethods->xUnlock(shim(f)->real(), l); };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return shim(f)->real()->pMethods->xCheckReservedLock(shim(f)->real(), out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return shim(f)->real()->pMethods->xFileControl(shim(f)->real(), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) { return shim(f)->real()->pMethods->xSectorSize(shim(f)->real()); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return shim(f)->real()->pMethods->xDeviceCharacteristics(shim(f)->real());
        };
        methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return shim(f)->real()->pMethods->xShmMap(shim(f)->real(), page, size, extend, out);
        };
        methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return shim(f)->real()->pMethods->xShmLock(shim(f)->real(), offset, n, flags);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) { shim(f)->real()->pMethods->xShmBarrier(shim(f)->real()); };
        methods_.xShmUnmap = [](sqlite3_file* f, int drop) { return shim(f)->real()->pMethods->xShmUnmap(shim(f)->real(), drop); };

        // The 1 makes this the default VFS. SQLite keeps the address of `vfs_`, and `pAppData`
        // holds `this`, so the object must stay where it is.
        if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) throw std::runtime_error("VFS not registered");
    }

    // Databases opened through the shim must be closed before this, as their handles point to
    // `methods_` and `owner` in this object.
    ~Impl() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }

    // Gives each file one inode that is both durable and current, with nothing pending. Handles
    // already open stay usable, since they find their entry by path on each call.
    void settle() {
        entries_.clear();
        namespace fs = std::filesystem;
        for (const auto& e : fs::directory_iterator(folder_)) {
            if (!e.is_regular_file()) continue;
            auto inode = std::make_shared<Inode>();
            inode->synced = readFile(e.path().string()).value_or("");
            entries_[e.path().string()] = Entry{inode, inode};
        }
        operations_ = 0;
        cutAt_ = -1;
        dead_ = false;
        image_.clear();
    }

    long operations() const { return operations_; }
    bool isCut() const { return dead_; }

    void cutAt(long operation, Cut how, std::uint64_t seed) {
        cutAt_ = operation;
        how_ = how;
        rng_.seed(seed);
    }

    // Without a cut the image is built anew on each call and draws further random numbers, so two
    // calls may differ while writes are pending. After a cut it stays as it was at that moment.
    std::map<std::string, std::string> image() {
        if (!dead_) takeImage();
        return image_;
    }

private:
    static Impl* self(sqlite3_vfs* v) { return static_cast<Impl*>(v->pAppData); }
    static ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }

    bool inFolder(const std::string& path) const {
        return std::filesystem::path(path).parent_path().string() == folder_;
    }

    // Counts an operation on a file of the folder; true when the machine is dead by now.
    bool dies() {
        if (dead_) return true;
        // The count is of operations let through, so a cut at 3 passes three and fails the fourth,
        // and a cut at 0 fails the first. The image is taken before the failing operation touches
        // anything; a number already passed never triggers.
        if (cutAt_ >= 0 && operations_ == cutAt_) {
            takeImage();
            dead_ = true;
            return true;
        }
        ++operations_;
        return false;
    }

    void syncFolder() {
        for (auto& [name, e] : entries_) e.durable = e.current;
    }

    void takeImage() {
        image_.clear();
        // The map's fixed order makes the random draws repeatable: the same operations and seed
        // lead to the same image.
        for (auto& [path, e] : entries_) {
            const std::string name = std::filesystem::path(path).filename().string();
            if (how_ == Cut::Kill) {
                if (auto bytes = readFile(path)) image_[name] = *bytes;
                continue;
            }
            // The name was never made durable, so the file is gone even if its own contents were
            // synced.
            if (!e.durable) continue;
            std::string content = e.durable->synced;
            for (const Change& c : e.durable->pending) {
                const int fate = std::uniform_int_distribution<int>(0, 2)(rng_);
                if (fate == 0) continue;  // never reached the disk
                std::size_t keep = c.bytes.size();
                // A torn 4096-byte write keeps 0 to 7 whole sectors, at most 3584 bytes. Writes of
                // 512 bytes or less and truncations are not torn: they happen fully or not at all.
                if (fate == 2 && !c.truncate && keep > 512) {
                    // Torn: the sectors up to a random one made it.
                    keep = 512 * std::uniform_int_distribution<std::size_t>(0, keep / 512 - 1)(rng_);
                }
                apply(content, c, keep);
            }
            image_[name] = std::move(content);
        }
    }

    // Null for files outside the folder and for unnamed temporary ones, whose operations are then
    // neither counted nor cut.
    Entry* entryOf(ShimFile* f) {
        if (!f->path) return nullptr;
        auto it = entries_.find(*f->path);
        return it == entries_.end() ? nullptr : &it->second;
    }

    static int open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        Impl* me = self(v);
        auto* f = shim(file);
        f->owner = me;
        f->path = nullptr;
        f->syncFolder = false;
        f->base.pMethods = nullptr;
        std::string path = name ? std::string(name) : std::string();
        const bool watched = name && me->inFolder(path);
        // Has to be asked before xOpen, which may create the file.
        const bool existed = watched && std::filesystem::exists(path);
        // Passes on SQLite's own `name`, not the local copy: a VFS may keep that pointer until the
        // file is closed.
        const int rc = me->real_->xOpen(me->real_, name, f->real(), flags, outFlags);
        if (rc != SQLITE_OK) {
            // SQLite does not call xClose on a handle whose pMethods is null, so a real file left
            // half open is closed here.
            if (f->real()->pMethods) f->real()->pMethods->xClose(f->real());
            return rc;
        }
        f->base.pMethods = &me->methods_;
        if (watched) {
            f->path = new std::string(path);
            Entry& e = me->entries_[path];
            // A name deleted and created again gets a new inode, while `durable` keeps the old one
            // until the next folder sync; a power loss in between brings the old file back.
            if (!existed || !e.current) e.current = std::make_shared<Inode>();
            const int kind = flags & 0x0FFFFF00;
            f->syncFolder = !existed && (flags & SQLITE_OPEN_CREATE) &&
                            (kind & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL));
        }
        return SQLITE_OK;
    }

    // Closing is no sync: changes still pending stay on the inode and can be lost in a later cut.
    static int close(sqlite3_file* file) {
        auto* f = shim(file);
        const int rc = f->real()->pMethods ? f->real()->pMethods->xClose(f->real()) : SQLITE_OK;
        delete f->path;
        f->path = nullptr;
        return rc;
    }

    static int write(sqlite3_file* file, const void* data, int n, sqlite3_int64 at) {
        auto* f = shim(file);
        Entry* e = f->owner->entryOf(f);
        if (e && f->owner->dies()) return SQLITE_IOERR_WRITE;
        const int rc = f->real()->pMethods->xWrite(f->real(), data, n, at);
        // Only a write that succeeded is recorded. `current` is null when the name was deleted
        // while this handle was open; such writes are counted but belong to no name.
        if (rc == SQLITE_OK && e && e->current)
            e->current->pending.push_back(Change{false, at, std::string(static_cast<const char*>(data), static_cast<std::size_t>(n))});
        return rc;
    }

    static int truncate(sqlite3_file* file, sqlite3_int64 size) {
        auto* f = shim(file);
        Entry* e = f->owner->entryOf(f);
        if (e && f->owner->dies()) return SQLITE_IOERR_TRUNCATE;
        const int rc = f->real()->pMethods->xTruncate(f->real(), size);
        if (rc == SQLITE_OK && e && e->current) e->current->pending.push_back(Change{true, size, {}});
        return rc;
    }

    static int sync(sqlite3_file* file, int flags) {
        auto* f = shim(file);
        Entry* e = f->owner->entryOf(f);
        if (e && f->owner->dies()) return SQLITE_IOERR_FSYNC;
        const int rc = f->real()->pMethods->xSync(f->real(), flags);
        if (rc == SQLITE_OK && e && e->current) {
            // The stable copy is read back from the real file, which already holds every pending
            // change.
            e->current->synced = readFile(*f->path).value_or("");
            e->current->pending.clear();
            // Makes all names of the folder durable, not just this journal's, and does so once per
            // newly created journal handle.
            if (f->syncFolder) {
                f->syncFolder = false;
                f->owner->syncFolder();
            }
        }
        return rc;
    }

    static int remove(sqlite3_vfs* v, const char* name, int syncDir) {
        Impl* me = self(v);
        const std::string path = name ? name : "";
        const bool watched = name && me->inFolder(path);
        if (watched && me->dies()) return SQLITE_IOERR_DELETE;
        const int rc = me->real_->xDelete(me->real_, name, syncDir);
        if (watched && rc == SQLITE_OK) {
            // `durable` is left alone, so without a folder sync the deletion can still be undone
            // by a power loss.
            me->entries_[path].current = nullptr;
            if (syncDir) me->syncFolder();
        }
        return rc;
    }

    std::string folder_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    std::map<std::string, Entry> entries_;
    long operations_ = 0;
    long cutAt_ = -1;
    bool dead_ = false;
    Cut how_ = Cut::PowerLoss;
    std::mt19937_64 rng_;
    std::map<std::string, std::string> image_;
};

PowerLossVfs::PowerLossVfs(std::string folder) : impl_(std::make_unique<Impl>(std::move(folder))) {}
PowerLossVfs::~PowerLossVfs() = default;
void PowerLossVfs::settle() { impl_->settle(); }
long PowerLossVfs::operations() const { return impl_->operations(); }
void PowerLossVfs::cutAt(long operation, Cut how, std::uint64_t seed) { impl_->cutAt(operation, how, seed); }
bool PowerLossVfs::isCut() const { return impl_->isCut(); }
std::map<std::string, std::string> PowerLossVfs::image() { return impl_->image(); }

}  // namespace mofu::test
