/*
 * Turns anchors, pivot, size delta and anchored position into a place on the screen, and sets
 * those values from simpler requests. Place does the central work: it recurses through the parent
 * rectangles until it meets the root canvas or a rectangle with no parent, and the sizes, screen
 * rectangles, corners and point conversions derive from its result. No result is cached, so a
 * changed value shows in the next query, at the cost of another walk up the tree. The tracker
 * marks rectangles as controlled without touching their layout values.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"

namespace engine::ui {

void RectTransform::Stretch()
{
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    anchoredPosition_ = {};
    sizeDelta_ = {};
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    bool farEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = farEnd ? 1.0f : 0.0f;
    auto set = [&](Vec2& v, float value) { (vertical ? v.y : v.x) = value; };
    auto get = [&](Vec2 v) { return vertical ? v.y : v.x; };
    set(anchorMin_, anchor);
    set(anchorMax_, anchor);
    set(sizeDelta_, size);
    // The anchored position locates the pivot, not the edge, so the pivot's share of the size is
    // added to the inset. For Right with inset 10, size 50 and pivot 0.5 it is -10 - 25 = -35, and
    // the rectangle spans -60 to -10 from the parent's right edge.
    float pivot = get(pivot_);
    set(anchoredPosition_, farEnd ? -inset - size * (1 - pivot) : inset + size * pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    // Stays zero without a parent, so the size delta becomes the whole size, which matches how
    // Place treats a parentless rectangle.
    Vec2 parentSize{};
    if (auto* parent = ParentRect()) parentSize = parent->LocalSize();
    // With a parent 400 wide and anchors at 0.25 and 0.75 the span is 200, so a size of 300 stores
    // a delta of 100.
    if (axis == Axis::Horizontal)
        sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
}

bool RectTransform::IsRootCanvas() const
{
    auto* owner = Owner();
    // A missing owner gives false, and Place relies on this when it uses the owner unchecked in
    // its root canvas branch.
    if (!owner || !owner->GetComponent<Canvas>()) return false;
    for (auto* p = owner->Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

RectTransform* RectTransform::ParentRect() const
{
    auto* owner = Owner();
    if (!owner) return nullptr;
    // Objects without a RectTransform are skipped, so the local scale of such an object does not
    // enter the layout either.
    for (auto* p = owner->Parent(); p; p = p->Parent())
        if (auto* r = p->GetComponent<RectTransform>()) return r;
    return nullptr;
}

RectTransform* RectTransform::RootRect() const
{
    auto* owner = Owner();
    if (!owner) return nullptr;
    auto* top = owner;
    while (top->Parent()) top = top->Parent();
    return top->GetComponent<RectTransform>();
}

RectTransform::Placement RectTransform::Place() const
{
    auto* owner = Owner();
    Vec2 localScale{1, 1};
    if (owner) localScale = {owner->GetTransform().localScale.x, owner->GetTransform().localScale.y};
    if (IsRootCanvas()) {
        Vec2 screen = Screen::Size();
        float factor = 1;
        if (auto* scaler = owner->GetComponent<CanvasScaler>(); scaler && scaler->IsEnabled())
            factor = scaler->ScaleFactor();
        // The size is in canvas units and the pivot in pixels: a 1080 pixel wide screen with
        // factor 2 gives 540 units, each drawn 2 pixels wide. The object's own local scale is left
        // out here.
        return {{screen.x * pivot_.x, screen.y * pivot_.y}, {factor, factor}, screen / factor};
    }
    auto* parent = ParentRect();
    if (!parent) {
        // Outside any canvas: only its own values count.
        return {anchoredPosition_, localScale, sizeDelta_};
    }
    Placement p = parent->Place();
    // The parent's space has its pivot at the origin, so its lower-left corner lies at minus size
    // times pivot: -200 for a width of 400 and pivot 0.5.
    Vec2 parentMin{-p.size.x * parent->pivot_.x, -p.size.y * parent->pivot_.y};
    Vec2 span{(anchorMax_.x - anchorMin_.x) * p.size.x, (anchorMax_.y - anchorMin_.y) * p.size.y};
    Vec2 size = span + sizeDelta_;
    Vec2 anchorMinPoint{parentMin.x + anchorMin_.x * p.size.x, parentMin.y + anchorMin_.y * p.size.y};
    Vec2 reference{anchorMinPoint.x + span.x * pivot_.x, anchorMinPoint.y + span.y * pivot_.y};
    Vec2 local = reference + anchoredPosition_;
    // The local offset is in the parent's units and takes the parent's scale only; this object's
    // own scale acts around its pivot and so must not move it.
    Vec2 pivot{p.pivot.x + local.x * p.scale.x, p.pivot.y + local.y * p.scale.y};
    return {pivot, {p.scale.x * localScale.x, p.scale.y * localScale.y}, size};
}

Rect RectTransform::GetRect() const
{
    Vec2 size = LocalSize();
    return {-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
}

Rect RectTransform::WorldRect() const
{
    Placement p = Place();
    float w = p.size.x * p.scale.x;
    float h = p.size.y * p.scale.y;
    float x = p.pivot.x - w * pivot_.x;
    float y = p.pivot.y - h * pivot_.y;
    // A negative scale mirrors the rectangle; keep it well-formed.
    if (w < 0) {
        // With w = -50, pivot 0.5 and the pivot at 100, x starts at 125; adding w gives 75, and
        // the width becomes 50.
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    return {x, y, w, h};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const
{
    Rect r = WorldRect();
    return {Vec3{r.x, r.y, 0}, Vec3{r.x, r.YMax(), 0}, Vec3{r.XMax(), r.YMax(), 0}, Vec3{r.XMax(), r.y, 0}};
}

Vec2 RectTransform::InverseTransformPoint(Vec2 screenPoint) const
{
    Placement p = Place();
    // A zero scale cannot be inverted; 1 stands in, so the result is then the plain pixel distance
    // from the pivot.
    float sx = p.scale.x != 0 ? p.scale.x : 1.0f;
    float sy = p.scale.y != 0 ? p.scale.y : 1.0f;
    return {(screenPoint.x - p.pivot.x) / sx, (screenPoint.y - p.pivot.y) / sy};
}

bool RectTransform::SetParent(RectTransform* parent)
{
    auto* owner = Owner();
    if (!owner) return false;
    return owner->SetParent(parent ? parent->Owner() : nullptr);
}

int RectTransform::SiblingIndex() const { return Owner() ? Owner()->SiblingIndex() : -1; }

void RectTransform::SetSiblingIndex(int index)
{
    if (Owner()) Owner()->SetSiblingIndex(index);
}

void RectTransform::SetAsLastSibling()
{
    if (Owner()) Owner()->SetAsLastSibling();
}

void RectTransform::SetAsFirstSibling()
{
    if (Owner()) Owner()->SetAsFirstSibling();
}

/* ------------------------------------------------------------ controlled values */

