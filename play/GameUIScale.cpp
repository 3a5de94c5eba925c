/*
 * Works out one uniform scale at which a row of the selected level's letters fits across the
 * canvas; both widths it divides with fall back to a constant when the scene gives none, so
 * GetLetterScale passes on no zero width.
 */
#include "play/GameUIScale.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "play/GameManager.hpp"

namespace quillrun {

void GameUIScale::Fields(engine::FieldVisitor& v) {
    AInGameSingleton::Fields(v);
    v.Field("SlotTemplate", SlotTemplate);
}

float GameUIScale::SlotTemplateWidth() {
    auto* instance = Instance();
    return instance && instance->SlotTemplate > 0 ? instance->SlotTemplate : 100.0f;
}

engine::Transform* GameUIScale::GetCanvasTransform() {
    // Looked up once and kept while it lives: rows and slots ask every frame.
    static engine::Ref<engine::GameObject> cached;
    if (!cached)
        cached = engine::GameObject::FindWithTag("Canvas");
    auto* canvas = cached.Get();
    return canvas ? &canvas->transform() : nullptr;
}

float GameUIScale::CanvasWidth() {
    auto* canvas = GetCanvasTransform();
    return canvas && canvas->size.x > 0 ? canvas->size.x : kReferenceCanvasWidth;
}

float GameUIScale::LetterScaleFor(int letterCount, int lineCount, float canvasWidth, float slotWidth) {
    float L = static_cast<float>(letterCount);
    // Takes 20 units off the canvas and 3 per letter, then shares the rest: 7 letters on 1080 with
    // a slot of 100 give 1039 / 7 / 100 = 1.48. A letterCount of 0 would divide by zero, so
    // GetLetterScale returns early for it.
    float s = ((canvasWidth - 20) - 3 * L) / L / slotWidth;
    // Short words would give huge cards: 5 letters come to 2.09, cut to 1.5 on three lines and to
    // 1.25 on four.
    if (lineCount < 4 && s > 1.5f)
        return 1.5f;
    if (lineCount <= 4 && s > 1.25f)
        return 1.25f;
    return s;
}

engine::Vec2 GameUIScale::GetLetterScale() {
    auto* level = GameManager::Level;
    if (!level || level->LetterCount() <= 0)
        return DEFAULT_SCALE;
    float s = LetterScaleFor(level->LetterCount(), level->LineCount(), CanvasWidth(), SlotTemplateWidth());
    return {s, s};
}

}  // namespace quillrun
