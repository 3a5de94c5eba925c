/*
 * Ties names to component types in an engine::ComponentRegistry and fills the callback slots
 * through which parts of the game reach one another. RegisterGameComponents is the main entry: it
 * registers its own list and passes the same registry on to the play, home, tutorial, economy and
 * tournament helpers. Slots are written as a call on the left of an assignment, such as
 * AfterImport() = ..., and must be filled before the code that uses them runs. The lambdas capture
 * nothing; they look up navigation, level or popup state when called, so they see the state of
 * that moment and not that of registration.
 */
#include "game/GameComponents.hpp"

#include "app/navigation/AgreeToTermsButton.hpp"
#include "app/navigation/BackKey.hpp"
#include "app/navigation/BackToHomeButton.hpp"
#include "app/navigation/BackToLevelPreview.hpp"
#include "app/navigation/GameOverCloseButton.hpp"
#include "app/navigation/LetsGoButton.hpp"
#include "app/navigation/NavigateOnClick.hpp"
#include "app/navigation/Navigator.hpp"
#include "app/navigation/NewGameButton.hpp"
#include "app/navigation/NextLevelButton.hpp"
#include "app/navigation/RemoveStateOnClick.hpp"
#include "app/popups/AlertService.hpp"
#include "app/popups/OpenClose.hpp"
#include "app/popups/OpenCloseBottom.hpp"
#include "app/popups/OpenCloseTop.hpp"
#include "app/popups/PopupController.hpp"
#include "app/startup/Initialization.hpp"
#include "app/startup/Loader.hpp"
#include "app/startup/StartGame.hpp"
#include "base/services/Initializer.hpp"
#include "catalogue/GameConfiguration.hpp"
#include "catalogue/RemoteConfigService.hpp"
#include "economy/ads/AdSizer.hpp"
#include "economy/ads/AdsManagerMediation.hpp"
#include "economy/ads/BannerArea.hpp"
#include "economy/ads/BannerManager.hpp"
#include "economy/ads/IntersticialManager.hpp"
#include "economy/ads/RewardedAdManager.hpp"
#include "economy/daily/DailyReward.hpp"
#include "economy/daily/DailyRewardScheduler.hpp"
#include "economy/store/CloseStoreOnClick.hpp"
#include "economy/store/GameStoreLink.hpp"
#include "economy/store/IAPManager.hpp"
#include "economy/store/NoAdsButtonToggle.hpp"
#include "economy/store/NoAdsHomeButton.hpp"
#include "economy/store/NoAdsItemPricer.hpp"
#include "economy/store/StoreCoinPackItem.hpp"
#include "economy/store/StoreItem.hpp"
#include "economy/store/StoreLoader.hpp"
#include "economy/video/DailyVideo.hpp"
#include "economy/video/RewardVideoOnClick.hpp"
#include "economy/video/SetLabelToCoinReward.hpp"
#include "economy/video/SetLabelToStepCoinReward.hpp"
#include "economy/video/StepRewardVideoOnClick.hpp"
#include "engine/host/Engine.hpp"
#include "engine/http/Http.hpp"
#include "game/Application.hpp"
#include "home/HomeComponents.hpp"
#include "platform/ads/HouseAdPanel.hpp"
#include "platform/purchase/PurchaseConfirmDialog.hpp"
#include "play/GameManager.hpp"
#include "play/PlayComponents.hpp"
#include "play/jokers/CloseMagnifierJokerOnClick.hpp"
#include "play/jokers/FreeTrashJokersCountLabel.hpp"
#include "play/jokers/JokerPreview.hpp"
#include "play/jokers/JokerPreviewItem.hpp"
#include "play/jokers/JokerRow.hpp"
#include "play/jokers/KeepPlayingButton.hpp"
#include "play/jokers/KeepPlayingForFreeButton.hpp"
#include "play/jokers/MagnifierJokerBanner.hpp"
#include "play/jokers/MagnifierJokerCountLabel.hpp"
#include "play/jokers/ShowOnEnable.hpp"
#include "play/jokers/TrashJokerCountLabel.hpp"
#include "play/jokers/UndoJokerCountLabel.hpp"
#include "play/score/CharacterFlipper2.hpp"
#include "play/score/CurrentScoreLabel.hpp"
#include "play/score/InvalidWordPopup.hpp"
#include "play/score/LevelIndexLabel.hpp"
#include "play/score/LevelProgressBar.hpp"
#include "play/score/LevelTargetPointsLabel.hpp"
#include "play/score/RowCurrentScore.hpp"
#include "play/score/ScoreFlipper.hpp"
#include "play/score/StageNameLabel.hpp"
#include "play/score/ToggleUIWIthLevel.hpp"
#include "player/Deployment.hpp"
#include "player/Player.hpp"
#include "player/SaveFailureNotice.hpp"
#include "player/account/CreateUserController.hpp"
#include "player/reports/ReportWordButton.hpp"
#include "player/reports/WordReportSender.hpp"
#include "player/vouchers/DeeplinkService.hpp"
#include "presentation/accessibility/TextSize.hpp"
#include "presentation/analytics/AnalyticsService.hpp"
#include "presentation/analytics/AnalyticsToggle.hpp"
#include "presentation/analytics/SocialSdkService.hpp"
#include "presentation/analytics/TrackEventOnTouch.hpp"
#include "presentation/debug/DebugJumpToScene.hpp"
#include "presentation/debug/DebugService.hpp"
#include "presentation/effects/ConfettiSpawn.hpp"
#include "presentation/effects/FadeInScript.hpp"
#include "presentation/effects/LogoAnimation.hpp"
#include "presentation/layout/FitGridLayout.hpp"
#include "presentation/layout/FontSizeGroup.hpp"
#include "presentation/layout/ScaleFontSize.hpp"
#include "presentation/layout/SecondScrollRect.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "presentation/localization/Translator.hpp"
#include "presentation/settings/ProgressTransferButtons.hpp"
#include "presentation/settings/CloseSettingsButton.hpp"
#include "presentation/settings/OpenTermsButton.hpp"
#include "presentation/settings/Settings.hpp"
#include "presentation/settings/SettingsToggle.hpp"
#include "presentation/themes/ColorContrast.hpp"
#include "presentation/themes/ColorSync.hpp"
#include "presentation/themes/ThemeManager.hpp"
#include "tournament/results/BannerVictoryController.hpp"
#include "tournament/results/ScoreItem.hpp"
#include "tournament/results/WinOverlay.hpp"
#include "tournament/screens/TournamentScreens.hpp"
#include "tutorial/TutorialComponents.hpp"

