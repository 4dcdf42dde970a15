/*
 * Checks what Instantiate makes of a small object tree: the copied fields, the references moved
 * over to the copies, the order of the hooks, and the cases where copying fails or leaves
 * something out. The fixture builds the same inactive Row for each test, runs a frame and clears
 * the hook log, so later entries come from what the test itself does. Holder components write
 * their hooks to that shared log, with a mark telling whether their reference was already set. The
 * last test does the same with a real button and taps at screen positions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "UiFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Instantiate.h"
#include "engine/media/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

using namespace engine;

// The engine's own components are all copied by Instantiate: a field that
// cannot be copied would make templates holding them fail at run time.
static_assert(std::is_copy_constructible_v<ui::RectTransform> && std::is_copy_constructible_v<ui::Image> &&
              std::is_copy_constructible_v<ui::Text> && std::is_copy_constructible_v<ui::Button> &&
              std::is_copy_constructible_v<ui::Toggle> && std::is_copy_constructible_v<ui::Slider> &&
              std::is_copy_constructible_v<ui::ScrollRect> && std::is_copy_constructible_v<ui::InputField> &&
              std::is_copy_constructible_v<ui::Dropdown> && std::is_copy_constructible_v<ui::Canvas> &&
              std::is_copy_constructible_v<ui::CanvasGroup> && std::is_copy_constructible_v<ui::HorizontalLayoutGroup> &&
              std::is_copy_constructible_v<Animator> && std::is_copy_constructible_v<audio::AudioSource> &&
              std::is_copy_constructible_v<media::ParticleSystem> && std::is_copy_constructible_v<render::SpriteRenderer> &&
              std::is_copy_constructible_v<Camera>);

namespace {

// A global outlives the fixture, so the constructor clears it to keep one test's entries out of
// the next.
std::vector<std::string> g_hooks;

// Fields of every kind a component holds, and the hooks it receives.
class Holder : public Component {
public:
    int value = 0;
    std::string text;
    Ref<Holder> sibling;
    Ref<SceneObject> outside;
    std::vector<Ref<SceneObject>> objects;
    Ref<Holder> self;
    std::optional<Ref<Holder>> maybe;
    Event<> changed;

protected:
    // Text and sibling are read inside the hook itself, so the entry proves that the copy's fields
    // were filled in before Awake ran. An Awake that came too early would lack the "(wired)" mark.
    void Awake() override { g_hooks.push_back(text + ".Awake" + (sibling ? "(wired)" : "")); }
    void OnEnable() override { g_hooks.push_back(text + ".OnEnable"); }
    void Start() override { g_hooks.push_back(text + ".Start"); }
};

// A unique_ptr member removes the copy constructor. The type can still be added as a component, so
// the refusal comes from Instantiate at run time and not from the compiler.
struct Unique : Component {
    std::unique_ptr<int> owned = std::make_unique<int>(1);
};

class InstantiateTest : public tn_test::UiTest {
protected:
    InstantiateTest()
    {
        g_hooks.clear();
        list = NewObject("List");
        outsider = NewObject("Outsider");
        // Row (Holder "row") with children Icon (Holder "icon") and Label.
        row = list->CreateChild("Row");
        // Deactivated before any component is added, so Row acts as a template whose hooks wait
        // for activation.
        row->SetActive(false);
        row->SetTag("Cell");
        row->SetLayer(5);
        row->GetTransform().localPosition = {1, 2, 3};
        rowHolder = row->AddComponent<Holder>();
        auto* icon = row->CreateChild("Icon");
        iconHolder = icon->AddComponent<Holder>();
        auto* label = row->CreateChild("Label");
        label->SetActive(false);
        rowHolder->value = 7;
        rowHolder->text = "row";
        rowHolder->sibling = Ref<Holder>(iconHolder);
        rowHolder->outside = Ref<SceneObject>(outsider);
        // The three entries cover the three cases of re-pointing: the copied object itself, a
        // child inside the tree, and an object outside it.
        rowHolder->objects = {Ref<SceneObject>(row), Ref<SceneObject>(label), Ref<SceneObject>(outsider)};
        rowHolder->self = Ref<Holder>(rowHolder);
        rowHolder->maybe = Ref<Holder>(iconHolder);
        // This counts calls on the original, so a copy that had taken over the handler would give
        // itself away when its own event is invoked.
        rowHolder->changed.Add([this] { ++originalChanges; });
        iconHolder->text = "icon";
        iconHolder->sibling = Ref<Holder>(rowHolder);
        Frames(1);
        // Drops whatever building the tree has logged, so the tests can compare the log exactly.
        g_hooks.clear();
    }

    // Plain pointers that the fixture does not free. They stay usable as long as the test does not
    // destroy the objects.
    SceneObject* list = nullptr;
    SceneObject* outsider = nullptr;
    SceneObject* row = nullptr;
    Holder* rowHolder = nullptr;
    Holder* iconHolder = nullptr;
    int originalChanges = 0;
};

}  // namespace

TEST_F(InstantiateTest, CopyHoldsTheTreeAndFieldsAndRepointsReferencesInsideIt)
{
    auto* copy = Instantiate(*row, *list);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), list);
    // Row is child 0 of the list, and the copy is appended after it.
    EXPECT_EQ(copy->SiblingIndex(), 1);
    EXPECT_EQ(copy->Name(), "Row");
    EXPECT_EQ(copy->Tag(), "Cell");
    EXPECT_EQ(copy->Layer(), 5);
    EXPECT_FALSE(copy->IsActiveSelf());
    EXPECT_EQ(copy->GetTransform().localPosition.y, 2);
    ASSERT_EQ(copy->ChildCount(), 2u);
    auto* icon = copy->Child(0);
    auto* label = copy->Child(1);
    EXPECT_EQ(icon->Name(), "Icon");
    EXPECT_FALSE(label->IsActiveSelf());

    auto* h = copy->GetComponent<Holder>();
    auto* iconCopy = icon->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    ASSERT_NE(iconCopy, nullptr);
    // Without this check, the comparisons below could pass on the original component.
    EXPECT_NE(h, rowHolder);
    EXPECT_EQ(h->Owner(), copy);
    EXPECT_EQ(h->value, 7);
    EXPECT_EQ(h->text, "row");
    // Inside the subtree: the copies; outside: unchanged.
    EXPECT_EQ(h->sibling.Get(), iconCopy);
    EXPECT_EQ(iconCopy->sibling.Get(), h);
    EXPECT_EQ(h->self.Get(), h);
    ASSERT_TRUE(h->maybe.has_value());
    EXPECT_EQ(h->maybe->Get(), iconCopy);
    EXPECT_EQ(h->outside.Get(), outsider);
    ASSERT_EQ(h->objects.size(), 3u);
    EXPECT_EQ(h->objects[0].Get(), copy);
    EXPECT_EQ(h->objects[1].Get(), label);
    EXPECT_EQ(h->objects[2].Get(), outsider);
    // The original is untouched.
    EXPECT_EQ(rowHolder->sibling.Get(), iconHolder);
    EXPECT_EQ(rowHolder->self.Get(), rowHolder);

    // Events start without the original's handlers.
    h->changed.Invoke();
    EXPECT_EQ(originalChanges, 0);
    EXPECT_TRUE(h->changed.Empty());
    EXPECT_EQ(rowHolder->changed.Count(), 1u);
}

TEST_F(InstantiateTest, HooksRunOnceTheCopyIsWiredAndOnlyWhereItIsActive)
{
    auto* copy = Instantiate(*row, *list);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(g_hooks.empty());  // an inactive copy waits like any object
    copy->SetActive(true);
    // An object gets both Awake and OnEnable before its child gets either. The child is wired too,
    // because its reference back to the row already names the copy. Label adds nothing, as it has
    // no Holder.
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"row.Awake(wired)", "row.OnEnable", "icon.Awake(wired)", "icon.OnEnable"}));
    g_hooks.clear();
    // Start is not part of activation: it comes with the next frame, again parent before child.
    Frames(1);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"row.Start", "icon.Start"}));

    // An active original gives an active copy whose hooks run at once.
    g_hooks.clear();
    auto* second = Instantiate(*copy, *list);
    ASSERT_NE(second, nullptr);
    // No frame and no SetActive call lies between the copy and this check, so the hooks ran inside
    // Instantiate.
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"row.Awake(wired)", "row.OnEnable", "icon.Awake(wired)", "icon.OnEnable"}));
}

TEST_F(InstantiateTest, CopyUnderItselfTakesTheTreeAsItWasAndTypedCopyReturnsTheCounterpart)
{
    auto* icon = row->Child(0);
    // The target parent lies inside the tree being copied. Copying while attaching could meet the
    // new object again and never end, so the tree must be taken as it stood before. Passing a
    // component copies its whole object and returns the matching component of the copy.
    auto* iconCopy = Instantiate(*rowHolder, *icon);
    ASSERT_NE(iconCopy, nullptr);
    EXPECT_EQ(iconCopy->Owner()->Parent(), icon);
    EXPECT_EQ(iconCopy->Owner()->ChildCount(), 2u);  // not a copy of itself
    // The original icon now has the new row as a child, but its copy has none, as the original had
    // none when the copy was made.
    EXPECT_EQ(iconCopy->Owner()->Child(0)->ChildCount(), 0u);
    EXPECT_EQ(iconCopy->text, "row");

    auto* root = Instantiate(*outsider, TestScene());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Parent(), nullptr);
    // Given a scene instead of a parent, the copy becomes the last root.
    EXPECT_EQ(TestScene().Roots().back().get(), root);
}

TEST_F(InstantiateTest, AComponentThatCannotBeCopiedStopsTheCopyWithAnError)
{
    // The component sits on a child, so the failure arises below the top object. The whole copy
    // must be given up: null is returned, and the list still holds just Row, with no half-made
    // object.
    row->Child(1)->AddComponent<Unique>();
    EXPECT_EQ(Instantiate(*row, *list), nullptr);
    EXPECT_EQ(list->ChildCount(), 1u);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "cannot be copied"));
}

TEST_F(InstantiateTest, ObjectsAskedToBeDestroyedAreLeftOut)
{
    // Destruction is carried out with a later frame, so Label is still attached here and has to be
    // skipped on purpose.
    Destroy(row->Child(1));
    auto* copy = Instantiate(*row, *list);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ChildCount(), 1u);
    Frames(1);
    // The copy's reference to the left-out label named the original one, now gone.
    EXPECT_FALSE(copy->GetComponent<Holder>()->objects[1]);
    EXPECT_EQ(copy->GetComponent<Holder>()->objects[0].Get(), copy);
}

TEST_F(InstantiateTest, CopiedButtonIsTappedOnItsOwnAndOnlyItsOwnHandlersRun)
{
    auto* canvas = ui::CreateRootCanvas(TestScene(), "Canvas");
    auto* button = ui::CreateButton(*canvas->Owner(), "OK");
    auto* rect = button->Owner()->GetComponent<ui::RectTransform>();
    rect->SetSizeDelta({200, 100});
    // On the 1080 × 1920 screen the centre is (540, 960), so this button spans x from 140 to 340.
    // The copy, moved to 300, spans 740 to 940. They do not overlap, so a tap can reach just one
    // of them.
    rect->SetAnchoredPosition({-300, 0});
    int originalClicks = 0;
    button->OnClick().Add([&] { ++originalClicks; });

    auto* copy = Instantiate(*button, *canvas->Owner());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->TargetGraphic()->Owner(), copy->Owner());  // re-pointed to its own image
    copy->Owner()->GetComponent<ui::RectTransform>()->SetAnchoredPosition({300, 0});
    int copyClicks = 0;
    copy->OnClick().Add([&] { ++copyClicks; });
    Tap({540 + 300, 960});
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(originalClicks, 0);
    Tap({540 - 300, 960});
    EXPECT_EQ(originalClicks, 1);
    EXPECT_EQ(copyClicks, 1);
}