void DrivenRectTransformTracker::Add(const Object* driver, RectTransform* rect, DrivenTransformProperties properties)
{
    if (!rect) return;
    // Flags add up over repeated calls, while the driver id is replaced by that of the latest
    // call.
    rect->driven_ = rect->driven_ | properties;
    rect->drivenBy_ = driver ? driver->Id() : ObjectId{};
    Ref<RectTransform> ref(rect);
    // One entry per rectangle, so Count gives rectangles, not calls to Add.
    if (std::find(tracked_.begin(), tracked_.end(), ref) == tracked_.end()) tracked_.push_back(ref);
}

void DrivenRectTransformTracker::Clear()
{
    for (auto& ref : tracked_) {
        if (auto* rect = ref.Get()) {
            rect->driven_ = DrivenTransformProperties::None;
            rect->drivenBy_ = ObjectId{};
        }
    }
    tracked_.clear();
}

/* ------------------------------------------------------------ bounds */

namespace {

void Encapsulate(const RectTransform& root, const RectTransform& rect, bool& any, Vec2& lo, Vec2& hi)
{
    for (auto& corner : rect.GetWorldCorners()) {
        Vec2 p = root.InverseTransformPoint({corner.x, corner.y});
        // The first corner seeds both limits; starting from zero would pull the root's pivot into
        // the box.
        if (!any) {
            lo = hi = p;
            any = true;
        } else {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    }
}

}  // namespace

Bounds CalculateRelativeRectTransformBounds(const RectTransform* root, const RectTransform* child)
{
    if (!root || !child || !child->Owner()) return {};
    bool any = false;
    Vec2 lo, hi;
    Encapsulate(*root, *child, any, lo, hi);
    for (auto* r : child->Owner()->GetComponentsInChildren<RectTransform>())
        if (r != child) Encapsulate(*root, *r, any, lo, hi);
    return Bounds::MinMax({lo.x, lo.y, 0}, {hi.x, hi.y, 0});
}

}  // namespace engine::ui
