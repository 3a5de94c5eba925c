#pragma once

#include <string>

#include "engine/object/Component.hpp"
#include "engine/task/Task.hpp"

namespace quillrun {

// The results screen of a tournament game: the final score, the words found, the player's
// place, and the post of the score to the backend with a retry offered when it fails. Its
// object opens with the results of every game; in a solo game its Content child stays
// hidden. Children by name: Content/Panel/Score, Content/Panel/WordCount,
// Content/Panel/Words, Content/Panel/Rank (a RankerLine), Content/Panel/Status.
class TournamentResults : public engine::Component {
public:
    enum class Post { None, Running, Posted, Failed };
    // The last post of a game just won, and the rank the backend answered (0 before).
    static Post LastPost();
    static int LastRank();
    static void ResetStatics();

    // Seconds the retry waits before posting again.
    float RetrySeconds = 2.0f;
    // Milliseconds before the lines show, while the screen opens.
    int OpeningDelayMs = 1400;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "TournamentResults"; }

protected:
    void OnEnable() override;

private:
    engine::Task<void> Open();
    void SendScore();
    engine::Task<void> Listen();
    void ShowStatus(const std::string& key);
};

}  // namespace quillrun
