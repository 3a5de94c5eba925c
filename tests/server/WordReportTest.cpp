// Disputed words over HTTPS against a real server process, on SQLite and on PostgreSQL, and the
// operator's listing of them.
#include <gtest/gtest.h>
#include <httplib.h>

#include <map>

#include "tests/server/ServerHarness.hpp"

using namespace servertest;

namespace {

constexpr const char* kPath = "/quillrun/word-report";
// Sixteen lower-case hex digits, a form the server accepts. The refused bodies below cover the
// same digits in upper case, an empty version and one of 65 letters.
constexpr const char* kVersion = "0123456789abcdef";

// Keeps the settings and database given to the server, because the operator's command has to be
// run against the same two. `server` is declared last and so is destroyed first, while the
// directory it was started with still exists.
struct ReportDeployment {
    ScratchDir dir;
    std::string settings;
    std::string database;
    std::unique_ptr<ServerProcess> server;
};

// One server per backend, on a database of its own, so the listing shows only this file's reports.
ReportDeployment* ReportDeploymentFor(Backend backend) {
    // Static, so both suites in this file share one server and one database per backend, and
    // reports stored by one test are still listed in the next.
    static std::map<Backend, std::unique_ptr<ReportDeployment>> deployments;
    auto& d = deployments[backend];
    if (!d) {
        d = std::make_unique<ReportDeployment>();
        d->database = NewDatabaseUrl(backend, d->dir);
        if (d->database.empty()) {
            return nullptr;
        }
        d->settings = WriteSettings(d->dir.Path(), false, true);
        d->server = std::make_unique<ServerProcess>(d->settings, d->database, d->dir.Path() / "www");
        if (!d->server->Started()) {
            ADD_FAILURE() << "server did not start: " << d->server->Log();
            return nullptr;
        }
    }
    return d.get();
}

// The members of a report before signing. `uuid` stays empty unless a test sets it, and the server
// accepts a report without one.
struct Report {
    std::string id;
    std::string culture = "fr-FR";
    std::string word;
    std::string row;
    std::string version = kVersion;
    std::string uuid;
};

// Joins id, culture, word and row with dashes, then appends the salt and the version with nothing
// between them. The order has to match what the server computes, or well-formed reports are
// answered with 403. The uuid is not covered, so changing it leaves the signature as it was.
std::string Signature(const Report& r) {
    return Sha256(r.id + "-" + r.culture + "-" + r.word + "-" + r.row +
                  DevelopmentSettings()["score_salt"].get<std::string>() + r.version);
}

// The body as the game writes it, signed with the development salt.
Json ReportJson(const Report& r) {
    return Json{{"report_id", r.id},
                {"culture", r.culture},
                {"word", r.word},
                {"row_letters", r.row},
                {"dictionary_version", r.version},
                {"user_uuid", r.uuid},
                {"signature", Signature(r)}};
}

// Makes a report that passes the content checks. The id joins a running counter and the current
// time, as in "report-7-" plus the time, so two reports differ even when made within the same
// second; a repeated id would look like a re-send and not be counted.
Report NewReport(const std::string& word, const std::string& culture = "fr-FR") {
    static int next = 0;
    Report r;
    r.id = "report-" + std::to_string(++next) + "-" + std::to_string(Now());
    r.culture = culture;
    r.word = word;
    // The row is the word without its last letter: QUIXE gives QUIX, and the one-letter word X
    // gives an empty row.
    r.row = word.substr(0, word.size() - 1);
    return r;
}

class WordReports : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // Checked before the deployment is asked for, so a machine without PostgreSQL skips these
        // tests instead of failing the assertion below.
        if (GetParam() == Backend::Postgres && !PostgresCluster::Get()) {
            GTEST_SKIP() << PostgresCluster::SkipReason();
        }
        deployment_ = ReportDeploymentFor(GetParam());
        ASSERT_NE(deployment_, nullptr);
        client_ = deployment_->server->Client(NextSourceAddress());
    }
    Reply Post(const std::string& body) { return Send(*client_, "POST", kPath, body); }
    // Runs the operator's command in a process of its own against the live server's database, so
    // it sees what was really stored. The status is checked with EXPECT because a fatal assertion
    // cannot be used in a function that returns a value.
    std::string Listing() {
        AdminRun run = RunAdmin(deployment_->settings, deployment_->database, {"word-reports"});
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }

    ReportDeployment* deployment_ = nullptr;
    std::unique_ptr<httplib::SSLClient> client_;
};

std::string ParamName(const testing::TestParamInfo<Backend>& info) {
    return BackendName(info.param);
}

