/*
 * Moves the preference store to and from a JSON document that carries a digest of its own entries.
 * Export dumps the entries, hashes that text and writes the result through a temporary file.
 * Import runs the other way: ReadFile loads the text, Parse checks all of it, and only then does
 * Apply touch the store. Both sides hash a fresh compact dump of the entries, so member order and
 * number formatting must survive a round trip, which is why ordered_json is used throughout.
 */
#include "player/ProgressTransfer.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/CappedFile.hpp"
#include "player/Crypto.hpp"
#include "settings/JsonDepth.hpp"

namespace quillrun {

namespace {

using nlohmann::ordered_json;
using Entry = engine::PrefsStore::Entry;

// Limits both the file read and the text given to Parse, which can be called without a file.
constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;

std::string Sha256Hex(std::string_view bytes) {
    return Crypto::Signature(bytes);
}

// JSON has no NaN or infinity: those floats travel as texts.
ordered_json FloatJson(float v) {
    // nlohmann would dump a non-finite number as null and lose the value; ParseEntry turns these
    // three texts back into floats.
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v > 0 ? "inf" : "-inf";
    // Widening to double is exact, so the cast back to float in ParseEntry restores the same
    // value.
    return static_cast<double>(v);
}

// Each entry becomes an object with the key first and one member named after its type, such as
// {"key":"a","int":5}. The digest covers this layout, so changing names or order changes the
// digest of the same store.
ordered_json EntriesJson(const std::vector<Entry>& entries) {
    ordered_json list = ordered_json::array();
    for (const Entry& entry : entries) {
        ordered_json item;
        item["key"] = entry.key;
        if (auto* i = std::get_if<int>(&entry.value))
            item["int"] = *i;
        else if (auto* f = std::get_if<float>(&entry.value))
            item["float"] = FloatJson(*f);
        else
            item["string"] = std::get<std::string>(entry.value);
        list.push_back(std::move(item));
    }
    return list;
}

// Turns one array item back into a store entry, or fails with a reason that starts with its
// zero-based index.
engine::Result<Entry> ParseEntry(const ordered_json& item, std::size_t index) {
    using R = engine::Result<Entry>;
    auto where = [index](std::string_view what) { return fmt::format("entry {}: {}", index, what); };
    if (!item.is_object())
        return R::Fail(where("is not an object"));
    // Together with the lookups below, the size of two rules out an entry with two values or an
    // unknown extra member.
    if (item.size() != 2)
        return R::Fail(where("needs exactly a key and one value"));
    auto key = item.find("key");
    if (key == item.end() || !key->is_string() || key->get_ref<const std::string&>().empty())
        return R::Fail(where("has no key"));
    // The 0 is only a placeholder: each path that returns the entry has replaced it with the
    // parsed value.
    Entry entry{key->get<std::string>(), 0};
    if (auto v = item.find("int"); v != item.end()) {
        if (!v->is_number_integer())
            return R::Fail(where("int is not an integer"));
        // Read in 64 bits first, so that 3000000000 is refused by the range check instead of being
        // narrowed to a wrong int.
        const auto n = v->get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return R::Fail(where("int is out of range"));
        entry.value = static_cast<int>(n);
    } else if (auto f = item.find("float"); f != item.end()) {
        // A float written without a fraction, such as 2, is accepted here as well.
        if (f->is_number())
            entry.value = static_cast<float>(f->get<double>());
        else if (*f == "nan")
            entry.value = std::numeric_limits<float>::quiet_NaN();
        else if (*f == "inf")
            entry.value = std::numeric_limits<float>::infinity();
        else if (*f == "-inf")
            entry.value = -std::numeric_limits<float>::infinity();
        else
            return R::Fail(where("float is not a number"));
    } else if (auto s = item.find("string"); s != item.end()) {
        if (!s->is_string())
            return R::Fail(where("string is not a text"));
        entry.value = s->get<std::string>();
    } else {
        return R::Fail(where("has no int, float or string value"));
    }
    return entry;
}

}  // namespace

std::string ProgressTransfer::ExportDocument() {
    const ordered_json entries = EntriesJson(engine::PrefsStore::Entries());
    ordered_json doc;
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    doc["entries"] = entries;
    // The digest is taken over the compact dump, not the indented text below, so reformatting the
    // file's whitespace does not invalidate it.
    doc["sha256"] = Sha256Hex(entries.dump());
    return doc.dump(2) + "\n";
}

engine::Status ProgressTransfer::ExportTo(const std::filesystem::path& file) {
    const std::string text = ExportDocument();
    // Placed beside the target, so the rename stays within one directory.
    const std::filesystem::path temporary = file.string() + ".partial";
    {
        std::FILE* out = std::fopen(temporary.c_str(), "wb");
        if (!out)
            return engine::Status::Fail(fmt::format("cannot write {}", temporary.string()));
        // The data must reach the disk before the rename; otherwise a power cut could leave the
        // final name on an incomplete file.
        const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
                             std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
        // fclose stands first in the condition so the file is closed even after a failed write,
        // and its own error counts as a failed write too.
        if (std::fclose(out) != 0 || !written) {
            std::filesystem::remove(temporary);
            return engine::Status::Fail(fmt::format("cannot write {}", temporary.string()));
        }
    }
    std::error_code ec;
    // On POSIX this replaces an existing target in one step; readers see the old document or the
    // new one.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary);
        return engine::Status::Fail(fmt::format("cannot write {}: {}", file.string(), ec.message()));
    }
    return {};
}

