/*
 * Wraps SQLite's default file layer so that tests can make writes fail and simulate a power cut.
 * Calls go through to the real files, while Write and Truncate also record each change to a
 * tracked file, and Sync folds the recorded changes into that file's durable image. Cut then
 * rebuilds the files on disk from the durable image plus a seeded choice of the later changes. All
 * state is in one Layer without a lock of its own, shared by every connection using this layer.
 * Install comes first, and connections must be closed before Install is repeated or Cut is called.
 */
#include "tests/support/FaultVfs.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace testsupport {
namespace {

// One change since the last sync: a truncate when `truncateTo` is set, otherwise a write of
// `bytes` at `offset`.
struct Op {
    sqlite3_int64 offset = 0;
    std::string bytes;
    std::optional<sqlite3_int64> truncateTo;
};

// One tracked file: what a sync made durable and what came after it.
struct Tracked {
    std::string durable;
    // Kept in the order they were made, since later writes may overlap earlier ones.
    std::vector<Op> ops;
    // Made by this layer and never synced: SQLite syncs the folder with a new log's first
    // sync, so until then the file's name itself may be lost.
    bool entryPending = false;
};

struct Layer {
    sqlite3_vfs vfs{};
    sqlite3_vfs* base = nullptr;
    std::map<std::string, Tracked> files;
    std::int64_t operations = 0;
    // The number of the first operation to refuse, on the same count as `operations`; negative
    // means none.
    std::int64_t failFrom = -1;
    bool diskFull = false;
    // Stays set after the first refusal, so everything counted after it fails too, until Heal,
    // FailFrom, Cut or Install resets it.
    bool failed = false;
    std::int64_t syncs = 0;
    std::int64_t writes = 0;
    std::int64_t torn = 0;
    std::int64_t lostEntries = 0;
};

Layer& L() {
    static Layer layer;
    return layer;
}

// SQLite sees only `base`, so it must stay the first member for the casts from sqlite3_file* to
// hold. `real` points to the wrapped layer's own file object, placed directly behind this struct.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    Tracked* tracked;
    bool log;  // a log or journal: its sync is a commit
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

// A write past the end fills the gap with zeros, as a file system does: 4 bytes at offset 16 on a
// 10-byte image give 20 bytes, with 10 to 15 zero.
void Apply(std::string& image, const Op& op) {
    if (op.truncateTo) {
        image.resize(static_cast<size_t>(*op.truncateTo));
        return;
    }
    auto end = static_cast<size_t>(op.offset) + op.bytes.size();
    if (image.size() < end)
        image.resize(end, '\0');
    std::memcpy(image.data() + op.offset, op.bytes.data(), op.bytes.size());
}

// Counts an operation that changes a file; false when it must fail.
bool Allowed(int& rc) {
    auto& l = L();
    ++l.operations;
    // The count is raised before the comparison. After 5 operations FailFrom(3) sets failFrom to
    // 8, so operations 6 and 7 pass and the third, 8, is refused.
    if (l.failed || (l.failFrom >= 0 && l.operations >= l.failFrom)) {
        l.failed = true;
        rc = l.diskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
        return false;
    }
    return true;
}

int Close(sqlite3_file* f) {
    int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    int rc = SQLITE_OK;
    if (!Allowed(rc))
        return rc;
    ++L().writes;
    auto* file = reinterpret_cast<File*>(f);
    rc = Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
    // Recorded only when the real write succeeded, so the record matches the file. The bytes are
    // copied because the buffer belongs to SQLite and may change after the call.
    if (rc == SQLITE_OK && file->tracked)
        file->tracked->ops.push_back({offset, std::string(static_cast<const char*>(buffer), amount), {}});
    return rc;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    int rc = SQLITE_OK;
    if (!Allowed(rc))
        return rc;
    auto* file = reinterpret_cast<File*>(f);
    rc = Real(f)->pMethods->xTruncate(Real(f), size);
    if (rc == SQLITE_OK && file->tracked)
        file->tracked->ops.push_back({0, {}, size});
    return rc;
}
int Sync(sqlite3_file* f, int flags) {
    int rc = SQLITE_OK;
    if (!Allowed(rc))
        return rc == SQLITE_FULL ? SQLITE_IOERR_FSYNC : rc;
    auto* file = reinterpret_cast<File*>(f);
    // Durability is what this layer models; the real disk need not wait.
    (void)flags;
    // The recorded changes become durable in order, and the name of a new log with them. From here
    // on Cut can no longer lose them.
    if (file->tracked) {
        for (const auto& op : file->tracked->ops)
            Apply(file->tracked->durable, op);
        file->tracked->ops.clear();
        file->tracked->entryPending = false;
        if (file->log)
            ++L().syncs;
    }
    return rc;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // A full disk cannot grow the log's index either; SQLite reports that as this code.
    auto& l = L();
    // Looks at the failure state without counting as an operation, so mapping the index does not
    // shift the point set by FailFrom. A dead device, as opposed to a full disk, lets the call
    // through.
    if (extend && l.diskFull && (l.failed || (l.failFrom >= 0 && l.operations >= l.failFrom))) {
        l.failed = true;
        return SQLITE_IOERR_SHMSIZE;
    }
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

// Version 2 includes the shared-memory calls that a write-ahead log needs but not the two
// memory-mapping calls, left null at the end. SQLite therefore has to use Read and Write, and no
// change bypasses the record.
const sqlite3_io_methods kMethods = {
    2,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    nullptr,
    nullptr,
};

// Returns an empty string when the file cannot be opened: tellg then gives -1, which is raised to
// 0. A short read trims the result to what arrived.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    return bytes;
}

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto& l = L();
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->tracked = nullptr;
    file->log = (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    // SQLite calls xClose only when pMethods is set, so it stays null until the real open has
    // succeeded.
    file->base.pMethods = nullptr;
    std::error_code ec;
    // Must be asked before xOpen, which may create the file.
    const bool existed = name && std::filesystem::exists(name, ec);
    int rc = l.base->xOpen(l.base, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK)
        return rc;
    file->base.pMethods = &kMethods;
    if (name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL))) {
        // Opening a path again finds its entry, so changes not yet synced survive a close and can
        // still be lost in a cut. On first sight, the content already on disk counts as durable.
        auto [it, added] = l.files.try_emplace(name);
        if (added) {
            it->second.durable = ReadAll(name);
            it->second.entryPending = !existed && (flags & SQLITE_OPEN_WAL);
        }
        // Entries of a std::map keep their address when others are added, so the pointer holds
        // until this entry is erased or the map is cleared.
        file->tracked = &it->second;
    }
    (void)vfs;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    auto& l = L();
    if (l.failed)
        return SQLITE_IOERR_DELETE;
    // A delete is durable at once in this model: with its entry gone, Cut neither restores the
    // file nor writes it again.
    l.files.erase(name);
    return l.base->xDelete(l.base, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return L().base->xAccess(L().base, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return L().base->xFullPathname(L().base, name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return L().base->xRandomness(L().base, size, out);
}
int Sleep(sqlite3_vfs*, int micros) {
    return L().base->xSleep(L().base, micros);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return L().base->xCurrentTime(L().base, out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return L().base->xGetLastError(L().base, size, out);
}

}  // namespace

void FaultVfs::Install() {
    auto& l = L();
    if (!l.base) {
        l.base = sqlite3_vfs_find(nullptr);
        l.vfs.iVersion = 1;
        // SQLite allocates this many bytes for each open file: room for File and, behind it, for
        // the real layer's object that Open puts there.
        l.vfs.szOsFile = static_cast<int>(sizeof(File)) + l.base->szOsFile;
        l.vfs.mxPathname = l.base->mxPathname;
        l.vfs.zName = kName;
        l.vfs.xOpen = Open;
        l.vfs.xDelete = Delete;
        l.vfs.xAccess = Access;
        l.vfs.xFullPathname = FullPathname;
        l.vfs.xDlOpen = nullptr;
        l.vfs.xRandomness = Randomness;
        l.vfs.xSleep = Sleep;
        l.vfs.xCurrentTime = CurrentTime;
        l.vfs.xGetLastError = GetLastError;
        // The 0 keeps the default layer as it is, so a connection uses this one only when it asks
        // for it by kName.
        sqlite3_vfs_register(&l.vfs, 0);
    }
    l.files.clear();
    l.operations = l.syncs = l.writes = l.torn = l.lostEntries = 0;
    l.failFrom = -1;
    l.failed = false;
}

void FaultVfs::FailFrom(std::int64_t count, bool diskFull) {
    auto& l = L();
    // Counted from now: 1 refuses the next operation. With 0 the layer also counts as failed at
    // once, so Failed() is true and deletes are refused before any write is tried.
    l.failFrom = count < 0 ? -1 : l.operations + count;
    l.diskFull = diskFull;
    l.failed = count == 0;
}

void FaultVfs::Heal() {
    L().failFrom = -1;
    L().failed = false;
}

bool FaultVfs::Failed() {
    return L().failed;
}

std::int64_t FaultVfs::Syncs() {
    return L().syncs;
}

std::int64_t FaultVfs::Writes() {
    return L().writes;
}

int FaultVfs::Cut(std::uint32_t seed) {
    auto& l = L();
    // The map is walked in path order and mt19937 is fixed by the standard, so the same seed on
    // the same recorded changes gives the same result.
    std::mt19937 random(seed);
    int dropped = 0;
    for (auto& [path, tracked] : l.files) {
        if (tracked.entryPending && random() % 2) {
            // The new log's name never reached the disk: the file is gone with all it held.
            std::error_code ec;
            std::filesystem::remove(path, ec);
            dropped += static_cast<int>(tracked.ops.size());
            ++l.lostEntries;
            continue;
        }
        // Starts from the durable image and not from the file on disk, which already holds every
        // write passed through.
        std::string image = tracked.durable;
        // Mode 0 keeps a random subset, 1 keeps everything, 2 keeps a prefix. With 5 changes, mode
        // 2 draws 0 to 5; a draw of 3 applies the first three, may tear the fourth, and counts two
        // as dropped, the torn one included.
        if (int mode = random() % 3; mode > 0) {
            // The cache went out in order, whole (the power went just after) or up to some
            // write, and that one only in part: cut at a byte, inside a sector.
            size_t kept = mode == 1 ? tracked.ops.size() : random() % (tracked.ops.size() + 1);
            for (size_t i = 0; i < kept; ++i)
                Apply(image, tracked.ops[i]);
            if (kept < tracked.ops.size() && !tracked.ops[kept].truncateTo &&
                tracked.ops[kept].bytes.size() > 1 && random() % 2) {
                Op torn = tracked.ops[kept];
                // Keeps at least one byte and loses at least one: 4096 bytes become 1 to 4095. A
                // one-byte write is excluded above, as it cannot be split and would make the
                // divisor zero.
                torn.bytes.resize(1 + random() % (torn.bytes.size() - 1));
                Apply(image, torn);
                ++l.torn;
            }
            dropped += static_cast<int>(tracked.ops.size() - kept);
        } else {
            for (const auto& op : tracked.ops) {
                if (random() % 2) {
                    Apply(image, op);
                } else {
                    ++dropped;
                }
            }
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(image.data(), static_cast<std::streamsize>(image.size()));
    }
    // Forgetting the files makes the next open read what the cut left as the new durable content.
    // Pointers held by open files would dangle from here on.
    l.files.clear();
    l.failFrom = -1;
    l.failed = false;
    return dropped;
}

std::int64_t FaultVfs::TornWrites() {
    return L().torn;
}

std::int64_t FaultVfs::LostEntries() {
    return L().lostEntries;
}

}  // namespace testsupport
