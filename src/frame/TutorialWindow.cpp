/*
 * Shows a tutorial as a window of pages and records the step once the player has closed it.
 * OpenTutorialWindow checks whether the step is still open, makes the window, has
 * CreateTutorialPages put a page set in it, and waits for the result. TutorialInfo then handles
 * the paging: it borrows the window's buttons and keeps pageNum_, from which the visible page, the
 * page text and the buttons follow. The close button appears only on the last page, so the player
 * passes through all of them before Ok can be given.
 */
#include "frame/TutorialWindow.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "frame/Common.h"
#include "frame/DialogServices.h"
#include "frame/ModalLayer.h"
#include "frame/WindowLayout.h"
#include "savedata/UserData.h"
#include "server/TutorialStepUpdateFlow.h"
#include "ui/MenuRoot.h"
#include "ui/TabButtons.h"

using ButtonColor = ChangeButtonStates::ButtonColor;
using TextColor = ChangeButtonStates::TextColor;

/* ---------------------------------------------------------------- pages */

void TutorialInfo::ShowOnly(int page)
{
    // Every page is set on each call, not just the old and the new one, so the result does not
    // depend on what was visible before. Empty entries are skipped but keep their number.
    for (size_t i = 0; i < pages.size(); ++i)
        if (auto* p = pages[i].Get()) p->SetActive(static_cast<int>(i) == page);
}

void TutorialInfo::UpdatePageText()
{
    // pageNum_ counts from 0 and the text from 1: the first of three pages reads "1/3".
    if (auto* text = PageText.Get()) text->SetText(fmt::format("{}/{}", pageNum_ + 1, pages.size()));
}

void TutorialInfo::Initialize()
{
    auto* back = BackButton.Get();
    // The colour switcher is a component of the back button itself. Without a back button the Ref
    // stays empty, and the checks further on skip the colouring.
    changeButtonStates_ = engine::Ref<ChangeButtonStates>(back ? back->GetComponent<ChangeButtonStates>() : nullptr);
    if (pages.empty()) {
        // Nothing to page through: the window must still be closable.
        if (auto* close = CloseButton.Get()) {
            close->Owner()->SetActive(true);
            close->SetInteractable(true);
        }
        if (auto* next = NextButton.Get()) next->Owner()->SetActive(false);
        return;
    }
    ShowOnly(0);
    pageNum_ = 0;
    // Holds the index of the last page, not the count: three pages give 2. The click handlers
    // compare pageNum_ with it directly.
    numberOfPages_ = static_cast<int>(pages.size()) - 1;
    auto* next = NextButton.Get();
    auto* close = CloseButton.Get();
    // The first page is also the last one here, so close is offered at once and next is hidden.
    if (pages.size() == 1) {
        if (next) next->Owner()->SetActive(false);
        if (close) {
            close->Owner()->SetActive(true);
            close->SetInteractable(true);
        }
    } else {
        if (next) {
            next->Owner()->SetActive(true);
            next->SetInteractable(true);
        }
        if (close) close->Owner()->SetActive(false);
    }
    if (back) back->Owner()->SetActive(true);
    if (auto* states = changeButtonStates_.Get()) states->Switching(ButtonColor::Gray, TextColor::White, false);
    engine::Ref<TutorialInfo> self(this);
    // Listeners are added on each call and not removed, so Initialize must run once for a set of
    // buttons; after a second run one click would turn two pages.
    if (next) next->OnClick().Add([self] { if (self) self->OnClickNextButton(); });
    if (back) back->OnClick().Add([self] { if (self) self->OnClickBackButton(); });
    UpdatePageText();
}

