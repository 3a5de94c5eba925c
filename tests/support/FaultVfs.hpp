#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// An SQLite file layer over the real files that keeps, for the database, its log and its
// journal, what was written since the last sync. It can refuse writes (a full disk) and
// cut the power: the writes not synced are dropped or kept as a disk's cache may do (at
// random, or in order up to one torn in the middle of a sector), a new log never synced may
// lose its name in the folder, and the files are left as the disk would hold them.
class FaultVfs {
public:
    static constexpr const char* kName = "quillrun-fault";

    // Registers the layer (once per process) and clears its state.
    static void Install();

    // From the `count`-th write, sync or truncate on, every one fails: with SQLITE_FULL when
    // `diskFull`, else as a dead device. Negative disarms.
    static void FailFrom(std::int64_t count, bool diskFull);
    // Writes work again (the disk got room).
    static void Heal();
    // True once an operation was refused.
    static bool Failed();

    // Syncs of a log or journal (one per commit, plus one for a fresh log's header), and
    // writes, since Install.
    static std::int64_t Syncs();
    static std::int64_t Writes();

    // The power cut: each file becomes its last synced content plus, seeded, either a random
    // subset of the writes made after it, all of them, or the first of them in order with
    // the next one torn; a log created and never synced may vanish. Files must be closed; the layer then
    // works normally. Returns the number of writes dropped.
    static int Cut(std::uint32_t seed);
    // Since Install: writes a cut kept in part, and new logs a cut removed.
    static std::int64_t TornWrites();
    static std::int64_t LostEntries();
};

}  // namespace testsupport
