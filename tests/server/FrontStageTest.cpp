// Connection handling of a real server process: clients that send slowly, too much, or ask for
// weak TLS cannot take the server from everyone else.
#include <gtest/gtest.h>
#include <httplib.h>
#include <fmt/format.h>
#include <openssl/ssl.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "server/TlsContext.hpp"
#include "tests/server/ServerHarness.hpp"
#include "tests/server/TlsConnection.hpp"

using namespace servertest;
using namespace std::chrono_literals;

namespace {

TlsConnection::Options Offer(const std::string& source, const std::string& suites = "", int maxVersion = 0,
                             int minVersion = 0) {
    TlsConnection::Options o;
    o.source = source;
    o.tls12Suites = suites;
    o.maxVersion = maxVersion;
    o.minVersion = minVersion;
    return o;
}

// A server with few request threads, so that holding them would be easy.
class FrontStage : public testing::Test {
protected:
    void Start(std::vector<std::string> extraArgs = {}) {
        settings_ = WriteSettings(dir_.Path(), false, false);
        server_ = std::make_unique<ServerProcess>(settings_, NewDatabaseUrl(Backend::Sqlite, dir_),
                                                  dir_.Path() / "www", 4, std::move(extraArgs));
        ASSERT_TRUE(server_->Started()) << server_->Log();
    }

    // A fresh connection for a cheap request, as a player's first request of a session is: the
    // rewards of an unknown player, answered 404 from the database.
    int HonestStatus(const std::string& source) {
        auto client = server_->Client(source);
        client->set_keep_alive(false);
        client->set_connection_timeout(3, 0);
        client->set_read_timeout(3, 0);
        return Send(*client, "GET", "/quillrun/user/00000000-0000-0000-0000-000000000000/info").status;
    }

    std::unique_ptr<TlsConnection> Connect(const std::string& source) {
        return std::make_unique<TlsConnection>(server_->Port(), Offer(source));
    }

