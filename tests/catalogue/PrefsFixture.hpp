#pragma once

#include <gtest/gtest.h>

#include "engine/prefs/PrefsStore.hpp"
#include "tests/support/TestSupport.hpp"

namespace testsupport {

// Each test gets a store file of its own, so no test sees another's keys.
class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine::PrefsStore::Open(dir_.File("prefs.db"))); }
    void TearDown() override { engine::PrefsStore::Close(); }

    TempDir dir_;
};

}  // namespace testsupport