// Follows one database from empty to four listed words. The first check holds only while no
// accepted report has been stored in this deployment; the refused bodies may run earlier because
// they store nothing.
TEST_P(WordReports, AreStoredOnceAndListedByCountMostReportedFirst) {
    // The operator's list of reports is empty before the first one.
    EXPECT_EQ(Listing(), "");

    Report first = NewReport("QUIXE");
    Reply stored = Post(ReportJson(first).dump());
    ASSERT_EQ(stored.status, 200) << stored.body;
    EXPECT_EQ(Keys(stored.json), (std::vector<std::string>{"report_id", "error"}));
    EXPECT_EQ(stored.json["report_id"], first.id);
    EXPECT_EQ(stored.json["error"], "");
    // The game re-sends a report whose answer it never saw: acknowledged, counted once.
    Reply again = Post(ReportJson(first).dump());
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, stored.body);

    // Two more players dispute the same word, one on a newer dictionary; another word once; the
    // same letters in another culture are another word.
    Report second = NewReport("QUIXE");
    second.uuid = "1b9d6bcd-bbfd-4b2d-9b5d-ab8dfbbd4bed";
    Report third = NewReport("QUIXE");
    third.version = "fedcba9876543210";
    Report other = NewReport("ZORB");
    Report german = NewReport("QUIXE", "de-DE");
    // Its row is empty, the shortest case that is still accepted.
    Report empty = NewReport("X");
    for (const Report& r : {second, third, other, german, empty}) {
        Reply reply = Post(ReportJson(r).dump());
        EXPECT_EQ(reply.status, 200) << r.word << ": " << reply.body;
    }

    std::string listing = Listing();
    std::vector<std::string> lines;
    // Cuts the listing at its newlines. Text after the last newline would be dropped, so a line
    // has to be terminated to be counted.
    for (std::size_t start = 0, end; (end = listing.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(listing.substr(start, end - start));
    }
    // Seven posts were accepted, but the re-send adds nothing and three reports share fr-FR QUIXE,
    // which leaves four lines.
    ASSERT_EQ(lines.size(), 4u) << listing;
    // A match at position 0 makes this a prefix test, since what follows "last" changes from run
    // to run. The count of 3 comes from `first`, `second` and `third`, and both dictionary
    // versions are named although two of those reports share one.
    EXPECT_EQ(lines[0].rfind(
                  "word-report fr-FR QUIXE count 3 dictionaries 0123456789abcdef,fedcba9876543210 last ", 0),
              0u)
        << listing;
    // Equal counts follow culture, then word.
    EXPECT_EQ(lines[1].rfind("word-report de-DE QUIXE count 1 ", 0), 0u) << listing;
    EXPECT_EQ(lines[2].rfind("word-report fr-FR X count 1 ", 0), 0u) << listing;
    EXPECT_EQ(lines[3].rfind("word-report fr-FR ZORB count 1 ", 0), 0u) << listing;
}

// --- bodies refused -----------------------------------------------------------------------------

struct BadBody {
    const char* name;
    // A function rather than a finished string, so the report is numbered and signed when the test
    // runs and not while the static table is being built.
    std::function<std::string()> body;
    int status;
    const char* error;
};

// Found by googletest through the argument's namespace. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const BadBody& b, std::ostream* os) {
    *os << b.name;
}

// A signed body with one member changed after signing unless `resign`.
std::function<std::string()> Changed(std::function<void(Report&)> change, bool resign = true) {
    return [change, resign] {
        Report r = NewReport("BADWORD");
        // Signed before the change, so this keeps the signature of the untouched BADWORD report
        // for the case where `resign` is false.
        Json signedBody = ReportJson(r);
        change(r);
        Json body = ReportJson(r);
        // With `resign` the signature matches the changed content, so a refusal must come from the
        // content checks. Without it the content is well formed and the old signature is the only
        // thing wrong.
        if (!resign) {
            body["signature"] = signedBody["signature"];
        }
        return body.dump();
    };
}

// Edits the JSON itself, for faults a Report cannot express, such as a missing member or a number
// in place of a string. The signature is not renewed, yet these cases expect invalid_request, so
// the shape has to be judged before the signature.
std::function<std::string()> Edited(std::function<void(Json&)> edit) {
    return [edit] {
        Json body = ReportJson(NewReport("BADWORD"));
        edit(body);
        return body.dump();
    };
}