    ScratchDir dir_;
    std::string settings_;
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(FrontStage, SlowClientsHoldNoRequestThread) {
    Start({"--connections-per-address", "256"});
    const std::string slowSource = NextSourceAddress();
    std::vector<std::unique_ptr<TlsConnection>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(Connect(slowSource));
        ASSERT_TRUE(slow.back()->Ok()) << "slow connection " << i;
        ASSERT_TRUE(slow.back()->Send("P"));
    }
    // They drip one header byte a second each while an honest client asks, well inside the
    // header deadline; fifty times as many as there are request threads.
    const std::string head = "OST /quillrun/user HTTP/1.1\r\n";
    const std::string honestSource = NextSourceAddress();
    for (int second = 0; second < 3; ++second) {
        for (auto& c : slow)
            c->Send(head.substr(static_cast<size_t>(second), 1));
        EXPECT_EQ(HonestStatus(honestSource), 404) << "after " << second << " s of dripping";
        std::this_thread::sleep_for(1s);
    }
    // The header deadline (5 s from the first byte) ends them, each told why.
    for (auto& c : slow) {
        int status = c->ReadStatus(5s);
        EXPECT_TRUE(status == 408 || status == 0) << status;
        EXPECT_TRUE(c->ClosedWithin(2s));
    }
}

TEST_F(FrontStage, CapsTheConnectionsOfOneAddress) {
    Start({"--connections-per-address", "4"});
    const std::string busy = NextSourceAddress();
    std::vector<std::unique_ptr<TlsConnection>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(Connect(busy));
        ASSERT_TRUE(held.back()->Ok()) << i;
    }
    EXPECT_FALSE(Connect(busy)->Ok()) << "a fifth connection from the same address";
    EXPECT_EQ(HonestStatus(NextSourceAddress()), 404) << "another address is served";
    held.pop_back();
    // The server sees the close on its next turn.
    bool again = false;
    for (int i = 0; i < 20 && !again; ++i) {
        again = Connect(busy)->Ok();
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(again) << "a closed connection gives its place back";
    EXPECT_NE(server_->Log().find("refused connections from " + busy), std::string::npos);
}

TEST_F(FrontStage, AChunkedBodyIsCountedAsItArrivesAndStoppedAtTheLimit) {
    Start();
    auto c = Connect(NextSourceAddress());
    ASSERT_TRUE(c->Ok());
    ASSERT_TRUE(c->Send("POST /quillrun/word-report HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                        "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"));
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    size_t sent = 0;
    // Up to 200 MB, stopping at the first sign of an answer.
    while (sent < 200u * 1024 * 1024 && !c->Readable() && c->Send(chunk))
        sent += 0x10000;
    EXPECT_EQ(c->ReadStatus(5s), 413);
    EXPECT_LT(sent, 8u * 1024 * 1024) << "the server read on past the limit";
}

struct FramingCase {
    const char* name;
    std::string request;
    int status;
};

class Framing : public FrontStage, public testing::WithParamInterface<FramingCase> {};

TEST_P(Framing, IsReadAsTheRouterExpects) {
    Start();
    auto c = Connect(NextSourceAddress());
    ASSERT_TRUE(c->Ok());
    ASSERT_TRUE(c->Send(GetParam().request));
    EXPECT_EQ(c->ReadStatus(5s), GetParam().status);
}

std::string Chunked(const std::string& body) {
    std::string out;
    // Three pieces, so chunk boundaries fall inside the JSON.
    for (size_t at = 0, step = body.size() / 3 + 1; at < body.size(); at += step) {
        std::string piece = body.substr(at, step);
        out += fmt::format("{:x}\r\n{}\r\n", piece.size(), piece);
    }
    return out + "0\r\n\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Framing,
    testing::Values(
        FramingCase{"chunked_create", "POST /quillrun/user HTTP/1.1\r\nHost: h\r\nContent-Type: application/json\r\n"
                                      "Transfer-Encoding: chunked\r\n\r\n" +
                                          Chunked(CreateBody(UniqueName("ch"), 3)),
                    200},
        // The game's HTTP client waits for this before it sends a body.
        FramingCase{"continue_before_body",
                    "POST /quillrun/user HTTP/1.1\r\nHost: h\r\nContent-Type: application/json\r\n"
                    "Expect: 100-continue\r\nContent-Length: 20\r\n\r\n",
                    100},
        FramingCase{"length_over_limit",
                    "POST /quillrun/user HTTP/1.1\r\nHost: h\r\nContent-Length: 209715200\r\n\r\n", 413},
        FramingCase{"both_framings",
                    "POST /quillrun/user HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n"
                    "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
                    400}),
    [](const testing::TestParamInfo<FramingCase>& info) { return info.param.name; });

// Every TLS 1.2 suite the client library knows, offered alone: only the forward-secret AEAD
// ones may be taken (the test certificate is RSA).
TEST_F(FrontStage, OffersOnlyForwardSecretAeadSuites) {
    Start();
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_security_level(ctx, 0);
    SSL_CTX_set_cipher_list(ctx, "ALL:COMPLEMENTOFALL");
    SSL* ssl = SSL_new(ctx);
    std::vector<std::string> suites;
    STACK_OF(SSL_CIPHER)* list = SSL_get_ciphers(ssl);
    for (int i = 0; i < sk_SSL_CIPHER_num(list); ++i) {
        const SSL_CIPHER* cipher = sk_SSL_CIPHER_value(list, i);
        if (std::string(SSL_CIPHER_get_version(cipher)) != "TLSv1.3")
            suites.push_back(SSL_CIPHER_get_name(cipher));
    }
    SSL_free(ssl);
    SSL_CTX_free(ctx);
    ASSERT_GT(suites.size(), 20u);

    std::set<std::string> taken;
    for (const auto& suite : suites) {
        TlsConnection c(server_->Port(), Offer(NextSourceAddress(), suite, TLS1_2_VERSION));
        if (c.Ok())
            taken.insert(c.Suite());
    }
    // This library may lack the DHE suites; those it has must be taken only if listed.
    std::set<std::string> allowed;
    for (std::string list = quillrun::server::kTls12Suites; !list.empty();) {
        size_t colon = list.find(':');
        allowed.insert(list.substr(0, colon));
        list = colon == std::string::npos ? "" : list.substr(colon + 1);
    }
    for (const auto& suite : taken)
        EXPECT_TRUE(allowed.count(suite)) << suite << " is not forward-secret AEAD";
    for (const char* suite : {"ECDHE-RSA-AES128-GCM-SHA256", "ECDHE-RSA-AES256-GCM-SHA384",
                              "ECDHE-RSA-CHACHA20-POLY1305"})
        EXPECT_TRUE(taken.count(suite)) << suite;

    TlsConnection tls13(server_->Port(), Offer(NextSourceAddress(), "", TLS1_3_VERSION, TLS1_3_VERSION));
    EXPECT_TRUE(tls13.Ok());
    EXPECT_EQ(tls13.Suite().rfind("TLS_", 0), 0u) << tls13.Suite();
    for (int old : {TLS1_VERSION, TLS1_1_VERSION}) {
        TlsConnection c(server_->Port(), Offer(NextSourceAddress(), "ALL:@SECLEVEL=0", old, old));
        EXPECT_FALSE(c.Ok()) << "protocol " << std::hex << old;
    }
}

}  // namespace
