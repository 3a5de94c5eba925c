/*
 * Exercises the button that lets a player report a refused word, from the opening of the failure
 * screen to the report in the store. The popup's static state supplies the word, activating the
 * screen readies the button, and a press keeps a report. With the backend unreachable, reports
 * stay pending and can be inspected.
 */
#include <gtest/gtest.h>

#include "dictionary/Words.hpp"
#include "engine/ui/Button.hpp"
#include "play/score/InvalidWordPopup.hpp"
#include "player/reports/ReportWordButton.hpp"
#include "tests/player/BackendFixture.hpp"

namespace {

using quillrun::InvalidWordPopup;
using quillrun::ReportWordButton;
using quillrun::WordReport;
using quillrun::Words;

// The failure screen's button on a game that cannot reach the backend: what it keeps.
class ReportWordButtonTest : public testsupport::BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        quillrun::Deployment::Set(SettingsFor("127.0.0.1:" + std::to_string(testsupport::RefusedPort())));
        ASSERT_TRUE(Words::Init("en-GB"));
        quillrun::PlayerData::SetUuid("uuid-ann");
        MakePlayer();
        screen_ = &engine::GameObject::Create("ReportWord");
        // The screen starts inactive, so its first activation comes from Fail, when the popup
        // already holds a word.
        screen_->SetActive(false);
        button_ = &screen_->AddComponent<engine::Button>();
        report_ = &screen_->AddComponent<ReportWordButton>();
    }
    void TearDown() override {
        InvalidWordPopup::Reset();
        Words::Reset();
        BackendFixture::TearDown();
    }
    // The game fails a card: the screen opens on the refused word.
    void Fail(const std::string& word) {
        // The word has to be set before the screen is activated. Switching off and on makes each
        // call a new opening, even if the screen is still showing the previous failure.
        InvalidWordPopup::Init(word, 2);
        screen_->SetActive(false);
        screen_->SetActive(true);
        host.RunFrames(2);
    }
    void Press() {
        button_->Press();
        host.RunFrames(2);
    }

    // The fixture does not own these and does not delete them; the object and its components
    // belong to the engine.
    engine::GameObject* screen_ = nullptr;
    engine::Button* button_ = nullptr;
    ReportWordButton* report_ = nullptr;
};

TEST_F(ReportWordButtonTest, KeepsOneReportOfTheRefusedWordPerFailure) {
    Fail("CATQ");
    EXPECT_TRUE(button_->interactable);
    Press();
    auto pending = WordReport::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].culture, "en-GB");
    EXPECT_EQ(pending[0].word, "CATQ");
    // The row letters are the refused word without the card that broke it, so CATQ gives CAT.
    EXPECT_EQ(pending[0].row_letters, "CAT");
    EXPECT_EQ(pending[0].dictionary_version, Words::Version());
    EXPECT_FALSE(pending[0].dictionary_version.empty());
    EXPECT_EQ(pending[0].user_uuid, "uuid-ann");
    EXPECT_TRUE(report_->Reported());
    EXPECT_FALSE(button_->interactable);

    // A second press on the same failure keeps nothing more.
    Press();
    EXPECT_EQ(WordReport::Pending().size(), 1u);

    // The next failure may be reported again, on its own word.
    Fail("DOGX");
    // The reported state belongs to one failure, not to the button's lifetime, so opening the
    // screen again clears it.
    EXPECT_FALSE(report_->Reported());
    EXPECT_TRUE(button_->interactable);
    Press();
    pending = WordReport::Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[1].word, "DOGX");
}

TEST_F(ReportWordButtonTest, AScreenWithoutAFailedWordOffersNothing) {
    Fail("");
    EXPECT_FALSE(button_->interactable);
    // Pressing anyway shows that the disabled state really stops the report and is not just for
    // show.
    Press();
    EXPECT_FALSE(WordReport::HasPending());
}

}  // namespace
