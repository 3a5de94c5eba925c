#include "engine/ui/UiSystem.hpp"

#include "engine/core/Assert.hpp"
#include "engine/host/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/ContentSizeFitter.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/Mask.hpp"

namespace engine {
namespace {

// Anchors, fitters, then the object's groups; its children are laid out after it.
void LayOutSelf(GameObject& object) {
    Transform& t = object.transform();
    t.FollowParent();
    bool groups = false;
    for (const auto& component : object.Components()) {
        if (!component->Enabled())
            continue;
        if (auto* canvas = GameObject::As<Canvas>(component.get()))
            canvas->Fit();
        if (auto* fitter = GameObject::As<ContentSizeFitter>(component.get()))
            fitter->Apply();
        groups = groups || GameObject::As<LayoutGroup>(component.get()) != nullptr;
    }
    // Groups arrange after every fitter of their object has run.
    for (size_t i = 0; groups && i < object.Components().size(); ++i) {
        Component* component = object.Components()[i].get();
        if (!component->Enabled())
            continue;
        if (auto* group = GameObject::As<LayoutGroup>(component))
            group->Arrange();
    }
}

void LayOut(GameObject& object) {
    if (!object.ActiveSelf() || object.IsDestroyPending())
        return;
    LayOutSelf(object);
    for (size_t i = 0; i < object.ChildCount(); ++i)
        LayOut(object.Child(i));
}

struct Walk {
    std::vector<UiElement>& out;
    // Lays each object out just before recording it. Layout writes only an object and its
    // children, so an object's placement is final once its own layout ran: one pass records
    // what a whole layout pass followed by a walk would, reading the tree once instead of twice.
    bool layOut = false;

