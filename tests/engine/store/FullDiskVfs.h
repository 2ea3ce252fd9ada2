/*
 * Makes a SQLite VFS the default, so databases opened without naming one go through it to the VFS
 * that was the default before. Opening a file pairs SQLite's handle with the real one, and the
 * method table passes calls on to that real handle, while writing, truncating and mapping shared
 * memory return an error without touching the file. A connection keeps a pointer to the VFS it was
 * opened with, so databases must be opened after this object is made and closed before it goes.
 */
#pragma once

#include <sqlite3.h>

namespace enginetest {

// While it lives, every file SQLite opens behaves as on a full disk: reads work, while writes,
// growth and the shared-memory index beside a write-ahead log fail as the system reports them.
class FullDiskVfs {
public:
    FullDiskVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        // The copy keeps the real entry points for deleting, checking access, time and the rest;
        // the fields set below are the ones that differ.
        vfs_ = *real_;
        vfs_.zName = "orbkart-full-disk";
        // SQLite allocates this many bytes for each handle before calling open, so the size has to
        // cover our struct and the real VFS's own file after it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FullDiskVfs::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskVfs() {
        // Registering the real one again makes it the default once more; SQLite allows this for a
        // VFS it already lists.
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

private:
    // Our file, with the real one right behind it in the same block.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* self = static_cast<FullDiskVfs*>(vfs->pAppData);
        auto* ours = reinterpret_cast<File*>(file);
        ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
        // SQLite calls xClose just when pMethods is set, even after a failed open. Ours therefore
        // follows the real file's: null until the real open has set it, so the real file is closed
        // exactly when it needs to be.
        ours->base.pMethods = nullptr;
        const int result = self->real_->xOpen(self->real_, name, ours->real, flags, outFlags);
        if (ours->real->pMethods) ours->base.pMethods = &kMethods;
        return result;
    }

    // The entries are matched by position to the fields of sqlite3_io_methods, so their order must
    // stay. Version 3 tells SQLite that the shared-memory and fetch entries are present.
    static constexpr sqlite3_io_methods kMethods = {
        3,
        [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
        [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
            return real(f)->pMethods->xRead(real(f), data, amount, offset);
        },
        [](sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_FULL; },
        [](sqlite3_file*, sqlite3_int64) { return SQLITE_FULL; },
        [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
        [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        },
        [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        },
        [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        // The index file cannot be given room, as its pages are allocated by writing to them.
        [](sqlite3_file*, int, int, int, void volatile**) { return SQLITE_IOERR_SHMSIZE; },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        },
        [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
        [](sqlite3_file* f, int deleteFlag) {
            return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
        },
        [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
            return real(f)->pMethods->xFetch(real(f), offset, amount, out);
        },
        [](sqlite3_file* f, sqlite3_int64 offset, void* data) {
            return real(f)->pMethods->xUnfetch(real(f), offset, data);
        },
    };

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
};

}  // namespace enginetest
