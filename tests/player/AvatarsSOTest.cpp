/*
 * Checks how avatar pictures get their ids and how the catalogue looks them up. The parameterised
 * cases fix the rule that turns a picture name into a number, and the later tests rely on it when
 * they look up by id in lists built in memory. The last two tests load real files: the shipped
 * catalogue, then a missing one and several malformed ones written to a temporary folder.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "player/AvatarsSO.hpp"
#include "tests/support/TestSupport.hpp"

namespace {

using quillrun::AvatarPicture;
using quillrun::AvatarsSO;

struct IdCase {
    const char* name;
    int id;

    // Prints the quoted name when a case fails; the quotes keep the empty name visible.
    friend void PrintTo(const IdCase& c, std::ostream* os) { *os << "\"" << c.name << "\""; }
};

class AvatarId : public ::testing::TestWithParam<IdCase> {};

TEST_P(AvatarId, IsTheNumberAfterTheFirstDash) {
    EXPECT_EQ(AvatarsSO::IDAvatar(AvatarPicture{GetParam().name, ""}), GetParam().id);
}

// Everything after the first dash must be one int, so "avatar--3" gives -3, while "avatar-1-2" and
// "avatar-12.svg" have text left over and give -1. A missing number, or one too large for an int
// such as 99999999999, gives -1 as well.
INSTANTIATE_TEST_SUITE_P(Cases, AvatarId,
                         ::testing::Values(IdCase{"avatar-12", 12}, IdCase{"avatar-1", 1}, IdCase{"a-007", 7},
                                           IdCase{"avatar--3", -3}, IdCase{"avatar", -1},
                                           IdCase{"avatar-", -1}, IdCase{"avatar-x", -1},
                                           IdCase{"avatar-1-2", -1}, IdCase{"avatar-12.svg", -1},
                                           IdCase{"avatar-99999999999", -1}, IdCase{"", -1}));

TEST(AvatarsSO, LooksUpByIdAndRebuildsWhenPicturesChange) {
    AvatarsSO avatars({{"avatar-3", "a3"}, {"avatar-5", "a5"}, {"broken", "b"}});
    ASSERT_NE(avatars.Avatar(5), nullptr);
    EXPECT_EQ(avatars.Avatar(5)->Path, "a5");
    EXPECT_EQ(avatars.Avatar(9), nullptr);
    EXPECT_EQ(avatars.Avatar(-1)->Name, "broken") << "a name without an id counts as -1";

    // The look-ups above have already run, so finding id 9 now shows that an added picture reaches
    // an index that was in use.
    avatars.AddAvatar({"avatar-9", "a9"});
    ASSERT_NE(avatars.Avatar(9), nullptr);
    EXPECT_EQ(avatars.Avatar(9)->Path, "a9");
}

TEST(AvatarsSO, FirstPictureWinsForARepeatedId) {
    AvatarsSO avatars({{"avatar-2", "first"}, {"other-2", "second"}});
    EXPECT_EQ(avatars.Avatar(2)->Path, "first");
}

TEST(AvatarsSO, ShippedCatalogueHasTwelveDistinctDrawnAvatars) {
    auto avatars = AvatarsSO::Load();
    ASSERT_TRUE(avatars.Ok()) << avatars.Error();
    const auto& pictures = avatars.Value().Avatars();
    EXPECT_GE(pictures.size(), 12u);
    // insert().second is false for an id already seen, which is how a duplicate shows up.
    std::set<int> ids;
    for (const auto& picture : pictures) {
        int id = AvatarsSO::IDAvatar(picture);
        EXPECT_GT(id, 0) << picture.Name;
        EXPECT_TRUE(ids.insert(id).second) << "repeated id " << id;
        EXPECT_EQ(picture.Name, "avatar-" + std::to_string(id));
        auto file = engine::Resources::Find(picture.Path);
        ASSERT_TRUE(file.has_value()) << picture.Path;
        auto svg = engine::Resources::LoadText(picture.Path);
        ASSERT_TRUE(svg.has_value());
        // What the image loader's SVG rasteriser ignores must not carry the drawing.
        for (const char* unsupported : {"<filter", "<clipPath", "<mask", "<text", "<image"}) {
            EXPECT_EQ(svg->find(unsupported), std::string::npos) << picture.Name << " uses " << unsupported;
        }
        // Compares addresses, not contents: the look-up must hand out the very element of the list
        // that Avatars() refers to.
        EXPECT_EQ(avatars.Value().Avatar(id), &picture);
    }
}

TEST(AvatarsSO, MissingOrBadCatalogueIsReported) {
    auto missing = AvatarsSO::Load("avatars/none");
    EXPECT_FALSE(missing.Ok());
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error, "Player: avatar catalogue"));

    testsupport::TempDir dir;
    // The resource roots are global, so they are pointed at the temporary folder for the bad files
    // and reset at the end for later tests.
    engine::Resources::SetRoots({dir.Path().string()});
    for (const char* text :
         {"", "not json", R"({"Avatars":"avatar-1"})", R"({"Avatars":[1,2]})", R"({"Avatars":[)"}) {
        testsupport::WriteFile(dir.Path() / "avatars" / "bad.json", text);
        EXPECT_FALSE(AvatarsSO::Load("avatars/bad").Ok()) << text;
    }
    engine::Resources::Reset();
}

}  // namespace