void TutorialInfo::OnClickNextButton()
{
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::Yes);
    // The limit keeps pageNum_ inside the list even if a click comes on the last page. The sound
    // is played either way.
    if (pageNum_ < numberOfPages_) {
        ++pageNum_;
        ShowOnly(pageNum_);
    }
    auto* next = NextButton.Get();
    // With three pages the first click goes from 0 to 1 and leaves next in place; the second goes
    // from 1 to 2, which equals numberOfPages_, so next gives way to close.
    if (pageNum_ == numberOfPages_) {
        if (next) {
            next->SetInteractable(false);
            next->Owner()->SetActive(false);
        }
        if (auto* close = CloseButton.Get()) close->Owner()->SetActive(true);
    } else if (next) {
        next->SetInteractable(true);
    }
    if (pageNum_ > 0)
        if (auto* states = changeButtonStates_.Get()) states->Switching(ButtonColor::Purple, TextColor::White, true);
    UpdatePageText();
}

void TutorialInfo::OnClickBackButton()
{
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::No);
    if (pageNum_ > 0) {
        --pageNum_;
        ShowOnly(pageNum_);
    }
    // Going back from page 2 to 1 keeps the button purple, since page 0 is still before it; from 1
    // to 0 it turns grey.
    if (auto* states = changeButtonStates_.Get()) {
        if (pageNum_ > 0) states->Switching(ButtonColor::Purple, TextColor::White, true);
        else states->Switching(ButtonColor::Gray, TextColor::White, false);
    }
    // Undoes what the last page did: next was hidden and made non-interactable there, so both are
    // restored, and close is hidden again. With a single page the test is 0 < 0, and close stays.
    if (pageNum_ < numberOfPages_) {
        if (auto* next = NextButton.Get()) {
            next->SetInteractable(true);
            next->Owner()->SetActive(true);
        }
        if (auto* close = CloseButton.Get()) close->Owner()->SetActive(false);
    }
    UpdatePageText();
}

/* ---------------------------------------------------------------- window */

void TutorialWindow::CreateTutorialPages(const engine::assets::TemplateReference& pageSet)
{
    auto* storage = tutorialStorage.Get();
    if (!storage) return;
    auto* copy = pageSet.Instantiate(*storage);
    auto* info = copy ? copy->GetComponentInChildren<TutorialInfo>(true) : nullptr;
    if (!info) {
        engine::Log::Error("チュートリアルのページがありません: {}", pageSet.key);
        return;
    }
    pages_ = engine::Ref<TutorialInfo>(info);
    // The page set takes over the controls of the window around it. This must come before
    // Initialize, which reads these fields to set up the buttons and add the listeners.
    info->NextButton = nextButton;
    info->BackButton = backButton;
    info->CloseButton = closeButton;
    info->PageText = pageText;
    if (auto* title = titleText.Get()) title->SetText(info->TutorialName());
    info->Initialize();
}

/* ---------------------------------------------------------------- manager */

engine::Task<void> TutorialWindowManager::OpenTutorialWindow(engine::assets::TemplateReference pageSet,
                                                             TN::Data::TutorialStepType tutorialStepType)
{
    auto* hub = Common::Instance();
    if (!hub || !hub->UserData()) co_return;
    // The steps are flags in one value of the user's state. A step already set ends here, before
    // any window is made, so callers may ask on every visit.
    if (TN::Data::HasFlag(hub->UserData()->StateInfo.TutorialStep, tutorialStepType)) co_return;
    auto* menu = hub->MenuLayerRoot();
    auto* layer = menu ? menu->ModalLayer() : nullptr;
    if (!layer) co_return;
    // The awaits below can outlast the layer and the instance. Both are kept as Refs and looked up
    // again afterwards; the raw pointers are used only up to the push.
    engine::Ref<ModalLayer> layerRef(layer);
    auto* instance = hub->tutorialWindow.Instantiate(*layer->Owner());
    auto* window = instance ? instance->GetComponentInChildren<TutorialWindow>(true) : nullptr;
    if (!window) {
        engine::Log::Error("チュートリアルのウィンドウを作れません");
        engine::assets::ObjectTemplates::ReleaseInstance(instance);
        co_return;
    }
    engine::Ref<engine::SceneObject> instanceRef(instance);
    // Filled before the push, so the window opens with its first page and the right buttons.
    window->CreateTutorialPages(pageSet);
    auto result = co_await layer->PushWithWaitClose<TutorialWindowDialogResult>(window, 200, 200, 200, 200);
    // Ok is what the template gives the close button. Any other result skips the update, and the
    // step is not reported as done.
    if (result == TutorialWindowDialogResult::Ok) {
        auto code = co_await TutorialStepUpdateFlow::ExecuteAsync(tutorialStepType);
        if (code == TN::Network::SceneResultCode::ReturnToTitle) {
            // The layer's windows are closed before the title is asked for. If the layer is
            // already gone there is nothing to close, and the return to the title still happens.
            if (auto* l = layerRef.Get()) co_await l->CloseAllAsync(200, 200);
            Common::ReturnToTitle();
        }
    }
    // Reached with every result. The check covers an instance that has disappeared in the
    // meantime, for example while the layer was being closed.
    if (auto* object = instanceRef.Get()) engine::assets::ObjectTemplates::ReleaseInstance(object);
}

