/*
 * Recovers key and value rows from the raw bytes of an SQLite file without calling SQLite.
 * SalvagePages settles the page size, lays the committed pages of a write-ahead log over the file,
 * leaves out pages on the free list, then scans the remaining pages in number order instead of
 * walking the tree, so a lost root hides no rows. Each cell goes through Payload, which joins its
 * overflow pages, and ParseRow, which accepts only the store's three-column record. Pages and Log
 * hold views, so the file and log bytes must outlive them.
 */
#include "engine/prefs/detail/StorePages.hpp"

#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <set>

namespace engine::detail {
namespace {

// The file header takes the start of page 1, so the b-tree header of that page begins here and not
// at offset 0.
constexpr std::size_t kHeader = 100;
constexpr std::size_t kWalHeader = 32;
constexpr std::size_t kFrameHeader = 24;
// Page types of an index b-tree: a table without row ids keeps whole rows in both.
constexpr std::uint8_t kIndexInterior = 2;
constexpr std::uint8_t kIndexLeaf = 10;
// The two table types count only as evidence in LooksLikeBtree; SalvagePages takes no rows from
// them.
constexpr std::uint8_t kTableInterior = 5;
constexpr std::uint8_t kTableLeaf = 13;

// The caller must have checked that four bytes are there; Be16 likewise needs two.
std::uint32_t Be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
unsigned Be16(const unsigned char* p) {
    return unsigned(p[0]) << 8 | p[1];
}

// A power of two has a single bit set, so clearing its lowest bit leaves zero.
bool ValidPageSize(std::size_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// A varint of the file format: up to nine bytes, big-endian, seven bits each but the ninth.
bool Varint(const unsigned char*& p, const unsigned char* end, std::uint64_t& out) {
    out = 0;
    // For the bytes 0x81 0x00, the first gives 1 with its high bit asking for more, the second
    // gives 1 << 7 | 0 = 128 and ends the number.
    for (int i = 0; i < 9; ++i) {
        if (p >= end)
            return false;
        unsigned char b = *p++;
        // Eight bytes have given 56 bits by now, so the ninth adds all eight of its own to fill
        // 64.
        if (i == 8) {
            out = out << 8 | b;
            return true;
        }
        out = out << 7 | (b & 0x7f);
        if (!(b & 0x80))
            return true;
    }
    return true;
}

// Body bytes taken by a column of this serial type. From 12 on, even types are blobs and odd ones
// text, and the division serves both: 12 and 13 are empty, 17 is two bytes long. Types 10 and 11
// give the largest size, which fails the length check in ParseRow.
std::size_t SerialSize(std::uint64_t type) {
    static constexpr std::size_t kSizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 10)
        return kSizes[type];
    return type >= 12 ? static_cast<std::size_t>((type - 12) / 2) : std::numeric_limits<std::size_t>::max();
}

std::int64_t SerialInt(std::uint64_t type, const unsigned char* p) {
    // Types 8 and 9 are the constants 0 and 1 and take no body bytes, so they must return before
    // p[0] is read.
    if (type == 8)
        return 0;
    if (type == 9)
        return 1;
    std::size_t n = SerialSize(type);
    // Only the first byte carries the sign: 0xFF 0x7E starts at -1 and becomes -1 * 256 + 126 =
    // -130.
    std::int64_t v = static_cast<signed char>(p[0]);
    for (std::size_t i = 1; i < n; ++i)
        v = v * 256 + p[i];
    return v;
}

// Type 7 lies between these ranges but is a double, so it is left out.
bool IsInt(std::uint64_t type) {
    return (type >= 1 && type <= 6) || type == 8 || type == 9;
}

// One record as the store writes it: (key text, kind, value of that kind).
std::optional<StoreRow> ParseRow(std::string_view payload) {
    auto* p = reinterpret_cast<const unsigned char*>(payload.data());
    auto* end = p + payload.size();
    std::uint64_t headerSize = 0;
    const unsigned char* h = p;
    if (!Varint(h, end, headerSize) || headerSize > payload.size())
        return std::nullopt;
    const unsigned char* headerEnd = p + headerSize;
    std::uint64_t types[3];
    // The header must hold exactly three types: running out of bytes early fails here, and bytes
    // left over fail in the check after the loop.
    for (auto& t : types) {
        if (h >= headerEnd || !Varint(h, headerEnd, t))
            return std::nullopt;
    }
    if (h != headerEnd)
        return std::nullopt;
    // The header size includes its own varint. Key "ab", kind 0 and value 5 can be stored with
    // header bytes 4, 17, 8, 1 and body bytes 'a', 'b', 5, so the total is 4 + 2 + 0 + 1 = 7.
    std::size_t total = headerSize;
    for (auto t : types) {
        std::size_t n = SerialSize(t);
        // Each size is bounded before it is added, so the huge size of a reserved type cannot wrap
        // the total round to a matching one.
        if (n > payload.size())
            return std::nullopt;
        total += n;
    }
    // A record shorter or longer than its cell was not written as it reads now.
    if (total != payload.size() || types[0] < 13 || types[0] % 2 == 0 || !IsInt(types[1]))
        return std::nullopt;
    // The sizes now add up to the payload exactly, so the reads below need no bounds checks of
    // their own.
    const unsigned char* body = headerEnd;
    StoreRow row;
    row.key.assign(reinterpret_cast<const char*>(body), SerialSize(types[0]));
    body += SerialSize(types[0]);
    std::int64_t kind = SerialInt(types[1], body);
    body += SerialSize(types[1]);
    std::uint64_t t = types[2];
    if (kind == 0 && IsInt(t)) {
        std::int64_t v = SerialInt(t, body);
        // The column can hold 64 bits while the row holds an int; a value out of range rejects the
        // row and is not truncated.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        row.value = static_cast<int>(v);
    } else if (kind == 1 && t == 7) {
        // The double is stored big-endian, so its bits are assembled by shifting, which works on
        // any host byte order.
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = bits << 8 | body[i];
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        row.value = static_cast<float>(d);
    } else if (kind == 1 && t == 0) {
        row.value = std::numeric_limits<float>::quiet_NaN();  // how SQLite stores NaN
    } else if (kind == 2 && t >= 12) {
        row.value = std::string(reinterpret_cast<const char*>(body), SerialSize(t));
    } else {
        // The kind and the stored type disagree, or the kind is unknown, so the row is refused
        // whole.
        return std::nullopt;
    }
    return row;
}

// Pages are numbered from 1. `size` is the stride between them in the file, `usable` the part of
// each that can hold cells and overflow data.
struct Pages {
    std::size_t size = 0;
    std::size_t usable = 0;
    std::map<std::uint32_t, std::string_view> fromLog;
    std::string_view file;