    void Visit(GameObject& object, const Affine2& parentWorld, float alpha, std::optional<Rect> clip,
               bool blocks) const {
        if (layOut) {
            if (!object.ActiveSelf() || object.IsDestroyPending())
                return;
            LayOutSelf(object);
            if (!object.ActiveInHierarchy()) {
                for (size_t i = 0; i < object.ChildCount(); ++i)
                    LayOut(object.Child(i));
                return;
            }
        }
        if (!object.ActiveInHierarchy() || object.IsDestroyPending())
            return;
        const Transform& t = object.transform();
        Affine2 world = parentWorld * t.LocalMatrix();
        Rect rect = t.LocalRect();
        bool masks = false;
        for (const auto& component : object.Components()) {
            if (!component->Enabled())
                continue;
            if (auto* group = GameObject::As<CanvasGroup>(component.get())) {
                alpha *= group->alpha;
                blocks = blocks && group->blocksRaycasts;
            } else if (GameObject::As<Mask>(component.get())) {
                masks = true;
            }
        }
        for (const auto& component : object.Components()) {
            auto* graphic = GameObject::As<Graphic>(component.get());
            if (graphic == nullptr || !graphic->Enabled())
                continue;
            out.push_back({Ref<GameObject>(object), Ref<Graphic>(graphic), world, rect, alpha, clip,
                           blocks && graphic->raycastTarget});
        }
        if (masks) {
            Vec2 corners[4] = {world.Apply({rect.x, rect.y}), world.Apply({rect.XMax(), rect.y}),
                               world.Apply({rect.XMax(), rect.YMax()}), world.Apply({rect.x, rect.YMax()})};
            Vec2 lo = corners[0];
            Vec2 hi = corners[0];
            for (const Vec2& c : corners) {
                lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
                hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
            }
            Rect box = Rect::FromMinMax(lo, hi);
            clip = clip ? clip->Intersect(box) : box;
        }
        for (size_t i = 0; i < object.ChildCount(); ++i)
            Visit(object.Child(i), world, alpha, clip, blocks);
    }
};

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    beforeUpdate_ = engine.BeforeUpdate.Connect([this] { events_.Process(*this); });
    afterUpdate_ = engine.AfterUpdate.Connect([this] {
        LayOutAndCollect();
        // An overlap's handler may move anything: what it changed is recorded as before,
        // without laying out again.
        if (triggers_.Check(engine_.GetWorld()))
            Collect();
        laidOutVersion_ = engine_.GetWorld().TreeVersion();
        laidOutFrame_ = engine_.GetClock().FrameCount();
        // Keys no component took go to the keyboard focus; then typing belongs to nobody.
        // A key may press a button, which can move anything: the draw list lays out again.
        const bool keys = !Input::Keys().empty();
        focus_.Process(*this);
        if (keys)
            laidOutFrame_ = ~std::uint64_t{0};
        Input::TakeText();
        Input::TakeKeys();
    });
}

UiSystem::~UiSystem() = default;

void UiSystem::LayOutAndCollect() {
    elements_.clear();
    Walk walk{elements_, true};
    for (const auto& root : engine_.GetWorld().Roots()) {
        if (root->Tag() == "Canvas" && root->GetComponent<Canvas>() == nullptr)
            Canvas::FitRoot(root->transform());
        walk.Visit(*root, Affine2::Identity(), 1.0f, std::nullopt, true);
    }
}

// Fills the caller's vector from the current transforms and does not lay out first; elements_
// stays untouched.
void UiSystem::CollectInto(std::vector<UiElement>& out) const {
    out.clear();
    Walk walk{out};
    for (const auto& root : engine_.GetWorld().Roots())
        walk.Visit(*root, Affine2::Identity(), 1.0f, std::nullopt, true);
}

void UiSystem::Collect() {
    CollectInto(elements_);
}

void UiSystem::BuildDrawList(DrawList& list, bool afterFrame) {
    const bool fresh = afterFrame && laidOutFrame_ == engine_.GetClock().FrameCount() &&
                       laidOutVersion_ == engine_.GetWorld().TreeVersion();
    if (!fresh)
        LayOutAndCollect();
    // Each graphic keeps its triangles; the list is put together again only when one of
    // them, the order or a clip changed, so a still screen costs the walk and nothing more.
    const float pixelSize = list.PixelSize();
    frameDrawn_.clear();
    frameGeometry_.clear();
    // Compared with the last list as it is made, while each element is at hand.
    bool same = true;
    for (const auto& element : elements_) {
        Graphic* graphic = element.graphic.Get();
        if (graphic == nullptr || element.alpha <= 0.0f)
            continue;
        if (element.clip && (element.clip->w <= 0 || element.clip->h <= 0))
            continue;
        const DrawList& geometry = graphic->Geometry(element.world, element.rect, element.alpha, pixelSize);
        const auto& shape = graphic->GeometryShape();
        if (shape.indices == 0)
            continue;
        frameDrawn_.push_back({graphic->SlotIndex(), graphic->SlotGeneration(), graphic->GeometryVersion(),
                               element.clip, shape.vertices, shape.indices, shape.runs, shape.made});
        frameGeometry_.push_back(&geometry);
        const size_t at = frameDrawn_.size() - 1;
        same = same && at < drawn_.size() && frameDrawn_[at] == drawn_[at];
    }
    size_t kept = 0;
    if (&list == lastList_ && list.Stamp() == lastStamp_) {
        if (same && frameDrawn_.size() == drawn_.size())
            return;
        // Elements whose triangles kept their shape are written over in place; the list is
        // put together again only from the first element that changed shape (or order).
        const size_t common = std::min(frameDrawn_.size(), drawn_.size());
        bool clipsMoved = false;
        while (kept < common) {
            const Drawn& now = frameDrawn_[kept];
            const Drawn& before = drawn_[kept];
            if (!(now == before)) {
                if (!now.SameShape(before))
                    break;
                const DrawList::Mark start = kept == 0 ? DrawList::Mark{} : marks_[kept - 1];
                // The same triangles only moved: their numbering is known to match.
                if (now.version != before.version &&
                    !list.Overwrite(start, *frameGeometry_[kept], now.made == before.made))
                    break;
                clipsMoved = clipsMoved || now.clip != before.clip;
            }
            ++kept;
        }
        // A moving mask moves only the clips of what it holds: the triangles stay, the
        // commands of the kept front are cut again.
        if (clipsMoved) {
            DrawList::Mark at;
            for (size_t i = 0; i < kept; ++i) {
                list.SetClip(frameDrawn_[i].clip);
                at = marks_[i] = list.Recut(at, *frameGeometry_[i]);
            }
            list.SetClip(std::nullopt);
        }
        if (kept == frameDrawn_.size() && kept == drawn_.size()) {
            std::swap(drawn_, frameDrawn_);
            lastStamp_ = list.Stamp();
            return;
        }
    }
    if (kept == 0) {
        list.Clear();
        marks_.clear();
    } else {
        list.Truncate(marks_[kept - 1]);
        marks_.resize(kept);
    }
    for (size_t i = kept; i < frameGeometry_.size(); ++i) {
        list.SetClip(frameDrawn_[i].clip);
        list.Append(*frameGeometry_[i]);
        marks_.push_back(list.GetMark());
    }
    list.SetClip(std::nullopt);
    std::swap(drawn_, frameDrawn_);
    lastList_ = &list;
    lastStamp_ = list.Stamp();
}

GameObject* UiSystem::Raycast(Vec2 point) const {
    // Goes backwards because later elements are drawn on top, so the first hit is the topmost one.
    // Alpha plays no part: a fully faded element is not drawn but can still be hit.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if (!it->raycast)
            continue;
        if (it->clip && !it->clip->Contains(point))
            continue;
        Graphic* graphic = it->graphic.Get();
        GameObject* object = it->object.Get();
        // Objects may have been destroyed or switched off since the elements were collected.
        if (graphic == nullptr || object == nullptr || !object->ActiveInHierarchy())
            continue;
        // The inverse takes the point into the element's own space, where its rect is given.
        if (graphic->HitTest(it->world.Inverse().Apply(point), it->rect))
            return object;
    }
    return nullptr;
}

// The first active root with a Canvas decides; with none, the background is opaque black.
Color UiSystem::BackgroundColor() const {
    for (const auto& root : engine_.GetWorld().Roots()) {
        if (!root->ActiveInHierarchy())
            continue;
        if (auto* canvas = root->GetComponent<Canvas>())
            return canvas->backgroundColor;
    }
    return {0, 0, 0, 1};
}

}  // namespace engine
