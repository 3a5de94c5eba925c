/*
 * Turns raw bytes into a readable word file, or refuses them with null and a reason. The header
 * and its counts are checked first, since the positions of all parts derive from them; then the
 * graph is mapped and the word list is checked in parallel together with both digests. Readers
 * later index the tables without checks of their own, so the object is handed out only after
 * everything has passed. The tables are read in place, which is why the file keeps the owner of
 * the bytes.
 */
#include "dictionary/WordFile.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "dictionary/format/WordFileFormat.hpp"

namespace quillrun {
namespace {

// Runs job(i) for i in [0, count) on a few threads (this one included), each taking the
// next index as it finishes one.
template <typename Job>
void Share(size_t count, Job&& job) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    const size_t threads = 1;  // a page without threads
#else
    // hardware_concurrency() may return 0, hence the floor of 1. Two jobs on eight cores give
    // min(2, 4, 8) = 2 threads, so one helper.
    const size_t threads = std::min<size_t>({count, 4, std::max(1u, std::thread::hardware_concurrency())});
#endif
    // The atomic increment gives each index to exactly one thread; a thread stops once it draws an
    // index at or past count.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            job(i);
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    // The helpers use this frame's locals and the caller's job by reference, so they must finish
    // before returning. Joining also makes their results visible to the caller.
    for (auto& helper : helpers)
        helper.join();
}

// Words checked by one job.
constexpr size_t kWordsAPart = 1 << 15;

}  // namespace

