/*
 * Converts between the stored placement (localPosition, size, pivot, anchors) and the views
 * derived from it: anchored position, size delta, corner offsets and world space. The derived
 * values are not stored; they are worked out on request from the parent's current rectangle or by
 * walking up the parents. The layout pass is the exception: it remembers the parent rectangle the
 * stored values were made for, so that it can carry them over to a changed one.
 */
#include "engine/object/Transform.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/render/VecMath.hpp"

namespace engine {
namespace {

// With split anchors the pivot picks the point between them. Anchors 0 to 1 and pivot 0.5 give
// 0.5; in a parent 200 wide whose own pivot is 0.5, that is -100 + 0.5 * 200 = 0.
Vec2 AnchorReference(const Transform& t, const Rect& parent) {
    Vec2 anchor = t.anchorMin + Mul(t.anchorMax - t.anchorMin, t.pivot);
    return parent.Min() + Mul(anchor, parent.Size());
}

}  // namespace

Affine2 Transform::LocalMatrix() const {
    if (localRotation == 0.0f)
        return Affine2::FromTrs(localPosition, 0.0f, localScale);
    // localRotation is a public field with no setter to hook, so the cached pair is checked
    // against the angle it was made for.
    if (localRotation != turnedBy_) {
        Affine2 turn = Affine2::FromTrs({}, localRotation, {1, 1});
        turnedBy_ = localRotation;
        cosine_ = turn.a;
        sine_ = turn.b;
    }
    return Affine2::FromTrs(localPosition, cosine_, sine_, localScale);
}

Transform* Transform::Parent() const {
    GameObject* parent = owner_.Parent();
    return parent ? &parent->transform() : nullptr;
}

Rect Transform::ParentRect() const {
    const Transform* parent = Parent();
    return parent ? parent->LocalRect() : Rect{};
}

Vec2 Transform::AnchoredPosition() const {
    return localPosition - AnchorReference(*this, ParentRect());
}

void Transform::SetAnchoredPosition(Vec2 value) {
    localPosition = AnchorReference(*this, ParentRect()) + value;
}

Vec2 Transform::SizeDelta() const {
    return size - Mul(anchorMax - anchorMin, ParentRect().Size());
}

void Transform::SetSizeDelta(Vec2 value) {
    Vec2 anchored = AnchoredPosition();
    // Anchors 0 to 1 in a parent 200 wide with a value of -20 give a size of 180.
    size = Mul(anchorMax - anchorMin, ParentRect().Size()) + value;
    SetAnchoredPosition(anchored);
}

Vec2 Transform::OffsetMin() const {
    return AnchoredPosition() - Mul(SizeDelta(), pivot);
}

Vec2 Transform::OffsetMax() const {
    return AnchoredPosition() + Mul(SizeDelta(), Vec2{1, 1} - pivot);
}

void Transform::SetOffsetMin(Vec2 value) {
    Vec2 offset = value - OffsetMin();
    // Splitting the change by the pivot keeps the upper corner still. With anchors together, pivot
    // 0.5, size 100 and offsets -50 and 50, a new minimum of -30 moves the pivot by 10 and cuts
    // the size to 80: 10 - 40 = -30, 10 + 40 = 50.
    Vec2 anchored = AnchoredPosition() + Mul(offset, Vec2{1, 1} - pivot);
    size = size - offset;
    SetAnchoredPosition(anchored);
}

void Transform::SetOffsetMax(Vec2 value) {
    Vec2 offset = value - OffsetMax();
    // The mirror of SetOffsetMin: the pivot's share of the change moves the position, so the lower
    // corner stays.
    Vec2 anchored = AnchoredPosition() + Mul(offset, pivot);
    size = size + offset;
    SetAnchoredPosition(anchored);
}

void Transform::SetSizeWithCurrentAnchors(int axis, float value) {
    Vec2 anchored = AnchoredPosition();
    if (axis == 0) {
        size.x = value;
    } else {
        size.y = value;
    }
    SetAnchoredPosition(anchored);
}

void Transform::SetPivotKeepingRect(Vec2 value) {
    // The pivot moves inside the rectangle; the origin moves by the same amount, turned
    // and scaled as the rectangle is.
    Vec2 shift = Mul(value - pivot, size);
    pivot = value;
    localPosition += Affine2::FromTrs({}, localRotation, localScale).ApplyVector(shift);
}

Affine2 Transform::WorldMatrix() const {
    Affine2 m = LocalMatrix();
    for (const Transform* p = Parent(); p; p = p->Parent())
        m = p->LocalMatrix() * m;
    return m;
}

Vec2 Transform::WorldPosition() const {
    const Transform* parent = Parent();
    return parent ? parent->WorldMatrix().Apply(localPosition) : localPosition;
}

void Transform::SetWorldPosition(Vec2 world) {
    const Transform* parent = Parent();
    localPosition = parent ? parent->WorldMatrix().Inverse().Apply(world) : world;
}

Vec2 Transform::LossyScale() const {
    Affine2 m = WorldMatrix();
    return {m.ScaleX(), m.ScaleY()};
}

float Transform::WorldRotation() const {
    float r = localRotation;
    for (const Transform* p = Parent(); p; p = p->Parent())
        r += p->localRotation;
    return r;
}

std::array<Vec2, 4> Transform::LocalCorners() const {
    Rect r = LocalRect();
    return {Vec2{r.x, r.y}, Vec2{r.x, r.YMax()}, Vec2{r.XMax(), r.YMax()}, Vec2{r.XMax(), r.y}};
}

std::array<Vec2, 4> Transform::WorldCorners() const {
    Affine2 m = WorldMatrix();
    auto corners = LocalCorners();
    for (auto& c : corners)
        c = m.Apply(c);
    return corners;
}

Rect Transform::WorldRect() const {
    auto c = WorldCorners();
    // Starts from a real corner, not zero, or a box away from the origin would be stretched to
    // reach it.
    Vec2 lo = c[0];
    Vec2 hi = c[0];
    for (const auto& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::FromMinMax(lo, hi);
}

int Transform::GetSiblingIndex() const {
    return owner_.SiblingIndex();
}
void Transform::SetSiblingIndex(int index) {
    owner_.SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    if (owner_.Parent())
        owner_.SetSiblingIndex(static_cast<int>(owner_.Parent()->ChildCount()) - 1);
}
void Transform::SetAsFirstSibling() {
    owner_.SetSiblingIndex(0);
}

void Transform::MakeCanvasRoot(Vec2 canvasSize) {
    size = canvasSize;
    pivot = {0, 0};
}

void Transform::FollowParent() {
    const Transform* parent = Parent();
    if (parent == nullptr)
        return;
    Rect now = parent->LocalRect();
    if (laidOutParentRect_ && *laidOutParentRect_ != now) {
        // Values relative to the old parent rectangle, applied to the new one.
        const Rect& old = *laidOutParentRect_;
        // AnchoredPosition() would measure against the new parent rectangle, so the old one is
        // used here. With anchors 0 to 1, a size of 180 in an old width of 200 is a delta of -20,
        // and a new width of 300 gives 280.
        Vec2 anchored = localPosition - AnchorReference(*this, old);
        Vec2 delta = size - Mul(anchorMax - anchorMin, old.Size());
        size = Mul(anchorMax - anchorMin, now.Size()) + delta;
        SetAnchoredPosition(anchored);
    }
    // Written last, because old refers to the stored value. On a first pass nothing is adjusted
    // and the rectangle is only noted.
    laidOutParentRect_ = now;
}

void Transform::MarkLaidOut() {
    const Transform* parent = Parent();
    if (parent)
        laidOutParentRect_ = parent->LocalRect();
}

}  // namespace engine
