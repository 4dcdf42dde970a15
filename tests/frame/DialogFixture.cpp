/*
 * Sets up a small stage for dialog tests and tears it down again: an event system, the menu layers
 * and a touch-block image, without the real hub. Hooks installed into DialogServices lead back
 * into the fixture, which counts open blocks and notes each sound with its time. Tests then build
 * windows, tap on them and read back the order, sounds and times. The service, template and screen
 * state is shared by the process, so it is reset both before the stage is built and after it is
 * gone.
 */
#include "DialogFixture.h"

namespace tn_test {
namespace {

const char* WindowSoundName(DialogServices::WindowSound s)
{
    // There is no default case, so a compiler can warn when a new sound is not named here. The
    // question mark is left for values outside the enum.
    switch (s) {
    case DialogServices::WindowSound::Open: return "open";
    case DialogServices::WindowSound::Close: return "close";
    case DialogServices::WindowSound::Error: return "error";
    }
    return "?";
}

// The prefix keeps button sounds apart from window sounds, since both go into the same list.
const char* ButtonSoundName(DialogServices::ButtonSound s)
{
    switch (s) {
    case DialogServices::ButtonSound::Yes: return "button:yes";
    case DialogServices::ButtonSound::No: return "button:no";
    case DialogServices::ButtonSound::Push: return "button:push";
    case DialogServices::ButtonSound::Tab: return "button:tab";
    }
    return "?";
}

}  // namespace

DialogTest::DialogTest()
{
    engine::ui::Screen::Reset();
    DialogServices::Reset();
    engine::assets::ObjectTemplates::Shared().Clear();
    // Must follow the Clear above, which would drop the templates again, and come before
    // MenuRoot::Create, which is given the template's key.
    SystemWindow::RegisterTemplates(engine::assets::ObjectTemplates::Shared());

    auto& scene = TestScene();
    scene.CreateObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
    menu_ = MenuRoot::Create(scene, SystemWindow::kTemplateKey);
    auto* top = engine::ui::CreateRootCanvas(scene, "TopScreenLayer", 1000);
    auto* blockImage =
        engine::ui::CreateStretchedUiObject(*top->Owner(), "TouchBlock")->Owner()->AddComponent<engine::ui::Image>();
    blockImage->SetEnabled(false);
    touchBlockImage_ = engine::Ref<engine::ui::Image>(blockImage);

    // One open block, closed by its destructor. With two open, closing one takes the count from 2
    // to 1 and leaves the image on; the second closing reaches 0 and turns it off. It holds a
    // plain pointer to the fixture and must not outlive it.
    struct Region {
        DialogTest* test;
        explicit Region(DialogTest* t) : test(t)
        {
            ++test->blocks_;
            // Keeps the highest count reached, so a test can still tell how many blocks overlapped
            // after they have closed.
            test->maxBlocks_ = std::max(test->maxBlocks_, test->blocks_);
            // The image may already be destroyed while the scenes are being torn down, so the
            // reference is tested before use, here and in the destructor.
            if (auto* image = test->touchBlockImage_.Get()) image->SetEnabled(true);
        }
        ~Region()
        {
            if (--test->blocks_ == 0)
                if (auto* image = test->touchBlockImage_.Get()) image->SetEnabled(false);
        }
    };
    DialogServices::Hooks hooks;
    // The block stays open until the last copy of the returned pointer is let go, so the caller
    // decides how long it lasts.
    hooks.openTouchBlock = [this] { return std::make_shared<Region>(this); };
    hooks.isEnableTouchBlock = [this] { return blocks_ > 0; };
    hooks.playWindowSound = [this](DialogServices::WindowSound s) { sounds_.push_back({WindowSoundName(s), Now()}); };
    hooks.playButtonSound = [this](DialogServices::ButtonSound s) { sounds_.push_back({ButtonSoundName(s), Now()}); };
    hooks.menuLayerRoot = [this] { return menu_; };
    DialogServices::Install(std::move(hooks));
    Frames(1);  // the layers start
}

DialogTest::~DialogTest()
{
    engine_.reset();  // the scenes go first: their scopes close against this fixture
    // The hooks hold a pointer to this fixture. They are removed after the scenes, which may still
    // call them while closing, and before the fixture itself is gone.
    DialogServices::Reset();
    engine::assets::ObjectTemplates::Shared().Clear();
    engine::ui::Screen::Reset();
}

// The tap is merely queued; it is handled in the frames run here, so a caller can check its effect
// on return.
void DialogTest::Tap(engine::Vec2 at)
{
    Eng().GetInput().QueueTap(at);
    Frames(2);
}

TestWindow* DialogTest::MakeWindow(const WindowLayout& layout)
{
    engine::BuildScope build(Eng());
    auto* rect = engine::ui::CreateUiObject(*TestScene().CreateObject("Windows"), layout.name);
    rect->SetAnchors(layout.anchorMin, layout.anchorMax);
    auto* object = rect->Owner();
    object->AddComponent<engine::ui::Image>();  // the panel
    auto* window = object->AddComponent<TestWindow>();
    window->SetCancelOnTouchBackground(layout.cancelOnTouchBackground);
    auto* animation = object->AddComponent<CommonWindowAnimation>();
    // Without animation the window still gets its animation component, but the animator reference
    // stays unset.
    if (layout.animated) {
        auto* animator = object->AddComponent<engine::Animator>();
        animator->SetController(CommonWindowAnimation::MakeController(layout.enterSeconds, layout.exitSeconds));
        animation->windowAnimator = engine::Ref<engine::Animator>(animator);
    }
    window->windowAnimation = engine::Ref<CommonWindowAnimation>(animation);
    auto* ok = engine::ui::CreateButton(*object, "OK");
    auto* okRect = ok->GetComponent<engine::ui::RectTransform>();
    // Anchor and pivot at the bottom centre keep the button 20 units above the lower edge whatever
    // the window's size; it covers heights 20 to 120.
    okRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    okRect->SetPivot({0.5f, 0});
    okRect->SetAnchoredPosition({0, 20});
    okRect->SetSizeDelta({300, 100});
    window->okButton = engine::Ref<engine::ui::Button>(ok);
    return window;
}

engine::Vec2 DialogTest::OkPoint(const TestWindow& window) const
{
    // Worked out from the button's place at this moment, so ask again after the window has moved
    // or changed size.
    return window.okButton->GetComponent<engine::ui::RectTransform>()->WorldRect().Center();
}

std::vector<std::string> DialogTest::ContentOrder(ModalLayer& layer) const
{
    std::vector<std::string> names;
    // An object marked for destruction can still be among the children, so it is skipped to list
    // just the windows that remain, in child order.
    for (auto& child : layer.contentRootTransform->Owner()->Children())
        if (!child->IsDestroying()) names.push_back(child->Name());
    return names;
}

engine::Animator* DialogTest::AddInteriorWindowAnimator(engine::SceneObject& object)
{
    auto* animator = object.AddComponent<engine::Animator>();
    animator->SetController(InteriorWindowAnimation());
    return animator;
}

std::vector<std::string> DialogTest::SoundNames() const
{
    std::vector<std::string> names;
    for (auto& s : sounds_) names.push_back(s.sound);
    return names;
}

double DialogTest::TimeWhen(const std::function<bool()>& predicate, int maxFrames)
{
    // Gives -1 if the condition has not held within maxFrames, so test for a negative result
    // before comparing times.
    return RunUntil(predicate, maxFrames) ? Now() : -1;
}

}  // namespace tn_test
