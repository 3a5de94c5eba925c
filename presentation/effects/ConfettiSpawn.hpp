#pragma once

#include <random>
#include <vector>

#include "base/services/AInGameSingleton.hpp"
#include "engine/core/Duration.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

// Showers confetti pieces over the screen when a level or stage unlocks.
// Scene fields: ConfettiTemplate (one piece), ConfettiColors.
class ConfettiSpawn : public AInGameSingleton<ConfettiSpawn> {
public:
    static constexpr int kShowerPieces = 100;
    static constexpr float kShowerSeconds = 0.7f;

    engine::TemplateRef ConfettiTemplate;
    std::vector<engine::Color> ConfettiColors;
    // Game-clock time of the last shower; far in the past at start.
    static engine::TimePoint LastShower;

    // 100 pieces, each after its own delay within 0.7 s.
    static void ConfettiShower();
    // Less than a second since the last shower.
    static bool IsShowering();
    void SpawnConfetti();
    // Index into n colours: never the last one, 0 when there is only one.
    static size_t ColorIndex(size_t n, std::mt19937& random);
    // Decorative draws come from a generator of their own, so the deck's stays repeatable.
    static std::mt19937& Random();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "ConfettiSpawn"; }
};

// One piece: flies along its own up direction, slowing by its drag, turning, fading out.
class ConfettiIndividual : public engine::Component {
public:
    float Velocity = 0;
    float Drag = 2.1f;
    float AngularVelocity = 0;

    std::string TypeName() const override { return "ConfettiIndividual"; }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace quillrun