std::unique_ptr<WordFile> WordFile::Open(DictionaryHost::Bytes bytes, std::string& error, bool keepGraph) {
    const std::span<const std::byte> view = bytes.view;
    wordfile::Header header{};
    if (view.size() < sizeof header) {
        error = "shorter than a word file header";
        return nullptr;
    }
    // Copied out, so reading the header asks nothing of the alignment of the bytes.
    std::memcpy(&header, view.data(), sizeof header);
    if (std::memcmp(header.magic, wordfile::kMagic, sizeof header.magic) != 0) {
        error = "not a word file";
        return nullptr;
    }
    if (header.format != wordfile::kFormat) {
        error = "word file format " + std::to_string(header.format) + ", this game reads " +
                std::to_string(wordfile::kFormat);
        return nullptr;
    }
    // Each count alone is bounded by the size first, so the layout cannot overflow.
    if (header.graphBytes > view.size() || header.words > view.size() || header.units > view.size() ||
        header.letters > view.size() || header.reserved != 0 ||
        wordfile::LayoutOf(header.graphBytes, header.words, header.units, header.letters).total !=
            view.size()) {
        error = "the parts do not add up to the file";
        return nullptr;
    }
    const auto layout = wordfile::LayoutOf(header.graphBytes, header.words, header.units, header.letters);
    // Word ends are 32-bit offsets into the letters, so a longer list could not be addressed.
    if (header.letters > UINT32_MAX) {
        error = "the list is larger than 4 GiB";
        return nullptr;
    }

    std::unique_ptr<WordFile> file(new WordFile());
    file->owner_ = bytes.owner;
    file->size_ = view.size();
    file->mapped_ = bytes.mapped;
    // FromView writes the reason into error itself.
    file->graph_ = WordGraph::FromView(bytes.owner, view.subspan(layout.graph, header.graphBytes), error);
    if (!file->graph_)
        return nullptr;
    // Shortest() indexes its table by graph unit, one byte each, so the two sizes must agree.
    if (file->graph_->Units() != header.units) {
        error = "the shortest-word table does not match the graph";
        return nullptr;
    }
    const std::byte* base = view.data();
    file->words_ = header.words;
    file->letters_ = header.letters;
    file->lettersAt_ = reinterpret_cast<const char*>(base + layout.letters);
    file->ends_ = reinterpret_cast<const uint32_t*>(base + layout.ends);
    file->lengths_ = reinterpret_cast<const uint8_t*>(base + layout.lengths);
    file->shortest_ = reinterpret_cast<const uint8_t*>(base + layout.shortest);
    // The ends are read in place as 32-bit numbers; this has to hold before the pass below touches
    // them.
    if (reinterpret_cast<uintptr_t>(file->ends_) % alignof(uint32_t) != 0) {
        error = "the list is not aligned";
        return nullptr;
    }

    // One pass side by side: the words part by part, the digests piece by piece.
    const uint32_t* ends = file->ends_;
    const uint8_t* lengths = file->lengths_;
    const char* letters = file->lettersAt_;
    const size_t words = header.words;
    const uint64_t letterCount = header.letters;
    // The list digest covers everything from the end of the graph part to the end of the file.
    const std::byte* list = base + layout.graph + header.graphBytes;
    const size_t listSize = view.size() - layout.graph - header.graphBytes;
    // Rounded up so the tail gets a part: 70000 words make 3 parts, the last one shorter.
    const size_t wordParts = (words + kWordsAPart - 1) / kWordsAPart;
    const size_t pieces = wordfile::Pieces(listSize);
    std::vector<uint64_t> pieceDigests(pieces);
    uint64_t graphDigest = 0;
    // Any job may clear it and none sets it again, so one bad word is enough to refuse the file.
    std::atomic<bool> sound{true};
    // The bounds of word i, when its ends are sound.
    auto wordAt = [&](size_t i, uint32_t& from, uint32_t& to) {
        from = i == 0 ? 0 : ends[i - 1];
        to = ends[i];
        // Rules out empty words and ends that run backwards or past the letters, before any letter
        // is read. With ends 3 and 8, the second word spans 3 to 8 and its stored length must be
        // 5.
        return from < to && to <= letterCount && to - from == lengths[i] &&
               lengths[i] > wordfile::kShortestDropped;
    };
    // Job 0 digests the graph, the next ones a list piece each, the rest a part of the words. With
    // 2 pieces, job 3 starts at word 0 and job 4 at word 32768. Each digest has its own place to
    // go, so no lock is needed.
    Share(1 + pieces + wordParts, [&](size_t job) {
        if (job == 0) {
            graphDigest = wordfile::Digest(base + layout.graph, header.graphBytes);
            return;
        }
        if (job <= pieces) {
            pieceDigests[job - 1] = wordfile::PieceDigest(list, listSize, job - 1);
            return;
        }
        const size_t first = (job - 1 - pieces) * kWordsAPart;
        const size_t last = std::min(words, first + kWordsAPart);
        uint32_t from = 0, to = 0, before = 0, beforeEnd = 0;
        // The last word of the previous part is needed to check the order across the boundary. Its
        // bounds are tested here too, because the job that owns it may not have run yet.
        if (first > 0 && !wordAt(first - 1, before, beforeEnd)) {
            sound = false;
            return;
        }
        for (size_t i = first; i < last; ++i) {
            if (!wordAt(i, from, to)) {
                sound = false;
                return;
            }
            // Strictly ascending in byte order: searches and the prefix table rely on it.
            // Neighbours share most of their letters and are short: a plain loop beats a call.
            if (i > 0) {
                const uint32_t was = beforeEnd - before, is = to - from, common = std::min(was, is);
                // Compared as unsigned, since plain char may be signed and would put bytes above
                // 127 before the ASCII letters.
                const auto* a = reinterpret_cast<const unsigned char*>(letters + before);
                const auto* b = reinterpret_cast<const unsigned char*>(letters + from);
                uint32_t k = 0;
                while (k < common && a[k] == b[k])
                    ++k;
                // When one word is a prefix of the other, the shorter must come first: "car" then
                // "cart" passes (3 < 4), while a repeated "car" fails (3 >= 3).
                if (k < common ? a[k] > b[k] : was >= is) {
                    sound = false;
                    return;
                }
            }
            before = from;
            beforeEnd = to;
        }
        // Only the final part can tell that the last word ends exactly where the letters do,
        // leaving none over.
        if (last == words && words > 0 && to != letterCount)
            sound = false;
    });
    // Without words there are no word parts, so the check for leftover letters is made here.
    if (words == 0 && letterCount != 0)
        sound = false;
    if (!sound) {
        error = "the word list is damaged";
        return nullptr;
    }
    if (graphDigest != header.graphDigest) {
        error = "the graph does not match its digest";
        return nullptr;
    }
    // The piece digests are combined by index, so the order in which threads finished does not
    // matter.
    if (wordfile::CombinePieces(pieceDigests.data(), pieces) != header.listDigest) {
        error = "the word list does not match its digest";
        return nullptr;
    }
    file->graphDigest_ = graphDigest;
    // The graph and the table pointer are dropped before their pages go back, so nothing in the
    // file still refers to them. The digest was stored above and stays readable, and what Release
    // returns is taken off ByteSize().
    if (!keepGraph) {
        file->graph_.reset();
        file->shortest_ = nullptr;
        file->released_ = DictionaryHost::Release(bytes, view.subspan(layout.graph, header.graphBytes)) +
                          DictionaryHost::Release(bytes, view.subspan(layout.shortest, header.units));
    }
    return file;
}

}  // namespace quillrun