namespace quillrun {

// Besides filling the registry this changes program-wide state: the interstitial connection and
// the callback slots belong to no registry. Calling it for a second registry therefore assigns
// those slots again for the first one's components too.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // The advert layer answers navigation's requests for an interstitial.
    static engine::ScopedConnection interstitials;
    // The static keeps the connection after this function returns; a local one would end with the
    // call, and navigation's requests would go unanswered. The pending navigation is moved into
    // PresentAd and is not run here, so whether and when the player moves on is up to PresentAd.
    interstitials = Navigator::OnInterstitialRequested().Connect(
        [](std::function<void()> navigate) { IntersticialManager::PresentAd(std::move(navigate)); });
    // The template argument picks the C++ type and the string is the name it is registered under.
    // The compiler does not compare the two: renaming a class leaves its string as it was, and a
    // slip in a string still builds.
    registry.Register<Initialization>("Initialization");
    // Not a second entry for Initialization: this type comes from base/services, the one above
    // from app/startup. Take care to keep the two names apart.
    registry.Register<Initializer>("Initializer");
    registry.Register<Loader>("Loader");
    registry.Register<LoaderUI>("LoaderUI");
    registry.Register<StartGame>("StartGame");
    registry.Register<LocalizationManager>("LocalizationManager");
    registry.Register<GameConfiguration>("GameConfiguration");
    registry.Register<RemoteConfigService>("RemoteConfigService");
    registry.Register<Player>("Player");
    registry.Register<DeeplinkService>("DeeplinkService");
    registry.Register<Navigator>("Navigator");
    // Navigation, screens and texts.
    registry.Register<NavigateOnClick>("NavigateOnClick");
    registry.Register<RemoveStateOnClick>("RemoveStateOnClick");
    registry.Register<LetsGoButton>("LetsGoButton");
    registry.Register<BackToHomeButton>("BackToHomeButton");
    registry.Register<NewGameButton>("NewGameButton");
    registry.Register<NextLevelButton>("NextLevelButton");
    registry.Register<BackToLevelPreview>("BackToLevelPreview");
    registry.Register<GameOverCloseButton>("GameOverCloseButton");
    registry.Register<AgreeToTermsButton>("AgreeToTermsButton");
    registry.Register<OpenClose>("OpenClose");
    registry.Register<OpenCloseTop>("OpenCloseTop");
    registry.Register<OpenCloseBottom>("OpenCloseBottom");
    registry.Register<PopupController>("PopupController");
    registry.Register<AlertService>("AlertService");
    registry.Register<Translator>("Translator");
    // The names written out in this function are not the full set. Play, home, tutorial and
    // tournament helpers receive the same registry, so look in them as well before adding a name
    // or concluding that one is absent.
    RegisterPlayComponents(registry);
    // In-game score display, jokers and rescue.
    registry.Register<CharacterFlipper2>("CharacterFlipper2");
    registry.Register<ScoreFlipper>("ScoreFlipper");
    registry.Register<LevelProgressBar>("LevelProgressBar");
    registry.Register<RowCurrentScore>("RowCurrentScore");
    registry.Register<InvalidWordPopup>("InvalidWordPopup");
    registry.Register<ToggleUIWIthLevel>("ToggleUIWIthLevel");
    registry.Register<LevelIndexLabel>("LevelIndexLabel");
    registry.Register<LevelTargetPointsLabel>("LevelTargetPointsLabel");
    registry.Register<StageNameLabel>("StageNameLabel");
    registry.Register<MagnifierJokerBanner>("MagnifierJokerBanner");
    registry.Register<CloseMagnifierJokerOnClick>("CloseMagnifierJokerOnClick");
    registry.Register<KeepPlayingButton>("KeepPlayingButton");
    registry.Register<KeepPlayingForFreeButton>("KeepPlayingForFreeButton");
    registry.Register<TrashJokerCountLabel>("TrashJokerCountLabel");
    registry.Register<UndoJokerCountLabel>("UndoJokerCountLabel");
    registry.Register<ShowOnEnable>("ShowOnEnable");
    registry.Register<MagnifierJokerCountLabel>("MagnifierJokerCountLabel");
    registry.Register<FreeTrashJokersCountLabel>("FreeTrashJokersCountLabel");
    registry.Register<JokerPreview>("JokerPreview");
    registry.Register<JokerRow>("JokerRow");
    registry.Register<JokerPreviewItem>("JokerPreviewItem");
    // Debug tools.
    registry.Register<DebugService>("DebugService");
    registry.Register<DebugJumpToScene>("DebugJumpToScene");
    // Home, themes and effects.
    RegisterHomeComponents(registry);
    RegisterTutorialComponents(registry);
    registry.Register<ThemeManager>("ThemeManager");
    registry.Register<ColorTheme>("ColorTheme");
    registry.Register<ColorContrast>("ColorContrast");
    registry.Register<ColorSync>("ColorSync");
    registry.Register<ColorContrastSync>("ColorContrastSync");
    registry.Register<ConfettiSpawn>("ConfettiSpawn");
    registry.Register<ConfettiIndividual>("ConfettiIndividual");
    registry.Register<FadeInScript>("FadeInScript");
    registry.Register<Rotation>("Rotation");
    registry.Register<BackKey>("BackKey");
    registry.Register<CurrentScoreLabel>("CurrentScoreLabel");
    registry.Register<WinOverlay>("WinOverlay");
    registry.Register<ScoreItem>("ScoreItem");
    registry.Register<BannerVictoryController>("BannerVictoryController");
    registry.Register<Settings>("Settings");
    registry.Register<OpenTermsButton>("OpenTermsButton");
    registry.Register<CloseSettingsButton>("CloseSettingsButton");
    registry.Register<ProgressTransferButtons>("ProgressTransferButtons");
    // Every screen read the old progress: the game starts again on the imported one.
    ProgressTransferButtons::AfterImport() = [] {
        // With no current engine there is nothing to stop, so the callback does nothing. Otherwise
        // it only requests the quit; the restart is left to whoever receives exit code 75, which
        // differs from the 0, 1 and 2 that RunApplication returns by itself.
        if (engine::Engine::HasCurrent())
            engine::Engine::Current().RequestQuit(kRestartExitCode);
    };
    registry.Register<SettingsToggle>("SettingsToggle");
    registry.Register<FitGridLayout>("FitGridLayout");
    registry.Register<SecondScrollRect>("SecondScrollRect");
    registry.Register<LogoAnimation>("LogoAnimation");
    // The same type is registered again below as ScaleFontSizeTMP, so a change to the class
    // reaches components made under either name.
    registry.Register<ScaleFontSize>("ScaleFontSize");
    registry.Register<FontSizeGroup>("FontSizeGroup");
    // Our labels are rich-text labels too.
    registry.Register<ScaleFontSize>("ScaleFontSizeTMP");
    // Debug tools.
    RewardedAdManager::NoVideo() = [] { AlertService::WarnNoVideo(); };
    registry.Register<SaveFailureNotice>("SaveFailureNotice");
    // The notice supplies a translation key and one argument; wording and display are settled
    // here, which keeps both out of the code that detects the failed save.
    SaveFailureNotice::Present() = [](const std::string& key, const std::string& argument) {
        std::string text = LocalizationManager::GetString(key);
        // Only the first "{0}" is filled. With the text "Cannot write {0}" and the argument
        // "prefs.db", find gives 13 and the three characters there are replaced, giving "Cannot
        // write prefs.db". A translation without the placeholder is shown unchanged and the
        // argument is dropped; without the npos test, replace would throw std::out_of_range.
        if (auto at = text.find("{0}"); at != std::string::npos)
            text.replace(at, 3, argument);
        // There may be no popup controller at the moment of the call. The message is then dropped,
        // not kept for later.
        if (auto* popup = PopupController::Instance())
            popup->Show(text);
    };
    // Takes a key and no argument, so a "{0}" in such a text would be shown as it stands. As
    // above, the message is lost when no popup controller exists.
    DeeplinkService::Tell() = [](const std::string& key) {
        if (auto* popup = PopupController::Instance())
            popup->Show(LocalizationManager::GetString(key));
    };
    RegisterEconomyComponents(registry);
    // Tournaments: lobby, preview, account screen and results.
    RegisterTournamentComponents(registry);
    registry.Register<CreateUserController>("CreateUserController");
    // Disputed words: the failure screen's button and the send of those kept from earlier runs.
    registry.Register<ReportWordButton>("ReportWordButton");
    registry.Register<WordReportSender>("WordReportSender");
    // Reads the mode on each call. Storing the value here instead would fix it at whatever it was
    // during registration.
    BackToHomeButton::CurrentGameMode() = [] { return GameManager::CurrentGameMode; };
}

