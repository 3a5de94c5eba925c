// Request framing as bytes arrive: whatever the split, the same request or the same refusal.
#include "server/RequestReader.hpp"

#include <gtest/gtest.h>

using quillrun::server::RequestReader;
using Phase = RequestReader::Phase;

namespace {

// Feeds byte strings to a RequestReader in pieces and checks the phase it ends in, the request it
// hands on or the status it refuses with. The table drives one parameterized test that replays
// each case at three piece sizes, so a result that depends on where the bytes are split would
// fail. A separate test takes one reader through the 100-continue exchange, a finished body and a
// reset. The limits are small so that short inputs can reach them.
constexpr size_t kHead = 256;
constexpr size_t kBody = 64;

// The strings are owned because many inputs are joined at run time. The test reads status only for
// Refused, and request and leftover only for Done, so the other cases leave placeholders there.
struct ReaderCase {
    const char* name;
    std::string bytes;
    Phase phase;
    int status;            // on Refused
    std::string request;   // on Done: what the router reads
    size_t leftover = 0;   // bytes that belong to the next request
};

class RequestFraming : public testing::TestWithParam<ReaderCase> {};

TEST_P(RequestFraming, WholeOrByteByByte) {
    const ReaderCase& c = GetParam();
    // Whole input, single bytes, then sevens, which cut line ends and chunk data at uneven places.
    // A new reader per pass keeps one split from affecting the next.
    for (size_t step : {c.bytes.size(), size_t{1}, size_t{7}}) {
        RequestReader reader(kHead, kBody);
        size_t used = 0;
        for (size_t at = 0; at < c.bytes.size() && (reader.State() == Phase::Idle || reader.State() == Phase::Head ||
                                                   reader.State() == Phase::Body);
             at += step) {
            std::string_view piece = std::string_view(c.bytes).substr(at, step);
            size_t took = reader.Feed(piece);
            used += took;
            // A short count means the reader stopped inside this piece. For the pipelined case in
            // sevens, 7 + 7 + 5 bytes are taken, leaving 38 - 19 = 19.
            if (took < piece.size())
                break;
        }
        EXPECT_EQ(reader.State(), c.phase) << "pieces of " << step;
        if (c.phase == Phase::Refused)
            EXPECT_EQ(reader.RefusalStatus(), c.status) << reader.Refusal();
        if (c.phase == Phase::Done) {
            EXPECT_EQ(reader.Request(), c.request) << "pieces of " << step;
            EXPECT_EQ(c.bytes.size() - used, c.leftover) << "pieces of " << step;
        }
    }
}

const std::string kPost = "POST /p HTTP/1.1\r\nHost: h\r\n";

// Chunked bodies come out as plain ones with a Content-Length: chunks of 3 and 2 bytes give 5, and
// the extension and trailer vanish. Chunks of 32 + 32 bytes just fill the body limit, so one more
// byte brings 413, as does a declared length of 65 or a chunk size of 21 hex digits, too wide for
// 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestFraming,
    testing::Values(
        ReaderCase{"get", "GET /a HTTP/1.1\r\nHost: h\r\n\r\n", Phase::Done, 0, "GET /a HTTP/1.1\r\nHost: h\r\n\r\n"},
        ReaderCase{"pipelined", "GET /a HTTP/1.1\r\n\r\nGET /b HTTP/1.1\r\n\r\n", Phase::Done, 0,
                    "GET /a HTTP/1.1\r\n\r\n", 19},
        ReaderCase{"length", kPost + "Content-Length: 3\r\n\r\nabcGET", Phase::Done, 0,
                    kPost + "Content-Length: 3\r\n\r\nabc", 3},
        ReaderCase{"chunked", kPost + "Transfer-Encoding: Chunked\r\n\r\n3;ext=1\r\nabc\r\n2\r\nde\r\n0\r\nT: x\r\n\r\n",
                    Phase::Done, 0, kPost + "Content-Length: 5\r\n\r\nabcde"},
        ReaderCase{"chunked_at_limit",
                    kPost + "Transfer-Encoding: chunked\r\n\r\n40\r\n" + std::string(64, 'x') + "\r\n0\r\n\r\n",
                    Phase::Done, 0, kPost + "Content-Length: 64\r\n\r\n" + std::string(64, 'x')},
        ReaderCase{"chunked_over_limit_in_pieces",
                    kPost + "Transfer-Encoding: chunked\r\n\r\n20\r\n" + std::string(32, 'x') + "\r\n20\r\n" +
                        std::string(32, 'x') + "\r\n1\r\nx",
                    Phase::Refused, 413, ""},
        ReaderCase{"chunk_size_overflows", kPost + "Transfer-Encoding: chunked\r\n\r\nfffffffffffffffffffff\r\n",
                    Phase::Refused, 413, ""},
        ReaderCase{"chunk_size_not_hex", kPost + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", Phase::Refused, 400, ""},
        ReaderCase{"chunk_without_line_end", kPost + "Transfer-Encoding: chunked\r\n\r\n1\r\nab\r\n", Phase::Refused,
                    400, ""},
        ReaderCase{"length_over_limit", kPost + "Content-Length: 65\r\n\r\n", Phase::Refused, 413, ""},
        ReaderCase{"two_lengths", kPost + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n", Phase::Refused, 400, ""},
        ReaderCase{"length_not_a_number", kPost + "Content-Length: 1x\r\n\r\n", Phase::Refused, 400, ""},
        ReaderCase{"both_framings", kPost + "Content-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n",
                    Phase::Refused, 400, ""},
        ReaderCase{"other_coding", kPost + "Transfer-Encoding: gzip, chunked\r\n\r\n", Phase::Refused, 501, ""},
        ReaderCase{"head_too_large", "GET /" + std::string(300, 'a') + " HTTP/1.1\r\n\r\n", Phase::Refused, 431, ""},
        ReaderCase{"header_without_colon", "GET / HTTP/1.1\r\nnocolon\r\n\r\n", Phase::Refused, 400, ""},
        ReaderCase{"unfinished_head", "GET / HTTP/1.1\r\nHost: h\r\n", Phase::Head, 0, ""}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

TEST(RequestReader, AsksForContinueOnceAndOnlyWhileABodyIsDue) {
    RequestReader reader(kHead, kBody);
    reader.Feed("POST /p HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n");
    // The head is complete and two body bytes are due, so the first call says yes. Asking also
    // clears the answer, which keeps a caller that polls again from sending a second 100.
    EXPECT_TRUE(reader.TakeContinue());
    EXPECT_FALSE(reader.TakeContinue());
    reader.Feed("ok");
    EXPECT_EQ(reader.State(), Phase::Done);
    EXPECT_EQ(reader.Request().find("Expect"), std::string::npos) << "the router must not answer 100 again";

    reader.Reset();
    reader.Feed("POST /p HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 99\r\n\r\n");
    EXPECT_FALSE(reader.TakeContinue()) << "a body over the limit is refused, not invited";
    EXPECT_EQ(reader.RefusalStatus(), 413);
}

}  // namespace
