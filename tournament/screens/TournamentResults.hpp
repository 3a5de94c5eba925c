#pragma once

#include <chrono>
#include <vector>

#include "engine/object/Object.hpp"
#include "engine/task/Task.hpp"
#include "player/backend/ScoreClient.hpp"

namespace engine {
class GameObject;
}

namespace quillrun {

class ScoreItem;
class WinOverlay;

// The tournament half of the results screen (WinOverlay): the player's place in the ranking
// under the score and the words found, and the post of the score to the backend, whose answer
// it awaits, with a retry offered when the post is not acknowledged. The ranking template holds a RankerLine
// and a label named Status.
class TournamentResults {
public:
    enum class Post { None, Running, Posted, Failed };
    // The last post of a game just won, and the rank the backend answered (0 before).
    static Post LastPost();
    static int LastRank();
    static void ResetStatics();

    // Game time the retry waits before posting again.
    static constexpr std::chrono::seconds kRetryWait{2};

    // Makes the results screen show the tournament half.
    static void Install();
    // Adds the ranking line to the screen's lines and starts the post.
    static engine::Task<void> Show(WinOverlay& overlay, std::vector<engine::Ref<ScoreItem>>& lines);

private:
    // Awaits a post's answer, then shows the place, or the popup whose retry sends it again.
    static engine::Task<void> Await(engine::Ref<WinOverlay> overlay, engine::Ref<engine::GameObject> ranking,
                                    engine::Task<ScorePostResult> sending);
    static void ShowStatus(const engine::Ref<engine::GameObject>& ranking, const char* key);
};

}  // namespace quillrun
