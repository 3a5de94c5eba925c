/*
 * Checks that a Translator writes the text found at its Path into the text components on the same
 * object, follows a change of language, and logs an error when it has no such component. The
 * fixture writes two small translation files into a temporary directory, points the resource roots
 * at it and overrides the language, so the expected words come from the fixture alone. The tests
 * step the headless host before they read a label, because the component does its first
 * translation during a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Label.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "presentation/localization/Translator.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun {
namespace {

class TranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteFile(
            dir.Path() / "Translations" / "fr.json",
            R"({"eula": {"agree": "J'accepte"}, "deck": {"one": "carte", "many": "cartes"}})");
        testsupport::WriteFile(dir.Path() / "Translations" / "de.json",
                               R"({"eula": {"agree": "Ich stimme zu"}})");
        engine::Resources::SetRoots({dir.Path().string()});
        // The override is a full tag while the files are named fr.json and de.json, so the tests
        // also rely on the lookup getting from fr-FR to fr.
        LocalizationManager::SetLanguageOverride("fr-FR");
    }
    void TearDown() override {
        // The override and the roots are static and outlive the fixture, so both are put back
        // here, before the members and the temporary directory are destroyed.
        LocalizationManager::SetLanguageOverride("");
        engine::Resources::Reset();
    }
    testsupport::TempDir dir;
    engine::HeadlessHost host;
};

TEST_F(TranslatorTest, WritesBothLabelsUpperCasedAndFollowsTheLanguage) {
    auto& object = engine::GameObject::Create("Agree");
    auto& rich = object.AddComponent<engine::Label>();
    auto& plain = object.AddComponent<engine::InputField>();
    auto& translator = object.AddComponent<Translator>();
    translator.Path = "eula.agree";
    translator.IsUppercase = true;
    host.Step();
    EXPECT_EQ(rich.Text(), "J'ACCEPTE");
    EXPECT_EQ(plain.Text(), "J'ACCEPTE");
    // Nothing calls Translate() here: the next step alone has to notice the new language and
    // rewrite the text.
    LocalizationManager::SetLanguageOverride("de-DE");
    host.Step();
    EXPECT_EQ(rich.Text(), "ICH STIMME ZU");
    EXPECT_EQ(translator.IsoLanguageName, "de-DE");
}

TEST_F(TranslatorTest, ANewPathShowsOnlyWhenAskedTo) {
    auto& object = engine::GameObject::Create("Deck");
    auto& label = object.AddComponent<engine::Label>();
    auto& translator = object.AddComponent<Translator>();
    translator.Path = "deck.one";
    host.Step();
    // A changed Path is not picked up by the frames that follow, so the label keeps "carte".
    // Translate() then reads the new path at once, with no step in between.
    translator.Path = "deck.many";
    host.RunFrames(2);
    EXPECT_EQ(label.Text(), "carte");
    translator.Translate();
    EXPECT_EQ(label.Text(), "cartes");
}

TEST_F(TranslatorTest, WithoutALabelItSaysSoAndShowsNothing) {
    auto& object = engine::GameObject::Create("Lonely");
    object.AddComponent<Translator>().Path = "eula.agree";
    host.Step();
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error,
                                      "Translator component requires a sibling text component"));
}

}  // namespace
}  // namespace quillrun