    // The bytes of page `n` that exist (a cut file has fewer).
    std::string_view Page(std::uint32_t n) const {
        // A committed log page is newer than the file's copy, so it is looked up first.
        if (auto it = fromLog.find(n); it != fromLog.end())
            return it->second;
        std::size_t at = std::size_t(n - 1) * size;
        // Page 0 does not exist, and n - 1 wraps for it, so the offset must not be used. Links of
        // value 0 come here and get an empty view.
        if (n == 0 || at >= file.size())
            return {};
        return file.substr(at, size);
    }
    std::uint32_t Count() const {
        // Rounds up so that a cut last page still counts: 10000 bytes at 4096 make 3 pages. The
        // log may reach past the file, and the last key of the ordered map is its highest page.
        std::uint32_t n = static_cast<std::uint32_t>((file.size() + size - 1) / size);
        if (!fromLog.empty())
            n = std::max(n, fromLog.rbegin()->first);
        return n;
    }
};

// A plausible b-tree page header at `at` of a page of `size` bytes.
bool LooksLikeBtree(std::string_view page, std::size_t at, std::size_t size) {
    if (page.size() < at + 8)
        return false;
    auto* p = reinterpret_cast<const unsigned char*>(page.data()) + at;
    std::uint8_t type = p[0];
    if (type != kIndexInterior && type != kIndexLeaf && type != kTableInterior && type != kTableLeaf)
        return false;
    unsigned cells = Be16(p + 3);
    unsigned content = Be16(p + 5);
    // Interior pages have four more header bytes for their rightmost child.
    std::size_t header = (type == kIndexLeaf || type == kTableLeaf) ? 8 : 12;
    // The cell pointers grow up from the header and the content lies above them, so they must not
    // overlap. A content start of 0 is how the format writes 65536.
    return at + header + 2 * std::size_t(cells) <= (content == 0 ? 65536 : content) && content <= size;
}

// The page size from the header when it is sound, else the size at which most pages look
// like b-tree pages.
std::size_t GuessPageSize(std::string_view file) {
    auto* h = reinterpret_cast<const unsigned char*>(file.data());
    if (file.size() >= kHeader) {
        // The field is 16 bits wide, so 65536 is written as 1. The size is believed only if a
        // b-tree page follows at that distance, or if the file is too short to have a second page.
        std::size_t size = Be16(h + 16) == 1 ? 65536 : Be16(h + 16);
        if (ValidPageSize(size) && (file.size() <= size || LooksLikeBtree(file.substr(size), 0, size)))
            return size;
    }
    std::size_t best = 4096;
    int bestScore = 0;
    // Page 1 is left out of the score because it begins with the file header. A tie keeps the
    // smaller size, and with no match at all 4096 stands.
    for (std::size_t size = 512; size <= 65536; size *= 2) {
        int score = 0;
        for (std::size_t at = size; at < file.size(); at += size)
            score += LooksLikeBtree(file.substr(at), 0, size) ? 1 : 0;
        if (score > bestScore) {
            best = size;
            bestScore = score;
        }
    }
    return best;
}

// Collects the trunk pages of the free list and the leaves they name. Freed pages can still hold
// deleted rows, which would otherwise come back as live ones. A trunk holds the next trunk number,
// a leaf count, then the leaf numbers.
std::set<std::uint32_t> FreePages(const Pages& pages) {
    std::set<std::uint32_t> free;
    std::string_view first = pages.Page(1);
    if (first.size() < kHeader)
        return free;
    std::uint32_t trunk = Be32(reinterpret_cast<const unsigned char*>(first.data()) + 32);
    const std::uint32_t count = pages.Count();
    // A damaged list may loop: never visit more pages than the file has.
    while (trunk != 0 && trunk <= count && free.insert(trunk).second) {
        std::string_view page = pages.Page(trunk);
        if (page.size() < 8)
            break;
        auto* p = reinterpret_cast<const unsigned char*>(page.data());
        std::uint32_t leaves = Be32(p + 4);
        // The leaf count may be damaged, so the page's end bounds the loop too.
        for (std::uint32_t i = 0; i < leaves && 8 + 4 * std::size_t(i) + 4 <= page.size(); ++i)
            free.insert(Be32(p + 8 + 4 * i));
        trunk = Be32(p);
    }
    return free;
}

// The whole payload of one cell, following its overflow chain; nothing when any part is gone.
std::optional<std::string> Payload(const Pages& pages, std::string_view page, std::size_t at) {
    auto* base = reinterpret_cast<const unsigned char*>(page.data());
    const unsigned char* p = base + at;
    const unsigned char* end = base + page.size();
    std::uint64_t size = 0;
    // Damaged bytes can read as any length, so anything above 1 GiB is refused before it is used.
    if (!Varint(p, end, size) || size > (1u << 30))
        return std::nullopt;
    const std::size_t u = pages.usable;
    // A payload above maxLocal keeps only part of itself in the cell, chosen so that the rest
    // fills whole overflow pages if that part fits. With 4096 usable bytes the limits are 1002 and
    // 489: a payload of 5000 gives 489 + 4511 % 4092 = 908, which leaves 4092, exactly one
    // overflow page.
    const std::size_t maxLocal = (u - 12) * 64 / 255 - 23;
    const std::size_t minLocal = (u - 12) * 32 / 255 - 23;
    std::size_t local = size;
    if (size > maxLocal) {
        std::size_t k = minLocal + (size - minLocal) % (u - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    // A spilled payload is followed by the four-byte number of its first overflow page, which must
    // be present as well.
    if (std::size_t(end - p) < local + (local < size ? 4 : 0) || std::size_t(p - base) + local > u)
        return std::nullopt;
    std::string out(reinterpret_cast<const char*>(p), local);
    if (local == size)
        return out;
    std::uint32_t next = Be32(p + local);
    std::set<std::uint32_t> seen;
    while (out.size() < size) {
        std::string_view overflow = pages.Page(next);
        // The chain fails if it ends early, returns to a page already read, or reaches a page that
        // is cut short.
        if (next == 0 || !seen.insert(next).second || overflow.size() < pages.usable)
            return std::nullopt;
        auto* o = reinterpret_cast<const unsigned char*>(overflow.data());
        // The first four bytes of an overflow page link to the next one, so it carries u - 4 bytes
        // of data.
        std::size_t take = std::min<std::size_t>(size - out.size(), u - 4);
        out.append(reinterpret_cast<const char*>(o + 4), take);
        next = Be32(o);
    }
    return out;
}

struct Log {
    std::size_t pageSize = 0;
    std::uint32_t committedSize = 0;  // database pages after the last commit
    std::map<std::uint32_t, std::string_view> pages;
};

// The committed frames of a log whose salts and checksums hold, as SQLite would replay them.
std::optional<Log> ReadLog(std::string_view wal) {
    if (wal.size() < kWalHeader)
        return std::nullopt;
    auto* h = reinterpret_cast<const unsigned char*>(wal.data());
    std::uint32_t magic = Be32(h);
    if ((magic & 0xfffffffe) != 0x377f0682)
        return std::nullopt;
    // The low bit picks the byte order of the words being summed; the stored fields and checksums
    // are big-endian either way.
    const bool bigEndian = magic & 1;
    auto word = [&](const unsigned char* p) {
        return bigEndian ? Be32(p) : std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                         std::uint32_t(p[3]) << 24;
    };
    // The sums run on from the header through every frame, so a frame can be verified only after
    // all those before it, and the first mismatch has to end the reading.
    std::uint32_t s0 = 0, s1 = 0;
    auto sum = [&](const unsigned char* p, std::size_t n) {
        for (std::size_t i = 0; i + 8 <= n; i += 8) {
            s0 += word(p + i) + s1;
            s1 += word(p + i + 4) + s0;
        }
    };
    sum(h, 24);
    if (s0 != Be32(h + 24) || s1 != Be32(h + 28))
        return std::nullopt;
    Log log;
    log.pageSize = Be32(h + 8) == 1 ? 65536 : Be32(h + 8);
    if (!ValidPageSize(log.pageSize))
        return std::nullopt;
    // Frames wait here until a commit frame arrives; those after the last commit are never handed
    // over.
    std::map<std::uint32_t, std::string_view> pending;
    for (std::size_t at = kWalHeader; at + kFrameHeader + log.pageSize <= wal.size();
         at += kFrameHeader + log.pageSize) {
        auto* f = h + at;
        // The salts differ when the frame is left over from an earlier use of the log.
        if (std::memcmp(f + 8, h + 16, 8) != 0)
            break;
        // The checksum covers the first eight bytes of the frame header and the page, not the
        // salts.
        sum(f, 8);
        sum(f + kFrameHeader, log.pageSize);
        if (s0 != Be32(f + 16) || s1 != Be32(f + 20))
            break;
        pending[Be32(f)] = wal.substr(at + kFrameHeader, log.pageSize);
        // A nonzero size marks a commit. Later frames of the same page replace earlier ones.
        if (std::uint32_t size = Be32(f + 4); size != 0) {
            for (auto& [n, page] : pending)
                log.pages[n] = page;
            pending.clear();
            log.committedSize = size;
        }
    }
    return log;
}

}  // namespace

bool LogFits(std::string_view file, std::string_view wal) {
    auto log = ReadLog(wal);
    // A log SQLite would not replay cannot do harm.
    if (!log || log->committedSize == 0 || file.size() < kHeader)
        return true;
    std::size_t pageSize = GuessPageSize(file);
    // At 4096 bytes a page, a commit of 3 pages covers 12288 bytes and cannot belong to a file of
    // 16384.
    return log->pageSize == pageSize && std::size_t(log->committedSize) * pageSize >= file.size();
}

PageSalvage SalvagePages(std::string_view file, const std::string* wal) {
    PageSalvage salvage;
    Pages pages;
    pages.file = file;
    pages.size = GuessPageSize(file);
    std::optional<Log> log = wal ? ReadLog(*wal) : std::nullopt;
    // A file too short for its header gives no page size to compare, so the log's own is taken.
    if (log && (file.size() < kHeader || log->pageSize == pages.size)) {
        pages.size = log->pageSize;
        pages.fromLog = log->pages;
    }
    // Read only after the log is laid over, since the log may hold a newer page 1.
    std::string_view first = pages.Page(1);
    unsigned reserved = first.size() >= kHeader ? static_cast<unsigned char>(first[20]) : 0;
    // A reserved size that leaves no room for cells is a damaged byte, not the file's.
    pages.usable = pages.size - (reserved <= 64 ? reserved : 0);
    const std::set<std::uint32_t> free = FreePages(pages);
    std::set<std::string> keys;
    for (std::uint32_t n = 1; n <= pages.Count(); ++n) {
        std::string_view page = pages.Page(n);
        std::size_t at = n == 1 ? kHeader : 0;
        if (free.count(n) || page.size() < at + 8)
            continue;
        auto* p = reinterpret_cast<const unsigned char*>(page.data()) + at;
        if (p[0] != kIndexLeaf && p[0] != kIndexInterior)
            continue;
        std::size_t header = p[0] == kIndexLeaf ? 8 : 12;
        std::size_t cells = Be16(p + 3);
        for (std::size_t i = 0; i < cells; ++i) {
            std::size_t pointer = at + header + 2 * i;
            if (pointer + 2 > page.size()) {
                // The pointer array itself is cut: the rest of the cells cannot be found.
                salvage.dropped += static_cast<int>(cells - i);
                break;
            }
            // Cell offsets count from the start of the page, on page 1 too, so `at` is not added.
            std::size_t cell = Be16(reinterpret_cast<const unsigned char*>(page.data()) + pointer);
            // Interior cells start with the child page number.
            cell += header == 12 ? 4 : 0;
            std::optional<std::string> payload;
            if (cell >= at + header && cell < page.size())
                payload = Payload(pages, page, cell);
            std::optional<StoreRow> row = payload ? ParseRow(*payload) : std::nullopt;
            // The first row found for a key wins. A repeated key is skipped without counting as
            // lost; only a cell that did not read whole counts.
            if (!row || !keys.insert(row->key).second) {
                salvage.dropped += row ? 0 : 1;
                continue;
            }
            salvage.rows.push_back(std::move(*row));
        }
    }
    return salvage;
}

}  // namespace engine::detail
