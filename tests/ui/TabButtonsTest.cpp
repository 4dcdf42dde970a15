/*
 * Builds tabs, toggles, panels and sprite renderers in code and checks how the widgets over them
 * change state, look and sound. A tab group makes its selected tab non-interactable, and a click
 * or ChangeTab moves that mark; the change action, the sound and the colours follow from the same
 * change. Most objects are filled in while inactive and switched on afterwards, so that the
 * widgets wake with their references in place. Checks on colour often read one channel, chosen
 * because it differs between the two looks.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiFactory.h"
#include "ui/TabButtons.h"
#include "ui/ToggleForms.h"

using engine::Ref;
using engine::ui::Button;

namespace tn_test {
namespace {

// The tests tell sprites apart by pointer or name, so one size does for all of them.
auto MakeSprite(const char* name) { return std::make_shared<const engine::ui::Sprite>(name, engine::Vec2{10, 10}); }

// A tab: a button with a text child and a colour look.
TabButtonBase* BuildTab(engine::SceneObject& parent, const std::string& name)
{
    auto* b = engine::ui::CreateButton(parent, name);
    // The tests look the text up again under this child name, also in tabs that a group has
    // copied.
    engine::ui::CreateText(*b->Owner(), "Label", name);
    return b->Owner()->AddComponent<TabButtonBase>();
}

// Gives each test a canvas and counts the change events of the groups it makes. The count runs
// over the whole test.
class TabTest : public AudioTest {
protected:
    TabTest()
    {
        canvas = engine::ui::CreateRootCanvas(TestScene(), "Canvas")->Owner();
    }

    // Group may be a subclass, as only members of TabButtonGroup are used. The group comes back
    // active with tab `current` selected. That first selection neither runs the change action nor
    // plays the sound, so tests count both from zero.
    template <typename Group = TabButtonGroup>
    Group* MakeGroup(int tabs, int current = 0)
    {
        auto* o = canvas->CreateChild("Tabs");
        o->AddComponent<engine::ui::RectTransform>();
        // Stays off until tabs, index and sound are set, because switching on applies the first
        // selection.
        o->SetActive(false);
        auto* g = o->AddComponent<Group>();
        for (int i = 0; i < tabs; ++i) {
            auto* tab = BuildTab(*o, "Tab" + std::to_string(i));
            auto* look = tab->Owner()->AddComponent<ChangeColorTabButton>();
            look->target = Ref<engine::ui::Graphic>(tab->buttonUI()->TargetGraphic());
            // The selected colour has green 0, while a tab that is not selected shows green 1. The
            // colour checks below therefore read only the green channel.
            look->selectedColor = engine::Color{1, 0, 0, 1};
            g->tabButtons.emplace_back(tab);
        }
        g->currentTabIndex = current;
        g->tabChangeSound = SoundInfo(Clip("tab"), SoundInfo::AudioSourceType::AudioSourceName_SeMenu);
        // With false the action is stored but not run now, so changes is still 0 when the test
        // begins.
        g->AddTabChangedAction([this] { ++changes; }, false);
        o->SetActive(true);
        return g;
    }
    // One letter for each tab: 's' for not interactable, which is how the group marks the selected
    // tab, and 'i' for the rest. With tab 0 of three selected this gives "sii".
    std::string States(TabButtonGroup& g)
    {
        std::string s;
        for (auto& t : g.TabButtons()) s += t->interactable() ? 'i' : 's';
        return s;
    }
    // Counts each sound played since the test began, from whichever pool.
    size_t Sounds() const { return EventsOf(engine::audio::AudioEvent::Kind::Play).size(); }

    engine::SceneObject* canvas = nullptr;
    int changes = 0;
};

TEST_F(TabTest, ClickSelectsTheTabRaisesOnceAndPlaysTheSound)
{
    auto* g = MakeGroup(3);
    EXPECT_EQ(States(*g), "sii");
    // The button's own Click is used instead of ChangeTab, so the whole way from button to tab to
    // group is covered.
    g->TabButtons()[2]->buttonUI()->Click();
    EXPECT_EQ(States(*g), "iis");
    EXPECT_EQ(g->CurrentTabIndex(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Sounds(), 1u);
    // The look follows: the selected tab shows the selected colour.
    EXPECT_EQ(g->TabButtons()[2]->buttonUI()->TargetGraphic()->GetColor().g, 0);
    EXPECT_EQ(g->TabButtons()[0]->buttonUI()->TargetGraphic()->GetColor().g, 1);
    // The selected tab is not interactable: its click does nothing.
    g->TabButtons()[2]->buttonUI()->Click();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Sounds(), 1u);
}

TEST_F(TabTest, ChangeTabToTheCurrentTabOnlyWithForceAndWithoutEventUnlessAsked)
{
    auto* g = MakeGroup(3, 1);
    int raised = 0;
    // A tab raises this whenever the group sets its state, even to the value it had. Zero
    // therefore means that the group left its tabs alone, and 3 that it went through all of them.
    for (auto& t : g->TabButtons()) t->onInteractableChanged.Add([&] { ++raised; });
    // The arguments are index, force and event. The event is asked for here, but without force a
    // change to the current tab ends before it is raised.
    g->ChangeTab(1, false, true);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(changes, 0);
    g->ChangeTab(1, true, false);
    EXPECT_EQ(raised, 3);  // every tab re-applied
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(States(*g), "isi");
}

TEST_F(TabTest, TabChangedActionCanRunAtOnce)
{
    auto* g = MakeGroup(2);
    int calls = 0;
    // With true the action runs during this call and is also kept, so the later change brings the
    // count to 2.
    g->AddTabChangedAction([&] { ++calls; }, true);
    EXPECT_EQ(calls, 1);
    g->ChangeTab(1, false, true);
    EXPECT_EQ(calls, 2);
}

TEST_F(TabTest, AddedTabIsTheNextIndexAndSelectsWithEventAndSound)
{
    auto* g = MakeGroup(2);
    TabButtonBase* seen = nullptr;
    // The callback receives the same tab that the call returns.
    auto* tab = g->AddButton([&](TabButtonBase* t) { seen = t; });
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(seen, tab);
    ASSERT_EQ(g->TabButtons().size(), 3u);
    EXPECT_EQ(tab->Owner()->Parent(), g->Owner());
    // Behind the two tabs that were there, so the order among the children agrees with the index
    // in the group's list.
    EXPECT_EQ(tab->Owner()->SiblingIndex(), 2);
    EXPECT_TRUE(tab->interactable());
    // A copy of tab 0, label and look included; the look colours its own image.
    EXPECT_EQ(tab->Owner()->Find("Label")->GetComponent<engine::ui::Text>()->GetText(), "Tab0");
    // If the copied look still coloured the image of tab 0, tab 2 would keep green 1 after being
    // selected. The checks before and after the click would show that.
    auto colourG = [&](size_t i) { return g->TabButtons()[i]->buttonUI()->TargetGraphic()->GetColor().g; };
    EXPECT_EQ(colourG(2), 1);
    // A real click also shows that the added tab is connected to the group like those given at the
    // start.
    tab->buttonUI()->Click();
    EXPECT_EQ(g->CurrentTabIndex(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Sounds(), 1u);
    EXPECT_EQ(colourG(2), 0);
    EXPECT_EQ(colourG(0), 1);
}

TEST_F(TabTest, EmptyGroupCannotAddATab)
{
    auto* g = MakeGroup(0);
    // A new tab is a copy of the first one, so a group without tabs has nothing to copy and
    // answers null.
    EXPECT_EQ(g->AddButton(nullptr), nullptr);
    EXPECT_TRUE(g->TabButtons().empty());
}

TEST_F(TabTest, StyledGroupSwapsSpriteAndTextColour)
{
    auto* o = canvas->CreateChild("Styled");
    o->SetActive(false);
    auto* g = o->AddComponent<TabButtonGroupEx>();
    // These tabs get no ChangeColorTabButton; sprite and text colour are the work of the group
    // itself.
    for (int i = 0; i < 2; ++i) g->tabButtons.emplace_back(BuildTab(*o, "T" + std::to_string(i)));
    auto def = MakeSprite("default");
    auto sel = MakeSprite("selected");
    g->defaultSprite = def;
    g->selectedSprite = sel;
    // Blue has red 0, and the colour of a tab that is not selected has red 1, so the text checks
    // read only red.
    g->selectedTextColor = engine::Color{0, 0, 1, 1};
    o->SetActive(true);
    // Looks the tab up afresh on each call, so it also works for the tab added later. The cast is
    // needed because only an Image has a sprite, not a Graphic in general.
    auto image = [&](int i) {
        return dynamic_cast<engine::ui::Image*>(g->TabButtons()[static_cast<size_t>(i)]->buttonUI()->TargetGraphic());
    };
    auto text = [&](int i) { return g->TabButtons()[static_cast<size_t>(i)]->Owner()->Find("Label")->GetComponent<engine::ui::Text>(); };
    EXPECT_EQ(image(0)->GetSprite(), sel);
    EXPECT_EQ(image(1)->GetSprite(), def);
    EXPECT_EQ(text(0)->GetColor().r, 0);
    g->ChangeTab(1, false, false);
    EXPECT_EQ(image(0)->GetSprite(), def);
    EXPECT_EQ(image(1)->GetSprite(), sel);
    EXPECT_EQ(text(0)->GetColor().r, 1);
    EXPECT_EQ(text(1)->GetColor().r, 0);
    g->ChangeTab(1, false, false);  // no change: still styled as selected
    EXPECT_EQ(image(1)->GetSprite(), sel);
    // The callback may be null when the caller has nothing to do with the new tab.
    auto* added = g->AddButton(nullptr);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(image(2)->GetSprite(), def);
    // The list of texts has to grow with the tabs, or the new tab's label would not follow the
    // selection.
    ASSERT_EQ(g->buttonTexts->size(), 3u);
    // An index past the list styles nothing (and selects no tab).
    g->ChangeTab(7, false, false);
    EXPECT_EQ(States(*g), "iii");
}

TEST_F(TabTest, SwitchingSetsLookAndUsability)
{
    auto* b = engine::ui::CreateButton(*canvas, "OK");
    auto* text = engine::ui::CreateText(*b->Owner(), "Label", "OK");
    auto* s = b->Owner()->AddComponent<ChangeButtonStates>();
    s->button = Ref<Button>(b);
    s->buttonImage = Ref<engine::ui::Image>(dynamic_cast<engine::ui::Image*>(b->TargetGraphic()));
    s->buttonText = Ref<engine::ui::Text>(text);
    // The only sprite that is set. The second call asks for another one and so meets an empty
    // field.
    s->graySprite = MakeSprite("gray");
    s->whiteColor = engine::Color{1, 1, 1, 1};
    // Blue is 0 here and 1 in white, so one channel tells the two text colours apart.
    s->brownColor = engine::Color{0.5f, 0.25f, 0, 1};
    s->Switching(ChangeButtonStates::ButtonColor::Gray, ChangeButtonStates::TextColor::White, false);
    EXPECT_EQ(s->buttonImage->GetSprite(), s->graySprite);
    EXPECT_EQ(text->GetColor().b, 1);
    EXPECT_FALSE(b->Interactable());
    // A missing sprite leaves the image; missing parts are skipped.
    s->Switching(ChangeButtonStates::ButtonColor::Pink, ChangeButtonStates::TextColor::Brown, true);
    EXPECT_EQ(s->buttonImage->GetSprite(), s->graySprite);
    EXPECT_EQ(text->GetColor().b, 0);
    EXPECT_TRUE(b->Interactable());
    // Not attached to an object and without button, image or text: the call just has to return.
    ChangeButtonStates bare;
    bare.Switching(ChangeButtonStates::ButtonColor::White, ChangeButtonStates::TextColor::White, true);
}

TEST_F(TabTest, ToggleGroupAndSpriteSwapFollowTheToggles)
{
    auto* o = canvas->CreateChild("Toggles");
    o->SetActive(false);
    auto* t1 = o->CreateChild("A")->AddComponent<engine::ui::Toggle>();
    auto* t2 = o->CreateChild("B")->AddComponent<engine::ui::Toggle>();
    auto* img = o->CreateChild("Img")->AddComponent<engine::ui::Image>();
    // Sits on the first toggle and follows that one alone; the second toggle has no say over the
    // image.
    auto* swap = t1->Owner()->AddComponent<SwapSpriteWithToggleChange>();
    swap->onSprite = MakeSprite("on");
    swap->offSprite = MakeSprite("off");
    swap->targetImage = Ref<engine::ui::Image>(img);
    auto* g = o->AddComponent<ToggleButtonGroup>();
    g->toggles = {Ref<engine::ui::Toggle>(t1), Ref<engine::ui::Toggle>(t2)};
    int changed = 0;
    g->OnToggleChanged.Add([&] { ++changed; });
    o->SetActive(true);
    // Switching on already applies the toggle's state, so the image has its off sprite before
    // anything is toggled.
    EXPECT_EQ(img->GetSprite(), swap->offSprite);
    Frames(1);
    t1->SetIsOn(true);
    // This does not turn the first toggle off: the count is 2, not 3, and the image keeps its on
    // sprite.
    t2->SetIsOn(true);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(img->GetSprite(), swap->onSprite);
}

TEST_F(TabTest, NoticeIconTabFindsItsIconAndReports)
{
    auto* tab = engine::ui::CreateButton(*canvas, "Tab")->Owner();
    auto* icon = engine::ui::CreateImage(*tab, "NoticeIcon");
    auto* t = tab->AddComponent<TabButtonWithNoticeIcon>();
    // The icon is not assigned by hand; Setup has to find it among the tab's children.
    t->Setup();
    ASSERT_EQ(t->NoticeIcon(), icon);
    int raised = 0;
    t->OnNoticeIconEnableChanged.Add([&] { ++raised; });
    t->SetNoticeEnable(false);
    EXPECT_FALSE(icon->IsEnabled());
    // The same value again still raises the event, so it reports each call and not only real
    // changes.
    t->SetNoticeEnable(false);
    EXPECT_EQ(raised, 2);
}

}  // namespace
}  // namespace tn_test


namespace tn_test {
namespace {

TEST_F(TabTest, PanelFormShowsTheFirstFormAndSetsSelectedOnlyOnChange)
{
    auto* o = canvas->CreateChild("Panel");
    o->SetActive(false);
    auto* p = o->AddComponent<PanelFormToggle>();
    auto* f1 = o->CreateChild("Form1");
    auto* f2 = o->CreateChild("Form2");
    auto* anim = o->AddComponent<engine::Animator>();
    auto ctrl = std::make_shared<engine::AnimatorController>();
    // PlayChangedPanelAnimation writes this parameter, so the controller must have it. One layer
    // with one idle state is all that is added besides.
    ctrl->AddBool("Selected");
    ctrl->AddLayer("Base").AddState("Idle");
    anim->SetController(ctrl);
    p->form1 = Ref<engine::SceneObject>(f1);
    p->form2 = Ref<engine::SceneObject>(f2);
    p->panelChangedAnimator = Ref<engine::Animator>(anim);
    o->SetActive(true);
    Frames(1);
    EXPECT_TRUE(f1->IsActiveSelf());
    EXPECT_FALSE(f2->IsActiveSelf());
    p->PlayChangedPanelAnimation(true);
    EXPECT_TRUE(anim->GetBool("Selected"));
    p->PlayChangedPanelAnimation(false);
    EXPECT_FALSE(anim->GetBool("Selected"));
}

TEST_F(TabTest, SpriteSwapperSwapsAndRevertsItsRenderers)
{
    auto* cat = NewObject("Cat");
    auto* body = cat->AddComponent<engine::render::SpriteRenderer>();
    auto* tail = cat->CreateChild("Tail")->AddComponent<engine::render::SpriteRenderer>();
    // An inactive child with a renderer, there to be left out: Setup has to end with two contexts,
    // for body and tail, not three.
    auto* hidden = cat->CreateChild("Hidden");
    hidden->AddComponent<engine::render::SpriteRenderer>();
    hidden->SetActive(false);
    body->sprite = MakeSprite("body");
    tail->sprite = MakeSprite("tail");
    auto* swapper = cat->AddComponent<SpriteSwapper>();
    // One entry is prepared by hand before Setup, which must keep its new sprite and add only the
    // entry that is lacking.
    swapper->contexts.resize(1);
    auto mirrored = MakeSprite("body-mirrored");
    swapper->contexts[0].newSprite = mirrored;
    swapper->Setup();
    ASSERT_EQ(swapper->contexts.size(), 2u);
    EXPECT_EQ(swapper->contexts[0].newSprite, mirrored);  // kept
    swapper->Swap();
    EXPECT_EQ(body->sprite, mirrored);
    // Setup gave the tail an entry without a new sprite, so Swap empties it. Revert can then bring
    // back "tail" only from the original that was remembered.
    EXPECT_EQ(tail->sprite, nullptr);
    swapper->Revert();
    EXPECT_EQ(body->sprite->Name(), "body");
    EXPECT_EQ(tail->sprite->Name(), "tail");
}

}  // namespace
}  // namespace tn_test