// Three kinds of refusal, in this order: a body of the wrong shape is invalid_request, a correctly
// signed one with a bad value is invalid_report, and a well-formed one with a stale signature is
// 403. An entry should break one rule only, or it may pass for another reason than its name says.
// The names become part of test names, so they keep to letters, digits and underscores.
const BadBody kBadBodies[] = {
    {"not_json", [] { return std::string("report BADWORD"); }, 400, "invalid_request"},
    {"array", [] { return std::string("[]"); }, 400, "invalid_request"},
    {"no_word", Edited([](Json& b) { b.erase("word"); }), 400, "invalid_request"},
    {"word_a_number", Edited([](Json& b) { b["word"] = 5; }), 400, "invalid_request"},
    {"no_signature", Edited([](Json& b) { b.erase("signature"); }), 400, "invalid_request"},
    {"lower_case_word", Changed([](Report& r) {
         // The row is changed along with the word so that it remains the word without its last
         // letter, and lower case is the only fault left.
         r.word = "badword";
         r.row = "badwor";
     }),
     400, "invalid_report"},
    {"sql_in_word", Changed([](Report& r) {
         // Signed and given a matching row like the others, so the text gets as far as the word
         // check instead of stopping at the signature.
         r.word = "A');DROP TABLE word_reports;--";
         r.row = r.word.substr(0, r.word.size() - 1);
     }),
     400, "invalid_report"},
    {"accented_word", Changed([](Report& r) {
         // The last letter takes two bytes in UTF-8, so the row is written out by hand; cutting
         // one byte, as NewReport does, would leave half a character.
         r.word = "CAF\xC3\x89";
         r.row = "CAF";
     }),
     400, "invalid_report"},
    {"empty_word", Changed([](Report& r) {
         r.word = "";
         r.row = "";
     }),
     400, "invalid_report"},
    {"word_too_long", Changed([](Report& r) {
         // 33 letters with a row of 32 keeps the pair consistent, so length alone is at fault.
         r.word = std::string(33, 'A');
         r.row = std::string(32, 'A');
     }),
     400, "invalid_report"},
    {"row_not_the_word", Changed([](Report& r) { r.row = "BADWOX"; }), 400, "invalid_report"},
    {"row_as_long_as_the_word", Changed([](Report& r) { r.row = r.word; }), 400, "invalid_report"},
    {"unknown_culture", Changed([](Report& r) { r.culture = "xx-XX"; }), 400, "invalid_report"},
    {"culture_without_country", Changed([](Report& r) { r.culture = "fr"; }), 400, "invalid_report"},
    {"version_upper_case", Changed([](Report& r) { r.version = "0123456789ABCDEF"; }), 400, "invalid_report"},
    {"version_empty", Changed([](Report& r) { r.version = ""; }), 400, "invalid_report"},
    {"version_too_long", Changed([](Report& r) { r.version = std::string(65, 'a'); }), 400, "invalid_report"},
    {"id_too_short", Changed([](Report& r) { r.id = "abc"; }), 400, "invalid_report"},
    {"id_with_quote", Changed([](Report& r) { r.id = "report-'1'"; }), 400, "invalid_report"},
    {"uuid_malformed", Changed([](Report& r) { r.uuid = "x y"; }), 400, "invalid_report"},
    {"word_changed_after_signing",
     Changed(
         [](Report& r) {
             // BADWOR is the right row for BADWORE, so the report passes the content checks and
             // fails on the signature kept from BADWORD.
             r.word = "BADWORE";
             r.row = "BADWOR";
         },
         false),
     403, "invalid_signature"},
    {"version_changed_after_signing", Changed([](Report& r) { r.version = "00000000000000ff"; }, false), 403,
     "invalid_signature"},
};

class RefusedWordReports : public testing::TestWithParam<std::tuple<Backend, BadBody>> {};

TEST_P(RefusedWordReports, AreAnsweredWithAnErrorAndStoreNothing) {
    auto [backend, bad] = GetParam();
    if (backend == Backend::Postgres && !PostgresCluster::Get()) {
        GTEST_SKIP() << PostgresCluster::SkipReason();
    }
    ReportDeployment* d = ReportDeploymentFor(backend);
    ASSERT_NE(d, nullptr);
    auto client = d->server->Client(NextSourceAddress());
    Reply reply = Send(*client, "POST", kPath, bad.body());
    EXPECT_EQ(reply.status, bad.status) << reply.body;
    ASSERT_TRUE(reply.json.is_object()) << reply.body;
    // The default makes an answer without an error member fail with a readable "(none)" instead of
    // throwing.
    EXPECT_EQ(reply.json.value("error", "(none)"), bad.error);
    AdminRun run = RunAdmin(d->settings, d->database, {"word-reports"});
    EXPECT_EQ(run.status, 0);
    // The listing need not be empty, since the other suite stores reports in the same database.
    // The check therefore looks for text from the refused reports: BADWOR is the start of both
    // BADWORD and BADWORE, and DROP comes from the SQL case.
    EXPECT_EQ(run.output.find("BADWOR"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("DROP"), std::string::npos) << run.output;
}

// Runs the whole table on both backends: 22 bodies give 44 tests, named after the backend and the
// body.
INSTANTIATE_TEST_SUITE_P(Table, RefusedWordReports,
                         testing::Combine(testing::Values(Backend::Sqlite, Backend::Postgres),
                                          testing::ValuesIn(kBadBodies)),
                         [](const auto& info) {
                             return BackendName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(Backends, WordReports, testing::Values(Backend::Sqlite, Backend::Postgres),
                         ParamName);

}  // namespace
