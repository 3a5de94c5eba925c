#include <gtest/gtest.h>

#include "engine/prefs/PrefsStore.hpp"
#include "player/PersistingInt.hpp"
#include "tests/catalogue/PrefsFixture.hpp"

namespace {

using engine::PrefsStore;
using quillrun::PersistingInt;

using PersistingIntTest = testsupport::PrefsFixture;

TEST_F(PersistingIntTest, DefaultAppliesOnlyWhileTheKeyIsAbsent) {
    PersistingInt read("READ", 5);
    EXPECT_EQ(read.Value(), 5);
    EXPECT_FALSE(PrefsStore::HasKey("READ")) << "reading never stores";
    // The read cached the default, so setting it again is a repeat and writes nothing.
    read.SetValue(5);
    EXPECT_FALSE(PrefsStore::HasKey("READ"));

    PersistingInt value("COUNT", 5);
    value.SetValue(5);
    EXPECT_TRUE(PrefsStore::HasKey("COUNT")) << "a first set stores even the default";
    EXPECT_EQ(PrefsStore::GetInt("COUNT", -1), 5);

    PrefsStore::SetInt("OTHER", 0);
    EXPECT_EQ(PersistingInt("OTHER", 5).Value(), 0) << "a stored 0 is not the default";
}

TEST_F(PersistingIntTest, RepeatedValueIsWrittenOnce) {
    PersistingInt value("COUNT", 0);
    value.SetValue(250);
    // Change the key behind its back: a second write of 250 would overwrite this.
    PrefsStore::SetInt("COUNT", 999);
    value.SetValue(250);
    EXPECT_EQ(PrefsStore::GetInt("COUNT"), 999);
    EXPECT_EQ(value.Value(), 250) << "the cache is per run";
    value.SetValue(251);
    EXPECT_EQ(PrefsStore::GetInt("COUNT"), 251);
}

TEST_F(PersistingIntTest, FirstReadIsCached) {
    PrefsStore::SetInt("COUNT", 3);
    PersistingInt value("COUNT", 0);
    EXPECT_EQ(value.Value(), 3);
    PrefsStore::SetInt("COUNT", 4);
    EXPECT_EQ(value.Value(), 3);
    // Setting the cached value writes nothing, whatever the store holds now.
    value.SetValue(3);
    EXPECT_EQ(PrefsStore::GetInt("COUNT"), 4);
}

}  // namespace
