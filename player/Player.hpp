#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/services/AInGameSingleton.hpp"
#include "base/types/GameTypes.hpp"
#include "engine/task/Task.hpp"
#include "player/AvatarsSO.hpp"
#include "player/ClaimRewardBO.hpp"
#include "player/PersistingInt.hpp"
#include "player/PlayerData.hpp"
#include "player/WordReport.hpp"

namespace quillrun {

// The player's profile between runs: coin balance, settings, first-run and tutorial
// flags, the premium flag and the account. Values live in PrefsStore; the class-wide
// cached integers are made at first use and read the store only when first read.
// The scene service itself carries only the avatar catalogue.
class Player : public AInGameSingleton<Player> {
public:
    // Prefix of the tutorial flags; the card type's name follows ("DISPLAYED_MODIFIER_BOMB").
    static constexpr std::string_view KEY_PREFIX_MODIFIER = "DISPLAYED_MODIFIER_";

    static PersistingInt& IsNewPlayer();
    static PersistingInt& IsPremiumUser();
    static PersistingInt& IsUsingSound();
    static PersistingInt& IsReceivingNotifications();
    static PersistingInt& IsUsingVibrate();
    static PersistingInt& Balance();
    static PersistingInt& PaidForHintJoker();

    static int GetBalance();
    // Stores the balance and returns it.
    static int SetBalance(int newBalance);
    // Adds coins (or takes them, negative), held between 0 and the largest int; returns the
    // new balance.
    static int AddToBalance(int amount);

    static bool GetIsNewPlayer();
    static bool GetIsPremium();
    static bool isPremiumUser();
    static bool GetIsUsingSound();
    static bool GetIsUsingVibrate();
    static bool GetIsReceivingNotification();
    static void SetIsNew(bool value);
    static void SetIsPremium(bool value);
    static void SetIsIsUsingSound(bool value);
    static void SetIsUsingVibrate(bool value);
    static void SetIsReceivingNotifications(bool value);

    static bool DidPayForHintJoker();
    // There is no way to clear it.
    static void SetDidPayForHintJoker();

    // Whether the tutorial has explained this special card.
    static bool HasSeenTuto(CardType type);
    // Sets the flag and writes the store to disk at once.
    static void SetHasSeenTuto(CardType type);
    static std::string TutoKey(CardType type);

    // The account record received when the account was created in this run; none otherwise.
    static std::optional<quillrun::PlayerData>& PlayerData();
    // Whether the last backend request could not reach the server.
    static bool IsOffline();
    static void SetIsOffline(bool offline);

    // State of the last reward claim: the answer (none without one) and whether it has ended.
    static std::optional<ClaimRewardBO>& CurrentClaim();
    static bool CurrentClaimDone();
    static void SetCurrentClaimDone(bool done);
    // The last claim ended with an answer that carries no error: the reward may be paid.
    static bool CurrentClaimSucceeded();

    // Backend exchanges, routines of this service (they end with it). Defined with the
    // backend client (target quillrun_backend); score posts are ScoreClient's.
    // Creates the account; the answer lands in PlayerData() and, when it is an account,
    // in the stored account.
    engine::Task<void> LaunchCreateUser(std::string name, int avatarId);
    // Claims the reward of a tournament, signed with the player's score in it.
    engine::Task<void> ClaimReward(int tournamentId, int score);
    // Keeps the report on the device, then sends every kept report, oldest first; one the
    // backend acknowledges is forgotten, one it refuses for good is dropped, the rest wait
    // for the next send (offline, a failing server). True once the report is kept.
    bool ReportWord(const WordReport& report);
    // Sends the kept reports; a call while a send runs is folded into it.
    engine::Task<void> SendWordReports();

    // The avatar catalogue named by the scene data, read at first use; a missing or
    // bad catalogue is logged and leaves it empty.
    const AvatarsSO& Avatars() const;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string TypeName() const override { return "Player"; }

    // Forgets every class-wide value, so the next read starts from the store again.
    static void ResetStatics();

private:
    engine::Task<void> SendPendingReports();

    std::string avatarsResource_{AvatarsSO::kCatalogueResource};
    mutable std::optional<AvatarsSO> avatars_;
};

}  // namespace quillrun
