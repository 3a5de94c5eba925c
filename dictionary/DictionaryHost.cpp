/*
 * Gives the dictionary its resource bytes and a place for log lines through two replaceable hooks,
 * a reader and a logger, kept in one process-wide Host behind a mutex. The default reader looks
 * for files under the resource roots and maps them; a file that cannot be mapped is read into a
 * buffer instead. Either way the result carries a shared owner, and the view is valid while that
 * owner is held.
 */
#include "dictionary/DictionaryHost.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "settings/ProgramFolders.hpp"

namespace quillrun {
namespace {

std::optional<std::vector<std::byte>> ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    // One read of the whole file into its final buffer (graphs are megabytes).
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in)
        return std::nullopt;
    std::vector<std::byte> bytes;
    bool sound = std::fseek(in, 0, SEEK_END) == 0;
    // A failed ftell also gives -1, so one sign check covers both failures; an empty file passes
    // with size 0 and yields an empty buffer, not a missing one.
    const long size = sound ? std::ftell(in) : -1;
    sound = size >= 0 && std::fseek(in, 0, SEEK_SET) == 0;
    if (sound) {
        bytes.resize(static_cast<size_t>(size));
        sound = std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
    }
    std::fclose(in);
    if (!sound)
        return std::nullopt;
    return bytes;
}

// A read-only mapping, unmapped with its last owner.
struct Mapping {
    void* address = nullptr;
    size_t size = 0;
    ~Mapping() {
        if (address)
            ::munmap(address, size);
    }
};

// Debug lines are dropped. The precision bounds the print because a string_view need not end in a
// null.
void StderrErrors(bool isError, std::string_view line) {
    if (isError)
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

struct Host {
    // Words::Init runs on a worker at start-up: the hooks are read under the lock.
    std::mutex lock;
    DictionaryHost::Reader reader = DictionaryHost::FileReader(DictionaryHost::DefaultRoots());
    DictionaryHost::Logger logger = StderrErrors;
};

Host& Current() {
    // Built at first use, and thread-safely, so the hooks are ready even for a call made during
    // static initialisation.
    static Host host;
    return host;
}

}  // namespace

DictionaryHost::Bytes DictionaryHost::FromBuffer(std::vector<std::byte> buffer) {
    // The span is taken only after the move into shared ownership; mapped stays false, so Release
    // leaves the buffer alone.
    auto owner = std::make_shared<const std::vector<std::byte>>(std::move(buffer));
    return {owner, std::span<const std::byte>(owner->data(), owner->size())};
}

std::optional<DictionaryHost::Bytes> DictionaryHost::MapFile(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    void* address = MAP_FAILED;
    // mmap rejects a zero length, so an empty file takes the buffer path below.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        // Populated up front: the loader reads every page at once, and faults one by one
        // cost more than the reading.
        address =
            ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    }
    ::close(fd);
    if (address == MAP_FAILED) {
        auto bytes = ReadFile(file);
        if (!bytes)
            return std::nullopt;
        return FromBuffer(std::move(*bytes));
    }
    auto mapping = std::make_shared<Mapping>();
    mapping->address = address;
    mapping->size = static_cast<size_t>(info.st_size);
    return Bytes{mapping, std::span<const std::byte>(static_cast<const std::byte*>(address), mapping->size),
                 true};
}

size_t DictionaryHost::Release(const Bytes& bytes, std::span<const std::byte> part) {
    if (!bytes.mapped || part.empty())
        return 0;
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    // The start rounds up and the end down, so bytes outside part keep their pages. With 4096-byte
    // pages, a part from 5000 to 13000 becomes 8192 to 12288 and releases 4096 bytes.
    const auto from = (reinterpret_cast<uintptr_t>(part.data()) + page - 1) / page * page;
    const auto to = (reinterpret_cast<uintptr_t>(part.data()) + part.size()) / page * page;
    if (to <= from || ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) != 0)
        return 0;
    return to - from;
}

std::vector<std::string> DictionaryHost::DefaultRoots() {
    return ResourceRoots();
}

DictionaryHost::Reader DictionaryHost::FileReader(std::vector<std::string> roots) {
    return [roots = std::move(roots)](std::string_view path) -> std::optional<Bytes> {
        // Both names are tried in one root before the next, so an earlier root's .dawg file wins
        // over a later root's exact name.
        for (const auto& root : roots) {
            const std::filesystem::path base = std::filesystem::path(root) / std::string(path);
            if (auto bytes = MapFile(base.string()))
                return bytes;
            if (auto bytes = MapFile(base.string() + ".dawg"))
                return bytes;
        }
        return std::nullopt;
    };
}

void DictionaryHost::SetReader(Reader reader) {
    auto& host = Current();
    std::lock_guard guard(host.lock);
    // A null reader selects the default, so the stored hook is never empty and Read calls it
    // unchecked.
    host.reader = reader ? std::move(reader) : FileReader(DefaultRoots());
}

void DictionaryHost::SetLogger(Logger logger) {
    auto& host = Current();
    std::lock_guard guard(host.lock);
    host.logger = logger ? std::move(logger) : Logger(StderrErrors);
}

std::optional<DictionaryHost::Bytes> DictionaryHost::Read(std::string_view path) {
    Reader reader;
    {
        auto& host = Current();
        std::lock_guard guard(host.lock);
        // Copied so that the call runs unlocked: a slow read does not block other users of the
        // hooks, and a reader may call back into this class without deadlocking on the mutex.
        reader = host.reader;
    }
    return reader(path);
}

void DictionaryHost::Error(std::string_view line) {
    Logger logger;
    {
        auto& host = Current();
        std::lock_guard guard(host.lock);
        logger = host.logger;
    }
    logger(true, line);
}

void DictionaryHost::Debug(std::string_view line) {
    Logger logger;
    {
        auto& host = Current();
        std::lock_guard guard(host.lock);
        logger = host.logger;
    }
    logger(false, line);
}

void DictionaryHost::Reset() {
    SetReader(nullptr);
    SetLogger(nullptr);
}

}  // namespace quillrun
