// Score posts verified per second by the backend's verifier: each post's move log replayed on the
// shared words, by 1 and by 8 threads at once (the server's request threads).
#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

#include "server/ScoreVerifier.hpp"
#include "server/load/GreedyGame.hpp"

namespace {

using namespace quillrun;
using Json = nlohmann::ordered_json;

struct Post {
    std::string player;
    int score = 0;
    Json moves;
};

// Built on first call and shared by all threads. The games are played and replayed against this
// one record, so both sides see the same card, letter and line counts.
const server::TournamentRecord& Cup() {
    static const server::TournamentRecord cup = [] {
        server::TournamentRecord t;
        t.id = 31;
        t.startDate = 0;
        t.endDate = 1;
        t.record = Json{{"Tournament_id", 31},
                        {"Card_count", 30},
                        {"Letter_count", 8},
                        {"Line_count", 4},
                        {"Free_try_count", 4}};
        return t;
    }();
    return cup;
}

// Real games of different players, each won on its own deal.
const std::vector<Post>& Posts() {
    static const std::vector<Post> posts = [] {
        std::vector<Post> made;
        // Games that are not won are skipped, so the loop ends at 64 posts or after 1000 players,
        // and the list may be shorter than 64 or empty.
        for (int p = 0; made.size() < 64 && p < 1000; ++p) {
            Post post;
            // Adding p to a twelve-digit base keeps the last group twelve digits long: p = 7 ends
            // in 100000000007.
            post.player = "5b0c2a4e-1111-4222-8333-" + std::to_string(100000000000 + p);
            rules::MoveLog log;
            std::string error;
            if (server::PlayGreedyGame(Cup(), post.player, 1, log, post.score, error)) {
                post.moves = Json::parse(log.ToJson());
                made.push_back(std::move(post));
            }
        }
        return made;
    }();
    return posts;
}

void BM_VerifyPosts(benchmark::State& state) {
    // Fetched before the timed loop, so playing the games is not measured; threads arriving during
    // the first call wait until the list is complete.
    const auto& posts = Posts();
    if (posts.empty()) {
        state.SkipWithError("no won game to post (are the word graphs built?)");
        return;
    }
    // Threads start seven posts apart (thread 3 at post 21) and wrap round, so they do not replay
    // the same post in step.
    size_t at = static_cast<size_t>(state.thread_index()) * 7;
    int refused = 0;
    for (auto _ : state) {
        const Post& post = posts[at++ % posts.size()];
        if (server::ReplayMoves(server::MovesCheck{post.player, Cup(), post.score, post.moves}) !=
            server::MovesVerdict::Verified)
            ++refused;
    }
    state.SetItemsProcessed(state.iterations());
    // A refusal turns the run into an error, because a rate that includes rejected posts would not
    // measure full verification.
    if (refused > 0)
        state.SkipWithError("an honest post was refused");
}
BENCHMARK(BM_VerifyPosts)->Threads(1)->Threads(8)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
