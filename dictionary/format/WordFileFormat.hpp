#pragma once

// The layout of a compiled word list, shared by the compiler that writes it and the game that
// maps it. Header only: the build-time compiler is built apart from the game's libraries.
//
//   header (64 bytes) | graph | ends | lengths | shortest | letters
//
// The graph is a dawgdic dictionary followed by its guide (membership and next letters). The
// same words longer than two letters follow flattened, in byte order, so the game maps them
// in one block instead of walking the graph: the end of each word in the letters (uint32),
// each word's length (uint8), and for each unit of the graph the fewest letters that still
// complete a word from it (uint8, 255 for none). Numbers are little-endian; every part after
// the graph starts at a multiple of 8 and the gaps are zero.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quillrun::wordfile {

static_assert(std::endian::native == std::endian::little,
              "word files are little-endian; a big-endian port must swap them when loading");

inline constexpr char kMagic[8] = {'Q', 'R', 'W', 'O', 'R', 'D', 'S', '\n'};
// Raised whenever the layout changes; a file of another version is refused.
inline constexpr uint32_t kFormat = 1;
// Words the flattened list keeps: longer than this.
inline constexpr size_t kShortestDropped = 2;
inline constexpr size_t kLongestWord = 255;
inline constexpr uint8_t kNoCompletion = 255;

struct Header {
    char magic[8];
    uint32_t format;
    uint32_t words;        // of the flattened list
    uint64_t graphBytes;   // the graph part, as dawgdic writes it
    uint64_t letters;      // of the flattened list
    uint64_t units;        // entries of the shortest table: the graph's units
    uint64_t graphDigest;  // Digest of the graph part (the list's version)
    uint64_t listDigest;   // ListDigest of everything after the graph part
    uint64_t reserved;     // zero
};
static_assert(sizeof(Header) == 64);

inline constexpr size_t Align8(size_t n) {
    return (n + 7) & ~size_t{7};
}

// Where each part starts, from the counts of a header.
struct Layout {
    size_t graph = 0, ends = 0, lengths = 0, shortest = 0, letters = 0, total = 0;
};
inline Layout LayoutOf(uint64_t graphBytes, uint64_t words, uint64_t units, uint64_t letters) {
    Layout l;
    l.graph = sizeof(Header);
    l.ends = Align8(l.graph + graphBytes);
    l.lengths = Align8(l.ends + words * 4);
    l.shortest = Align8(l.lengths + words);
    l.letters = Align8(l.shortest + units);
    l.total = l.letters + letters;
    return l;
}

// A 64-bit digest, eight bytes at a time in four independent lanes (a byte-at-a-time hash was
// a tenth of a cold start). Of the graph part it names the words a game was played on.
inline uint64_t Digest(const std::byte* bytes, size_t size) {
    constexpr uint64_t kPrime = 0x9E3779B185EBCA87ull;
    constexpr uint64_t kOther = 0xC2B2AE3D27D4EB4Full;
    auto mix = [](uint64_t lane, uint64_t word) {
        lane ^= word * kOther;
        lane = (lane << 31) | (lane >> 33);
        return lane * kPrime;
    };
    uint64_t lanes[4] = {kPrime, kOther, ~kPrime, ~kOther};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);
    size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            uint64_t word = 0;
            std::memcpy(&word, data + at + 8 * lane, 8);  // little-endian, checked above
            lanes[lane] = mix(lanes[lane], word);
        }
    }
    uint64_t hash = static_cast<uint64_t>(size) * kPrime;
    for (uint64_t lane : lanes)
        hash = mix(hash, lane);
    for (; at < size; ++at)
        hash = mix(hash, data[at]);
    hash ^= hash >> 29;
    hash *= kOther;
    hash ^= hash >> 32;
    return hash;
}

// The list part is digested in pieces of this size, so a loader digests them side by side;
// the list's digest is the Digest of the pieces' digests.
inline constexpr size_t kPiece = size_t{1} << 20;
inline size_t Pieces(size_t size) {
    return (size + kPiece - 1) / kPiece;
}
inline uint64_t PieceDigest(const std::byte* bytes, size_t size, size_t piece) {
    const size_t at = piece * kPiece;
    return Digest(bytes + at, size - at < kPiece ? size - at : kPiece);
}
inline uint64_t CombinePieces(const uint64_t* digests, size_t pieces) {
    return Digest(reinterpret_cast<const std::byte*>(digests), pieces * sizeof(uint64_t));
}

}  // namespace quillrun::wordfile
