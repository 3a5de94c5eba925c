/*
 * Checks how the server hands out the browser game under /play/, first through the path function
 * alone and then over HTTP. The parameterized part feeds request paths to WebAssets::SafeRelative
 * without a server. The other part starts one server process for the whole suite, on a scratch
 * folder filled beforehand, and sends it requests whose status, headers and body are compared.
 * Those tests share the folder, the process and the expected program bytes, and they only read
 * them, so their order does not matter.
 */
#include "server/WebAssets.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "tests/server/ServerHarness.hpp"

namespace {

using quillrun::server::WebAssets;
using namespace servertest;

// A request path and the path inside the web folder it must map to. An empty result means refusal,
// which is why "/play/" has to give "index.html" and not an empty string.
struct PathCase {
    const char* request;
    const char* relative;  // empty: refused
};

class WebAssetsPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(WebAssetsPaths, StayInsideTheFolder) {
    EXPECT_EQ(WebAssets::SafeRelative(GetParam().request), GetParam().relative);
}

// The refused paths each break a different rule: climbing out with "..", even after a real folder
// name, a name starting with a dot, an empty segment ("a//b"), a folder instead of a file
// ("words/"), a backslash, and a path that is not under /play/.
INSTANTIATE_TEST_SUITE_P(Requests, WebAssetsPaths,
                         ::testing::Values(PathCase{"/play/", "index.html"}, PathCase{"/play/index.wasm", "index.wasm"},
                                           PathCase{"/play/words/en-GB/lang", "words/en-GB/lang"},
                                           PathCase{"/play/../quillrun.db", ""}, PathCase{"/play/words/../../x", ""},
                                           PathCase{"/play/.hidden", ""}, PathCase{"/play/a//b", ""},
                                           PathCase{"/play/words/", ""}, PathCase{"/play/a\\b", ""},
                                           PathCase{"/quillrun/x", ""}));

// Creates the parent folders first, because an ofstream does not. The stream is a temporary, so
// the text is flushed and the file closed before the function returns.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// One server for the served page's cases: the program, a word list and the page itself.
class WebAssetsServed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new ScratchDir();
        // 20003 bytes of almost one letter, so that any working compression falls far below the
        // limit of a tenth (2000 bytes) checked later.
        program_ = std::string(20000, 'w') + "asm";
        WriteFile(dir_->Path() / "web/index.html", "<!doctype html><title>page</title>");
        WriteFile(dir_->Path() / "web/index.wasm", program_);
        WriteFile(dir_->Path() / "web/words/en-GB/lang", std::string(5000, 'a'));
        const std::string settings = WriteSettings(dir_->Path(), true, true);
        // The files must exist before this point, since the server is started on the finished
        // folder.
        server_ = new ServerProcess(settings, "sqlite:" + dir_->File("web.db"), dir_->Path() / "www", 2,
                                    {"--web", (dir_->Path() / "web").string()});
    }
    static void TearDownTestSuite() {
        // The server goes first because its settings, database and pages are in the folder.
        delete server_;
        delete dir_;
    }

    // With `decompress` false the body stays as it was sent, so its compressed size can be
    // measured; with true the client unpacks it and the content can be compared.
    static httplib::Result Get(const std::string& path, httplib::Headers headers = {}, bool decompress = true) {
        auto client = server_->Client(NextSourceAddress());
        client->set_decompress(decompress);
        return client->Get(path.c_str(), headers);
    }

    static inline ScratchDir* dir_ = nullptr;
    static inline ServerProcess* server_ = nullptr;
    static inline std::string program_;
};

TEST_F(WebAssetsServed, ThePageIsIsolatedAndAlwaysRevalidated) {
    ASSERT_TRUE(server_->Started()) << server_->Log();
    auto res = Get("/play/");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(res->get_header_value("Cross-Origin-Opener-Policy"), "same-origin");
    EXPECT_EQ(res->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-cache");
    auto bare = Get("/play");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->status, 301);
    EXPECT_EQ(bare->get_header_value("Location"), "/play/");
}

TEST_F(WebAssetsServed, TheProgramIsCompressedOnceAsTheBrowserAccepts) {
    ASSERT_TRUE(server_->Started()) << server_->Log();
    struct Case {
        const char* accept;
        const char* encoding;
    };
    // "br;q=0" names brotli but refuses it, so gzip must be chosen although br is listed first.
    // "identity" expects no Content-Encoding header, which get_header_value reports as an empty
    // string.
    for (const Case& c : {Case{"gzip, deflate, br", "br"}, Case{"gzip", "gzip"}, Case{"br;q=0, gzip", "gzip"},
                          Case{"identity", ""}}) {
        auto raw = Get("/play/index.wasm", {{"Accept-Encoding", c.accept}}, false);
        ASSERT_TRUE(raw) << c.accept;
        EXPECT_EQ(raw->status, 200);
        EXPECT_EQ(raw->get_header_value("Content-Type"), "application/wasm");
        EXPECT_EQ(raw->get_header_value("Content-Encoding"), c.encoding) << c.accept;
        // The header carries the unpacked size, 20003, whatever the encoding is.
        EXPECT_EQ(raw->get_header_value("X-Quillrun-Size"), std::to_string(program_.size()));
        if (*c.encoding)
            EXPECT_LT(raw->body.size(), program_.size() / 10) << c.accept;
        auto decoded = Get("/play/index.wasm", {{"Accept-Encoding", c.accept}});
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->body, program_) << c.accept;
    }
}

TEST_F(WebAssetsServed, AnUnchangedFileIsNotSentAgain) {
    ASSERT_TRUE(server_->Started()) << server_->Log();
    auto first = Get("/play/words/en-GB/lang");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->get_header_value("Cache-Control"), "public, max-age=86400");
    const std::string etag = first->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    // Sending the ETag back makes the request conditional: a match must give 304 with no body.
    auto again = Get("/play/words/en-GB/lang", {{"If-None-Match", etag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
}

TEST_F(WebAssetsServed, NothingOutsideTheFolderIsServed) {
    ASSERT_TRUE(server_->Started()) << server_->Log();
    // "%2e%2e" is ".." in percent form, so this case checks that decoding does not open a way to
    // the database. A refused path gives the same 404 as a missing file.
    for (const char* path : {"/play/missing.js", "/play/%2e%2e/web.db", "/play/.hidden"}) {
        auto res = Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
}

TEST_F(WebAssetsServed, AVoucherLinkOpensTheGameWithTheLink) {
    ASSERT_TRUE(server_->Started()) << server_->Log();
    auto res = Get("/quillrun/coupon/SPRING-25");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 302);
    const std::string webHost = DevelopmentSettings()["web_host"].get<std::string>();
    const std::string location = res->get_header_value("Location");
    const std::string prefix = "/play/?link=";
    // rfind with position 0 can match only at the start, so this is a prefix test. It has to hold
    // before substr cuts the prefix off below.
    ASSERT_EQ(location.rfind(prefix, 0), 0u) << location;
    EXPECT_EQ(httplib::detail::decode_url(location.substr(prefix.size()), true),
              "https://" + webHost + "/quillrun/coupon/SPRING-25");
}

}  // namespace
