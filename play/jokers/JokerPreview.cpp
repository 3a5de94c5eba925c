/*
 * Reduces the level's modifier counts to two flags, boosters and dangers, each time it is enabled,
 * and switches three optional scene objects by them.
 */
#include "play/jokers/JokerPreview.hpp"

#include "catalogue/GameLevel.hpp"
#include "catalogue/LevelModifiers.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "play/GameManager.hpp"

namespace quillrun {

void JokerPreview::Fields(engine::FieldVisitor& v) {
    v.Field("DangerOnlyLayout", DangerOnlyLayout)
        .Field("WithDangerLayout", WithDangerLayout)
        .Field("Caption", Caption);
}

bool JokerPreview::HasBoosters(const LevelModifiers& m) {
    return m.Double > 0 || m.MoreCards > 0 || m.Mystery > 0 || m.Triple > 0;
}

bool JokerPreview::HasDangers(const LevelModifiers& m) {
    return m.Bomb > 0 || m.Trash > 0;
}

void JokerPreview::OnEnable() {
    // Used when no level is set. It must live as long as m, which may refer to it.
    LevelModifiers none;
    const LevelModifiers& m = GameManager::Level ? GameManager::Level->LevelDescriptor().Modifiers : none;
    bool boosters = HasBoosters(m);
    bool dangers = HasDangers(m);
    // Bomb 1 alone shows this layout, Bomb 1 with Double 2 shows the other one, and Double 2 alone
    // leaves just the caption.
    if (auto* layout = DangerOnlyLayout.Get())
        layout->SetActive(dangers && !boosters);
    if (auto* layout = WithDangerLayout.Get())
        layout->SetActive(dangers && boosters);
    if (auto* caption = Caption.Get())
        caption->SetActive(dangers || boosters);
}

}  // namespace quillrun
