/*
 * Gives class-wide access to the player's stored settings, balance and tutorial flags, and to the
 * state of this run such as the account and the last claim. All but the tutorial flags live in one
 * PlayerStatics object, made at first use and dropped by ResetStatics. Yes-or-no settings are
 * stored as integers, 0 meaning no. Tutorial flags go straight to PrefsStore, and the avatar
 * catalogue belongs to the service instance.
 */
#include "player/Player.hpp"

#include "catalogue/RemoteConfigService.hpp"
#include "engine/core/Math.hpp"
#include "engine/prefs/PrefsStore.hpp"

namespace quillrun {

namespace {

// The enumerator's name as declared; the tutorial flags are keyed by it.
std::string_view CardTypeName(CardType type) {
    // These strings end up in store keys, so changing one would lose the flags already saved under
    // it. A value outside the enumerators falls through to "UNKNOWN".
    switch (type) {
        case CardType::REGULAR:
            return "REGULAR";
        case CardType::DOUBLE:
            return "DOUBLE";
        case CardType::TRIPLE:
            return "TRIPLE";
        case CardType::MORE_CARDS:
            return "MORE_CARDS";
        case CardType::MYSTERY:
            return "MYSTERY";
        case CardType::WILDCARD:
            return "WILDCARD";
        case CardType::BOMB:
            return "BOMB";
        case CardType::TRASH:
            return "TRASH";
    }
    return "UNKNOWN";
}

struct PlayerStatics {
    // The second argument is what an empty store reads as: a new player, not premium, with sound,
    // notifications and vibration on.
    PersistingInt isNewPlayer{"IS_NEW_PLAYER", 1};
    PersistingInt isPremiumUser{"IS_PREMIUM_USER", 0};
    PersistingInt isUsingSound{"IS_USING_SOUND", 1};
    PersistingInt isReceivingNotifications{"IS_USING_NOTIFICATIONS", 1};
    PersistingInt isUsingVibrate{"IS_USING_VIBRATE", 1};
    // The starting coins are taken from the remote configuration when this object is made and stay
    // fixed until ResetStatics; the last argument makes a negative stored balance read as 0.
    PersistingInt balance{"BALANCE", static_cast<int>(RemoteConfigService::RemoteConfig::InitialCoinCount()),
                          true};
    PersistingInt paidForHintJoker{"PAID_FOR_HINT_JOKER", 0};
    std::optional<quillrun::PlayerData> playerData;
    bool isOffline = false;
    std::optional<ClaimRewardBO> currentClaim;
    bool currentClaimDone = false;
};

std::optional<PlayerStatics>& StaticsSlot() {
    static std::optional<PlayerStatics> statics;
    return statics;
}

PlayerStatics& Statics() {
    auto& slot = StaticsSlot();
    if (!slot) {
        // Delayed to the first access, because building the members already asks the remote
        // configuration for the starting coins.
        slot.emplace();
    }
    return *slot;
}

}  // namespace

PersistingInt& Player::IsNewPlayer() {
    return Statics().isNewPlayer;
}
PersistingInt& Player::IsPremiumUser() {
    return Statics().isPremiumUser;
}
PersistingInt& Player::IsUsingSound() {
    return Statics().isUsingSound;
}
PersistingInt& Player::IsReceivingNotifications() {
    return Statics().isReceivingNotifications;
}
PersistingInt& Player::IsUsingVibrate() {
    return Statics().isUsingVibrate;
}
PersistingInt& Player::Balance() {
    return Statics().balance;
}
PersistingInt& Player::PaidForHintJoker() {
    return Statics().paidForHintJoker;
}

int Player::GetBalance() {
    return Balance().Value();
}

int Player::SetBalance(int newBalance) {
    Balance().SetValue(newBalance);
    return newBalance;
}

int Player::AddToBalance(int amount) {
    // Saturating, so a large gain stops at the int limit instead of wrapping to a negative number
    // that the next line would turn into 0. Taking 80 from 50 gives -30, which is stored as 0.
    int balance = engine::SaturatingAdd(GetBalance(), amount);
    return SetBalance(balance < 0 ? 0 : balance);
}

bool Player::GetIsNewPlayer() {
    return IsNewPlayer().Value() != 0;
}
bool Player::GetIsPremium() {
    return IsPremiumUser().Value() != 0;
}
bool Player::isPremiumUser() {
    return GetIsPremium();
}
bool Player::GetIsUsingSound() {
    return IsUsingSound().Value() != 0;
}
bool Player::GetIsUsingVibrate() {
    return IsUsingVibrate().Value() != 0;
}
bool Player::GetIsReceivingNotification() {
    return IsReceivingNotifications().Value() != 0;
}
void Player::SetIsNew(bool value) {
    IsNewPlayer().SetValue(value ? 1 : 0);
}
void Player::SetIsPremium(bool value) {
    IsPremiumUser().SetValue(value ? 1 : 0);
}
void Player::SetIsIsUsingSound(bool value) {
    IsUsingSound().SetValue(value ? 1 : 0);
}
void Player::SetIsUsingVibrate(bool value) {
    IsUsingVibrate().SetValue(value ? 1 : 0);
}
void Player::SetIsReceivingNotifications(bool value) {
    IsReceivingNotifications().SetValue(value ? 1 : 0);
}

bool Player::DidPayForHintJoker() {
    return PaidForHintJoker().Value() != 0;
}
void Player::SetDidPayForHintJoker() {
    PaidForHintJoker().SetValue(1);
}

std::string Player::TutoKey(CardType type) {
    // The views are turned into strings because the two cannot be joined with + directly.
    return std::string(KEY_PREFIX_MODIFIER) + std::string(CardTypeName(type));
}

bool Player::HasSeenTuto(CardType type) {
    // Read from the store at each call with no cache between, so ResetStatics does not affect it.
    return engine::PrefsStore::GetInt(TutoKey(type), 0) == 1;
}

void Player::SetHasSeenTuto(CardType type) {
    engine::PrefsStore::SetInt(TutoKey(type), 1);
    engine::PrefsStore::Save();
}

std::optional<quillrun::PlayerData>& Player::PlayerData() {
    return Statics().playerData;
}
bool Player::IsOffline() {
    return Statics().isOffline;
}
void Player::SetIsOffline(bool offline) {
    Statics().isOffline = offline;
}

std::optional<ClaimRewardBO>& Player::CurrentClaim() {
    return Statics().currentClaim;
}
bool Player::CurrentClaimDone() {
    return Statics().currentClaimDone;
}
void Player::SetCurrentClaimDone(bool done) {
    Statics().currentClaimDone = done;
}
bool Player::CurrentClaimSucceeded() {
    const auto& claim = CurrentClaim();
    // A claim that ended without any answer is not a success: the record must exist, and its error
    // must be absent or empty.
    return CurrentClaimDone() && claim && (!claim->error || claim->error->empty());
}

void Player::ResetStatics() {
    // Destroys the object behind every reference the accessors returned, so none may be kept
    // across this call. The stored values stay; the account, offline flag and claim state are
    // lost.
    StaticsSlot().reset();
}

const AvatarsSO& Player::Avatars() const {
    if (!avatars_) {
        auto loaded = AvatarsSO::Load(avatarsResource_);
        // A failed load leaves an empty catalogue in the cache, so it is logged once and not tried
        // again. The resource name therefore has to be set before the first call.
        avatars_ = loaded.Ok() ? std::move(loaded).Value() : AvatarsSO();
    }
    return *avatars_;
}

void Player::Fields(engine::FieldVisitor& visitor) {
    AInGameSingleton<Player>::Fields(visitor);
    // The scene field "Avatars" holds the resource name, not the pictures themselves.
    visitor.Field("Avatars", avatarsResource_);
}

}  // namespace quillrun
