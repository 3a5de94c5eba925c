/*
 * Runs the engine's HTTP client against a local HTTPS server and checks how answers and failures
 * are reported. The fixture makes a certificate, registers the routes, starts the server and hands
 * the engine matching options with tight limits. A request returns a task, and Await runs the
 * host's frames until that task ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/host/HeadlessHost.hpp"
#include "engine/http/Http.hpp"
#include "tests/support/TestSupport.hpp"
#include "tests/support/https/HttpsTestServer.hpp"
#include "tests/support/https/NetworkRun.hpp"

namespace {

using engine::HttpOutcome;
using engine::HttpResponse;

// The members are public because the lambdas in the failure cases reach Url and server from
// outside the class.
class HttpTest : public ::testing::Test {
public:
    void SetUp() override {
        certificates = testsupport::TestCertificates::Make(dir.Path(), "trusted");
        server = std::make_unique<testsupport::HttpsTestServer>(certificates);
        auto& s = server->Server();
        s.Get("/doc", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("[1,2]", "application/json");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{\"error\":\"nothing here\"}", "application/json");
        });
        // 64 KiB is four times the 16 KiB body limit set below, so this answer must be refused.
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        // Joins the received content type and body with a bar, so one comparison checks both.
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Up to 100 waits of 20 ms make 2 seconds, longer than the total timeout of 1.5.
            // Asking Stopping each time lets the server shut down without sitting out the rest.
            for (int i = 0; i < 100 && !server->Stopping(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            res.set_content("late", "text/plain");
        });
        server->Start();
        engine::HttpOptions options;
        options.caFile = certificates.caFile;
        options.connectTimeout = std::chrono::milliseconds(1500);
        options.totalTimeout = std::chrono::milliseconds(1500);
        options.maxBodyBytes = 16 * 1024;
        host.GetEngine().GetHttp().SetOptions(options);
    }

    std::string Url(const std::string& path) const { return "https://" + server->Host() + path; }

    // Gives up after 5 seconds of wall time, well beyond the client's own timeout, so a timed-out
    // request still ends by itself.
    HttpResponse Await(engine::Task<HttpResponse> task, testsupport::NetworkRun* run = nullptr) {
        auto result = testsupport::RunUntilWall(
            host, [&] { return task.IsCompleted(); }, 5000);
        if (run)
            *run = result;
        // A fatal assertion cannot be used in a function that returns a value, so an unfinished
        // task yields an empty response and its result is not read.
        EXPECT_TRUE(result.done) << "request never ended";
        return result.done ? task.Result() : HttpResponse{};
    }

    // Members are destroyed in reverse order: the host goes first, then the server it talks to,
    // and the folder given to the certificates last.
    testsupport::TempDir dir;
    testsupport::TestCertificates certificates;
    std::unique_ptr<testsupport::HttpsTestServer> server;
    engine::HeadlessHost host;
};

TEST_F(HttpTest, AnswersErrorStatusesAndBodiesAreTold) {
    auto& http = engine::Http::Current();
    auto answered = Await(http.Get(Url("/doc")));
    EXPECT_EQ(answered.outcome, HttpOutcome::Answered);
    EXPECT_EQ(answered.status, 200);
    EXPECT_EQ(answered.body, "[1,2]");

    auto missing = Await(http.Get(Url("/missing")));
    EXPECT_EQ(missing.outcome, HttpOutcome::ErrorStatus);
    EXPECT_EQ(missing.status, 404);
    EXPECT_NE(missing.error.find("404"), std::string::npos);

    auto json = Await(http.PostJson(Url("/echo"), R"({"a":1})"));
    EXPECT_EQ(json.body, R"(application/json|{"a":1})");
    auto form = Await(http.PostForm(Url("/echo")));
    EXPECT_EQ(form.body, "application/x-www-form-urlencoded|") << "an empty form";
    EXPECT_EQ(http.PendingCount(), 0u);
}

struct FailureCase {
    const char* name;
    // A function, because the cases are built before SetUp has started the server whose address
    // they need.
    std::function<std::string(HttpTest&)> url;
    // Each case ends in the same NoConnection outcome, so this piece of the error text tells the
    // causes apart.
    const char* errorContains;
    // Lets the test library print a case by its name instead of its raw bytes.
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class HttpFailure : public HttpTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpFailure, IsNoConnectionWhileFramesGoOn) {
    testsupport::NetworkRun run;
    auto response = Await(engine::Http::Current().Get(GetParam().url(*this)), &run);
    EXPECT_EQ(response.outcome, HttpOutcome::NoConnection);
    EXPECT_TRUE(response.body.empty());
    EXPECT_NE(response.error.find(GetParam().errorContains), std::string::npos) << response.error;
    EXPECT_GE(run.frames, 1);
    // Only recorded, with no limit asserted, as frame times depend on the machine.
    RecordProperty("worst_frame_ms", std::to_string(run.worstFrameMs));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpFailure,
    ::testing::Values(
        FailureCase{
            "Refused",
            [](HttpTest&) { return "https://127.0.0.1:" + std::to_string(testsupport::RefusedPort()) + "/"; },
            "connect"},
        FailureCase{"TimedOut", [](HttpTest& t) { return t.Url("/slow"); }, "Timeout"},
        FailureCase{"TooLarge", [](HttpTest& t) { return t.Url("/big"); }, "larger than 16384 bytes"},
        FailureCase{"PlainHttp", [](HttpTest& t) { return "http://" + t.server->Host() + "/doc"; }, "http"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpTest, PeerIsVerifiedAgainstTheSystemAndTheSettingsAuthority) {
    auto options = engine::Http::Current().Options();
    // Without the authority file the server is refused; with it back the same address answers, so
    // the file alone makes the difference.
    options.caFile.clear();
    engine::Http::Current().SetOptions(options);
    auto untrusted = Await(engine::Http::Current().Get(Url("/doc")));
    EXPECT_EQ(untrusted.outcome, HttpOutcome::NoConnection);
    EXPECT_NE(untrusted.error.find("certificate"), std::string::npos) << untrusted.error;

    options.caFile = certificates.caFile;
    engine::Http::Current().SetOptions(options);
    EXPECT_TRUE(Await(engine::Http::Current().Get(Url("/doc"))).Answered());
}

TEST_F(HttpTest, ARequestOutlivedByItsEngineIsDropped) {
    // Declared outside the block so that it outlives the inner engine.
    engine::Task<HttpResponse> task;
    {
        engine::HeadlessHost inner;
        // The inner engine has its own client, which needs the authority file to get past the
        // certificate check.
        inner.GetEngine().GetHttp().SetOptions(host.GetEngine().GetHttp().Options());
        task = inner.GetEngine().GetHttp().Get(Url("/slow"));
        // Three unpaced frames pass long before the slow route answers, so the request is still
        // open when the engine goes.
        inner.RunFrames(3);
    }
    EXPECT_FALSE(task.IsCompleted()) << "nothing completes it once the engine is gone";
}

}  // namespace