engine::Result<std::vector<Entry>> ProgressTransfer::Parse(std::string_view text) {
    using R = engine::Result<std::vector<Entry>>;
    if (text.size() > kMaxBytes)
        return R::Fail("larger than 16 MB");
    // Checked before parsing, so deep nesting never reaches the parser. An exported document needs
    // only three levels: the document, the entries array and each entry.
    if (NestsDeeperThan(text, 8))
        return R::Fail("nested too deeply");
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // reports.
    const ordered_json doc = ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return R::Fail("not a JSON object");
    if (auto f = doc.find("format"); f == doc.end() || *f != kFormat)
        return R::Fail("not a progress document");
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<std::int64_t>() < 1)
        return R::Fail("no version");
    // Older versions from 1 up pass; a newer one is refused because its entries may mean something
    // this code does not know.
    if (version->get<std::int64_t>() > kVersion)
        return R::Fail(
            fmt::format("version {} is newer than this game reads ({})", version->dump(), kVersion));
    auto entries = doc.find("entries");
    if (entries == doc.end() || !entries->is_array())
        return R::Fail("no entries");
    auto digest = doc.find("sha256");
    // Dumping the parsed array again reproduces the hashed text only because ordered_json keeps
    // members in document order; a sorting JSON type would break the match.
    if (digest == doc.end() || !digest->is_string() || *digest != Sha256Hex(entries->dump()))
        return R::Fail("damaged: its digest does not match its entries");
    std::vector<Entry> result;
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        auto entry = ParseEntry((*entries)[i], i);
        if (!entry)
            return R::Fail(entry.Error());
        // insert reports false for a key already present. A repeat fails the whole document, since
        // either value could be the intended one.
        if (!seen.insert(entry->key).second)
            return R::Fail(fmt::format("entry {}: key {} repeated", i, entry->key));
        result.push_back(std::move(entry).Value());
    }
    return result;
}

engine::Result<std::vector<Entry>> ProgressTransfer::ReadFile(const std::filesystem::path& file) {
    using R = engine::Result<std::vector<Entry>>;
    auto text = engine::ReadCappedFile(file, kMaxBytes);
    if (!text)
        return R::Fail(text.Error());
    auto entries = Parse(text.Value());
    // Parse knows nothing of files, so the path is added to its reason here.
    if (!entries)
        return R::Fail(fmt::format("{}: {}", file.string(), entries.Error()));
    return entries;
}

engine::Status ProgressTransfer::Apply(const std::vector<Entry>& entries) {
    if (!engine::PrefsStore::ReplaceAll(entries))
        return engine::Status::Fail("the store could not be written; nothing changed");
    return {};
}

engine::Status ProgressTransfer::ImportFrom(const std::filesystem::path& file) {
    // Every check ends before Apply is called, so a bad file leaves the store as it was.
    auto entries = ReadFile(file);
    if (!entries)
        return engine::Status::Fail(entries.Error());
    if (auto applied = Apply(entries.Value()); !applied)
        return engine::Status::Fail(fmt::format("{}: {}", file.string(), applied.Error()));
    return {};
}

}  // namespace quillrun