/* ---------------------------------------------------------------- template */

namespace Frame {

void RegisterTutorialWindowTemplate(engine::assets::ObjectTemplates& templates)
{
    templates.Register(kTutorialWindowTemplate, [](engine::SceneObject& root) {
        WindowLayout::kit.Place(root.AddComponent<engine::ui::RectTransform>(),
                                {.anchor = {0.05f, 0.2f}, .stretchTo = engine::Vec2{0.95f, 0.8f}});
        root.AddComponent<engine::ui::Image>();  // the panel
        auto* window = root.AddComponent<TutorialWindow>();
        auto* animator = root.AddComponent<engine::Animator>();
        animator->SetController(CommonWindowAnimation::MakeController(0.25, 0.2));
        auto* animation = root.AddComponent<CommonWindowAnimation>();
        animation->windowAnimator = engine::Ref<engine::Animator>(animator);
        window->windowAnimation = engine::Ref<CommonWindowAnimation>(animation);
        // The root covers 90 % × 60 % of the 1080 × 1920 reference screen.
        const engine::Vec2 size{972, 1152};
        // Gives -1152 / 2 + 90 = -486, which is 90 above the lower edge at -576. The page text and
        // the three buttons share this height.
        const float buttonRow = -size.y / 2 + 90;
        window->titleText = WindowLayout::Heading(root, size, "");
        window->pageText = WindowLayout::Label(root, "Page", "", 34, {.offset = {0, buttonRow}, .size = {300, 60}});
        // An empty area as large as the window; CreateTutorialPages instantiates the page set
        // under it.
        window->tutorialStorage = engine::Ref<engine::SceneObject>(engine::ui::CreateStretchedUiObject(root, "Storage")->Owner());
        auto* back = WindowLayout::Button(root, "Back", "もどる", {.offset = {-300, buttonRow}, .size = {240, 100}}).Get();
        // Must be on the back button's own object, because Initialize looks for it there.
        auto* states = back->Owner()->AddComponent<ChangeButtonStates>();
        states->button = engine::Ref<engine::ui::Button>(back);
        // Grey while there is no page to go back to, purple once there is.
        states->buttonImage = engine::Ref<engine::ui::Image>(back->GetComponent<engine::ui::Image>());
        states->purpleSprite = engine::assets::ShippedSprite("Common/ButtonPurple");
        states->graySprite = engine::assets::ShippedSprite("Common/ButtonGray");
        // Next, or close on the last page, in one place.
        const LookKit::Layout forward{.offset = {300, buttonRow}, .size = {240, 100}};
        auto* next = WindowLayout::Button(root, "Next", "つぎへ", forward).Get();
        // Next and close overlap exactly, so only one may be active at a time; Initialize and the
        // click handlers see to that.
        auto* close = WindowLayout::Button(root, "Close", "とじる", forward).Get();
        window->backButton = engine::Ref<engine::ui::Button>(back);
        window->nextButton = engine::Ref<engine::ui::Button>(next);
        window->closeButton = engine::Ref<engine::ui::Button>(close);
        window->CloseButtonResult = TutorialWindowDialogResult::Ok;

    });
}

}  // namespace Frame