// Can be called by itself for a registry that needs just these types. It also fills the advert,
// analytics and store catalogue slots, so leaving it out loses those callbacks as well as the
// names.
void RegisterEconomyComponents(engine::ComponentRegistry& registry) {
    // Adverts, daily gift, videos, store and analytics.
    registry.Register<AdsManagerMediation>("AdsManagerMediation");
    // The type and the string are spelled with a c, while Navigator's OnInterstitialRequested has
    // a t. A search for one spelling misses the other.
    registry.Register<IntersticialManager>("IntersticialManager");
    registry.Register<RewardedAdManager>("RewardedAdManager");
    registry.Register<BannerManager>("BannerManager");
    registry.Register<AdSizer>("AdSizer");
    registry.Register<BannerArea>("BannerArea");
    // The registered name leaves out the platform namespace; PurchaseConfirmDialog below does the
    // same.
    registry.Register<platform::HouseAdPanel>("HouseAdPanel");
    registry.Register<DailyRewardScheduler>("DailyRewardScheduler");
    registry.Register<DailyReward>("DailyReward");
    registry.Register<DailyVideo>("DailyVideo");
    registry.Register<RewardVideoOnClick>("RewardVideoOnClick");
    registry.Register<StepRewardVideoOnClick>("StepRewardVideoOnClick");
    registry.Register<SetLabelToCoinReward>("SetLabelToCoinReward");
    registry.Register<SetLabelToStepCoinReward>("SetLabelToStepCoinReward");
    registry.Register<IAPManager>("IAPManager");
    registry.Register<StoreCoinPackItem>("StoreCoinPackItem");
    registry.Register<StoreLoader>("StoreLoader");
    registry.Register<CloseStoreOnClick>("CloseStoreOnClick");
    registry.Register<NoAdsButtonToggle>("NoAdsButtonToggle");
    registry.Register<NoAdsItemPricer>("NoAdsItemPricer");
    registry.Register<NoAdsHomeButton>("NoAdsHomeButton");
    registry.Register<GameStoreLink>("GameStoreLink");
    registry.Register<platform::PurchaseConfirmDialog>("PurchaseConfirmDialog");
    registry.Register<AnalyticsService>("AnalyticsService");
    registry.Register<SocialSdkService>("SocialSdkService");
    registry.Register<TrackEventOnTouch>("TrackEventOnTouch");
    registry.Register<AnalyticsToggle>("AnalyticsToggle");
    registry.Register<TextSizeButton>("TextSizeButton");
    // Adverts wait while a game is played: from the deal until the win or the game over.
    IntersticialManager::MidPlay() = [] {
        // States can be present together, so play and its end are asked about separately. IN_GAME
        // or OOPS alone gives true; IN_GAME with WIN gives playing and ended both true, hence
        // false; none of the four gives false. Testing for play alone would go on holding adverts
        // back on the result screens.
        bool playing = Navigator::HasState({GameState::IN_GAME}) || Navigator::HasState({GameState::OOPS});
        bool ended = Navigator::HasState({GameState::WIN}) || Navigator::HasState({GameState::GAME_OVER});
        return playing && !ended;
    };
    AnalyticsService::LevelIndex() = []() -> std::optional<int> {
        // The null test guards the dereference below. The mode is tested as well because a Level
        // may be set outside NORMAL mode, and its index must not be reported for another kind of
        // game.
        if (GameManager::CurrentGameMode != GameMode::NORMAL || !GameManager::Level)
            return std::nullopt;
        // An index of 0 comes back as an optional holding 0, which is different from the empty one
        // that means no level. Callers should test has_value and not the number.
        return GameManager::Level->LevelIndex();
    };
    // The store catalogue of the static host; the shipped copy serves when it cannot be had.
    IAPManager::DownloadCatalogue() = []() -> engine::Task<std::optional<std::string>> {
        // Current() is reached only once a client is known to exist. Keep this coroutine lambda
        // free of captures: they would live in the lambda object and not in the coroutine frame,
        // and would dangle if the slot were assigned anew during the download.
        if (!engine::Http::HasCurrent())
            co_return std::nullopt;
        // The address is built when the download starts, so it follows the deployment settings in
        // force then and not those at registration.
        auto response =
            co_await engine::Http::Current().Get(Deployment::StaticUrl("/quillrun/android_store.json"));
        if (!response.Answered())
            co_return std::nullopt;
        // The body is passed on as received, with no parsing or check here; an empty body is still
        // a value, unlike the nullopt of a failed request. The move is written out because a
        // member of a local is not moved implicitly and the text would be copied.
        co_return std::move(response.body);
    };
    // The result of OnNavigation goes back to the caller and is not kept here, unlike the
    // interstitial connection, which a static holds. Listening starts when this slot is called,
    // not when it is filled.
    AnalyticsService::ListenToNavigation() = [] {
        return Navigator::OnNavigation(AnalyticsService::OnNavigation);
    };
}

}  // namespace quillrun
