/*
 * Checks that a player's progress can be written to a document and read back without loss, and
 * that a damaged document changes nothing. FillStore supplies values that are hard to carry in
 * JSON, and SameEntries compares the store before and after an import. The damage cases edit a
 * good document and may sign it again with Sha256Hex, which computes the digest independently of
 * ProgressTransfer. The remaining tests cover unreadable files and replacing an existing export.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "player/ProgressTransfer.hpp"
#include "tests/catalogue/PrefsFixture.hpp"

namespace quillrun {
namespace {

using engine::PrefsStore;
using nlohmann::ordered_json;

// Writes two lower-case digits for each byte, high half first, so a byte of 175 becomes af and the
// 32 bytes of the digest give 64 characters.
std::string Sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// A player's store: a balance, a level record, an account, a float flag and a NaN.
void FillStore() {
    PrefsStore::SetInt("BALANCE", 1234);
    PrefsStore::SetString("level-0", R"({"Score":750,"Stars":2,"Unlocked":true})");
    // The accented letter, the quotes and the line break show that text survives escaping in both
    // directions.
    PrefsStore::SetString("USERNAME", "zoé \"quoted\"\n");
    PrefsStore::SetFloat("VOLUME", 0.25f);
    // JSON has no number for NaN, so this entry fails the round trip unless the document has its
    // own way to write it.
    PrefsStore::SetFloat("ODD", std::nanf(""));
    PrefsStore::SetInt("MIN", std::numeric_limits<int>::min());
}

// Compares two lists in order, including the type of each value: an int 1 and a float 1 are
// different entries.
bool SameEntries(const std::vector<PrefsStore::Entry>& a, const std::vector<PrefsStore::Entry>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The type check has to come before the float branch, because std::get throws when the
        // other entry holds another type.
        if (a[i].key != b[i].key || a[i].value.index() != b[i].value.index())
            return false;
        if (auto* f = std::get_if<float>(&a[i].value)) {
            const float g = std::get<float>(b[i].value);
            // NaN is not equal to itself, so two NaN values need a rule of their own; without it
            // an unchanged store would count as different.
            if (!(*f == g || (std::isnan(*f) && std::isnan(g))))
                return false;
        } else if (a[i].value != b[i].value) {
            return false;
        }
    }
    return true;
}

class ProgressTransferTest : public testsupport::PrefsFixture {};

TEST_F(ProgressTransferTest, ImportThenExportGivesTheSameDocument) {
    FillStore();
    const auto before = PrefsStore::Entries();
    const std::string document = ProgressTransfer::ExportDocument();
    const std::string file = dir_.File("progress.json");
    ASSERT_TRUE(ProgressTransfer::ExportTo(file));

    // The store is emptied and given other contents, so the import has to bring back the old
    // balance and also remove a key that the document lacks.
    PrefsStore::DeleteAll();
    PrefsStore::SetInt("BALANCE", 5);
    PrefsStore::SetInt("ONLY_HERE", 1);
    ASSERT_TRUE(ProgressTransfer::ImportFrom(file));
    EXPECT_TRUE(SameEntries(PrefsStore::Entries(), before));
    EXPECT_FALSE(PrefsStore::HasKey("ONLY_HERE"));
    // A second export must give the same text, which also requires a stable order of entries.
    EXPECT_EQ(ProgressTransfer::ExportDocument(), document);

    // And the import reached the disk, not only the memory.
    PrefsStore::Close();
    ASSERT_TRUE(PrefsStore::Open(dir_.File("prefs.db")));
    EXPECT_TRUE(SameEntries(PrefsStore::Entries(), before));
    EXPECT_EQ(PrefsStore::GetInt("BALANCE"), 1234);
}

// Each case damages a good document; `resign` recomputes its digest, so the case shows the
// check behind the digest.
struct DamageCase {
    const char* name;
    std::function<void(ordered_json&)> damage;
    bool resign;
    // A fragment of the expected message. It shows that the intended check refused the document,
    // not an earlier one.
    const char* errorPart;
};

class ProgressTransferDamageTest : public testsupport::PrefsFixture,
                                   public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ProgressTransferDamageTest, RefusedWithOneLineAndNothingChanged) {
    FillStore();
    ordered_json doc = ordered_json::parse(ProgressTransfer::ExportDocument());
    GetParam().damage(doc);
    // The case that turns the document into a list has no entries to sign, and indexing a list by
    // name would throw.
    if (GetParam().resign && doc.contains("entries"))
        doc["sha256"] = Sha256Hex(doc["entries"].dump());
    const std::string file = dir_.File("damaged.json");
    testsupport::WriteFile(file, doc.dump(2));

    // The store now differs from the document, which holds 1234. If a refused import had written
    // even the balance, the comparison below would show it.
    PrefsStore::SetInt("BALANCE", 99);
    const auto before = PrefsStore::Entries();
    const engine::Status status = ProgressTransfer::ImportFrom(file);
    ASSERT_FALSE(status);
    EXPECT_NE(status.Error().find(GetParam().errorPart), std::string::npos) << status.Error();
    // The message has to fit on a single line.
    EXPECT_EQ(status.Error().find('\n'), std::string::npos);
    EXPECT_TRUE(SameEntries(PrefsStore::Entries(), before));
}

// The cases that touch the int of entries[0] rely on the first exported entry being an int, so a
// change to FillStore must keep one there. The value 4294967296 is 2 to the power 32, which would
// become 0 if it were cut to 32 bits instead of refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressTransferDamageTest,
    ::testing::Values(
        DamageCase{"ValueAltered", [](ordered_json& d) { d["entries"][0]["int"] = 999999; }, false, "digest"},
        DamageCase{"EntryRemoved", [](ordered_json& d) { d["entries"].erase(0); }, false, "digest"},
        DamageCase{"NewerVersion", [](ordered_json& d) { d["version"] = 2; }, true, "newer"},
        DamageCase{"NoVersion", [](ordered_json& d) { d.erase("version"); }, true, "no version"},
        DamageCase{"OtherFormat", [](ordered_json& d) { d["format"] = "something-else"; }, true,
                   "not a progress document"},
        DamageCase{"TwoValues", [](ordered_json& d) { d["entries"][0]["string"] = "x"; }, true, "exactly"},
        DamageCase{"NoValue",
                   [](ordered_json& d) {
                       d["entries"][0].erase("int");
                       // The unknown member n takes the place of the erased int, so the entry has
                       // as many members as before and only the name of its value is wrong.
                       d["entries"][0]["n"] = 1;
                   },
                   true, "no int, float or string"},
        DamageCase{"IntOutOfRange", [](ordered_json& d) { d["entries"][0]["int"] = 4294967296LL; }, true,
                   "out of range"},
        DamageCase{"IntAsText", [](ordered_json& d) { d["entries"][0]["int"] = "12"; }, true,
                   "not an integer"},
        DamageCase{"EmptyKey", [](ordered_json& d) { d["entries"][0]["key"] = ""; }, true, "no key"},
        DamageCase{"RepeatedKey", [](ordered_json& d) { d["entries"].push_back(d["entries"][0]); }, true,
                   "repeated"},
        DamageCase{"EntriesNotAList", [](ordered_json& d) { d["entries"] = ordered_json::object(); }, true,
                   "no entries"},
        DamageCase{"NotAnObject",
                   [](ordered_json& d) {
                       d = ordered_json::array({1, 2});
                   },
                   false, "not a JSON object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTransferTest, TruncatedDeepAndMissingFilesAreRefused) {
    FillStore();
    const std::string good = ProgressTransfer::ExportDocument();
    const auto before = PrefsStore::Entries();
    struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2)}, {"deep", std::string(100000, '[')}, {"empty", ""}};
    for (const auto& c : cases) {
        testsupport::WriteFile(dir_.File("bad.json"), c.text);
        EXPECT_FALSE(ProgressTransfer::ImportFrom(dir_.File("bad.json"))) << c.name;
    }
    EXPECT_FALSE(ProgressTransfer::ImportFrom(dir_.File("missing.json")));
    // A folder given as the file must also be reported as a failure.
    EXPECT_FALSE(ProgressTransfer::ImportFrom(dir_.Path()));
    EXPECT_TRUE(SameEntries(PrefsStore::Entries(), before));
}

TEST_F(ProgressTransferTest, ExportReplacesTheFileWholeOrNotAtAll) {
    FillStore();
    // The export does not create a missing folder; it fails.
    EXPECT_FALSE(ProgressTransfer::ExportTo(dir_.Path() / "no-such-folder" / "p.json"));
    const std::string file = dir_.File("p.json");
    testsupport::WriteFile(file, "old");
    ASSERT_TRUE(ProgressTransfer::ExportTo(file));
    // Nothing may be left under the .partial name once the export has succeeded.
    EXPECT_FALSE(std::filesystem::exists(file + ".partial"));
    EXPECT_TRUE(ProgressTransfer::Parse(ProgressTransfer::ExportDocument()));
}

}  // namespace
}  // namespace quillrun
