/*
 * Steps a Vibrate component frame by frame and checks where the object's rotation ends up, with
 * and without repeated swings. Both tests create the object inactive, set the fields and only then
 * activate it, so the component starts with the test's values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/host/HeadlessHost.hpp"
#include "engine/object/GameObject.hpp"
#include "presentation/sound/Vibrate.hpp"

namespace quillrun {
namespace {

TEST(VibrateTest, SwingsBackAndForthThenComesToRest) {
    engine::HeadlessHost host;
    auto& object = engine::GameObject::Create("Rocked", nullptr, false);
    auto& vibrate = object.AddComponent<Vibrate>();
    vibrate.HowManyVibration = 2;
    vibrate.Angle = 10;
    vibrate.TimeForOneVibration = 0.1f;
    object.SetActive(true);
    std::vector<float> rests;  // the rotation at the end of each swing
    int swings = 0;
    for (int frame = 0; frame < 60; ++frame) {
        host.Step();
        // The count changes when a swing ends, so the rotation is sampled just at those frames.
        if (vibrate._count != swings) {
            swings = vibrate._count;
            rests.push_back(object.transform().localRotation);
        }
    }
    // Two vibrations of 10 degrees give three stops: 10, -10, and back to 0.
    EXPECT_EQ(rests, (std::vector<float>{10, -10, 0}));
    EXPECT_EQ(object.transform().localRotation, 0);
}

TEST(VibrateTest, WithoutSwingsItTurnsOnceAndStays) {
    engine::HeadlessHost host;
    auto& object = engine::GameObject::Create("Rocked", nullptr, false);
    auto& vibrate = object.AddComponent<Vibrate>();
    vibrate.HowManyVibration = 0;
    vibrate.Angle = 15;
    object.SetActive(true);
    for (int frame = 0; frame < 60; ++frame)
        host.Step();
    // With a count of zero there is no swing back, so the object keeps the full angle.
    EXPECT_EQ(object.transform().localRotation, 15);
}

}  // namespace
}  // namespace quillrun
