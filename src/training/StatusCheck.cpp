/*
 * Runs the dialogs that lead from the status screen to a training mini game.
 * StatusCheck::StatusWindowFlow loads and pushes the status window and waits for a choice;
 * TwoWindows then shows the start confirmation and returns the hearts to spend, or -1 to go back.
 * A result of 0 or more goes to OnSelectGame, which takes the hearts, stores the scene argument
 * and loads the scene. The windows fill themselves from the training table, the player data and a
 * shared TrainingSelect. open_ spans the whole flow and keeps a second one from starting.
 */
#include "training/StatusCheck.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "frame/Common.h"
#include "frame/CommonWindowAnimation.h"
#include "frame/ModalLayer.h"
#include "master/TrainingsMaster.h"
#include "savedata/UserData.h"
#include "training/MiniGameRecords.h"
#include "training/TrainingNextQuota.h"
#include "training/TrainingSelect.h"
#include "ui/CharacterConversion.h"
#include "ui/MenuHeader.h"
#include "ui/MenuRoot.h"
#include "ui/assets/AssetReferenceInstanceCache.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundAssets.h"

namespace {

// Takes a pointer to member, so callers name the sound without needing the hub; a missing hub,
// sound set, clip or audio manager makes it silent.
void PlayButton(SoundInfo CommonButtonSounds::*which)
{
    auto* hub = Common::Instance();
    auto* sounds = hub ? hub->ButtonSounds() : nullptr;
    if (!sounds || !HasClip(sounds->*which)) return;
    if (auto* audio = hub->AudioManager()) audio->Play(sounds->*which);
}

// Gives null when the hub or its menu root is missing, so the flows check the result before they
// push a window.
ModalLayer* Layer()
{
    auto* hub = Common::Instance();
    auto* menu = hub ? hub->MenuLayerRoot() : nullptr;
    return menu ? menu->ModalLayer() : nullptr;
}

// The screen's TrainingSelect, found by the name of its object.
TrainingSelect* FindTrainingSelect()
{
    auto* e = engine::Engine::Current();
    if (!e) return nullptr;
    // A scene whose object lacks the component is passed over and the search goes on; the first
    // match wins.
    for (auto* scene : e->GetSceneManager().LoadedScenes())
        if (auto* object = scene->FindDeep("TrainingSelect"))
            if (auto* select = object->GetComponent<TrainingSelect>()) return select;
    return nullptr;
}

// Returns a pointer into the master table, not a copy, or null when the table is not there or has
// no such id.
const TrainingsMasterData* RowOf(int id)
{
    const auto& rows = TrainingsMaster::Instance().Items;
    if (!rows) return nullptr;
    for (const auto& row : *rows)
        if (TrainingSelect::SameId(row.Id(), id)) return &row;
    return nullptr;
}

void Show(engine::ui::Image* image, bool shown)
{
    if (image) image->Owner()->SetActive(shown);
}

}  // namespace

const std::string& StatusNames::Of(int statusType) const
{
    // The function returns a reference, so the out-of-range case needs a string that outlives the
    // call.
    static const std::string none;
    return statusType >= 0 && statusType < 5 ? names[static_cast<size_t>(statusType)] : none;
}

float GaugeShare(int curExp, int nextExp)
{
    // A nextExp of 0 or less gives an empty gauge and avoids the division. Otherwise 30 of 120
    // gives 0.25, and the clamp keeps 150 of 120 at 1.
    if (nextExp <= 0) return 0.0f;
    return std::clamp(static_cast<float>(static_cast<double>(curExp) / nextExp), 0.0f, 1.0f);
}

/* ------------------------------------------------------------ gauges */

void StatusCheckGaugeSettings::Start()
{
    auto* select = trainingSelect.Get();
    if (!select) return;
    // The levels and gauges are filled for the five statuses first; the loop below then marks the
    // statuses that the two recommended trainings raise.
    for (int s = 0; s < 5; ++s) SetStatus(s);
    const auto& rows = TrainingsMaster::Instance().Items;
    if (!rows) return;
    for (const auto& row : *rows) {
        const auto& ids = select->RecommendationId();
        if (!TrainingSelect::SameId(row.Id(), ids[0]) && !TrainingSelect::SameId(row.Id(), ids[1])) continue;
        // The status type comes from the table and is used as an index, so a row without a
        // matching gauge is skipped.
        if (row.StatusType >= statusGaugeInfos.size()) continue;
        auto& gauge = statusGaugeInfos[row.StatusType];
        Show(gauge.nameImageOff.Get(), true);
        Show(gauge.nameImageOn.Get(), true);
    }
}

void StatusCheckGaugeSettings::SetStatus(int statusType)
{
    auto* hub = Common::Instance();
    // The gauge list and the player's status list share one index but can differ in length, so
    // each is checked before use. A status outside either list leaves its gauge as it was.
    if (!hub || !hub->UserData() || statusType < 0 || statusType >= static_cast<int>(statusGaugeInfos.size())) return;
    const auto& values = hub->UserData()->TrainingInfo.statusValues;
    if (statusType >= static_cast<int>(values.size())) return;
    const auto& value = values[static_cast<size_t>(statusType)];
    auto& gauge = statusGaugeInfos[static_cast<size_t>(statusType)];
    if (auto* text = gauge.lvValueText.Get()) text->SetText(std::to_string(value.curLv));
    if (auto* slider = gauge.mainGauge.Get()) slider->SetValue(GaugeShare(value.curExp, value.nextExp));
}

/* ------------------------------------------------------------ the status window */

engine::SceneObject* StatusWindow::CreateRecommendedButton(int k)
{
    // k is 0 for the first recommendation and 1 for the second. It picks the id, the badge and the
    // position, while the row's status type picks the template and the sprite.
    auto* select = trainingSelect.Get();
    const auto* items = select ? select->Items() : nullptr;
    if (!select || !items || !contentRoot) return nullptr;
    const auto* row = RowOf(select->RecommendationId()[static_cast<size_t>(k)]);
    if (!row || row->StatusType >= items->buttonTemplates.size()) return nullptr;
    auto* object = engine::assets::ObjectTemplates::Shared().Instantiate(items->buttonTemplates[row->StatusType],
                                                                       *contentRoot->Owner());
    auto& badge = k == 0 ? recommendedStatusImage1 : recommendedStatusImage2;
    // The badge has its own bounds check because the sprite list can be shorter than the template
    // list.
    if (auto* image = badge.Get(); image && row->StatusType < items->recommendedStatusSprites.size())
        image->SetSprite(items->recommendedStatusSprites[row->StatusType]);
    // The two buttons share one parent and are set apart by their y position, 90 for the first and
    // -90 for the second.
    if (object)
        if (auto* rect = object->GetComponent<engine::ui::RectTransform>())
            rect->SetAnchoredPosition({0, k == 0 ? 90.0f : -90.0f});
    return object;
}

void StatusWindow::Start()
{
    ResetState();
    enterId = engine::Animator::StringToHash("Enter");
    if (!trainingSelect) {
        trainingSelect = engine::Ref<TrainingSelect>(FindTrainingSelect());
        // The gauges' own Start returns at once without a TrainingSelect, so they are handed the
        // one found here.
        if (auto* gauges = statusCheckGaugeSettings.Get()) gauges->trainingSelect = trainingSelect;
    }
    for (int k = 0; k < 2; ++k) {
        auto* object = CreateRecommendedButton(k);
        auto* button = object ? object->GetComponent<TrainingSelectButton>() : nullptr;
        // A recommendation without a usable button leaves its members unset, which the check on
        // button1 and button2 below relies on.
        if (!button) continue;
        (k == 0 ? button1 : button2) = engine::Ref<engine::ui::Button>(object->GetComponent<engine::ui::Button>());
        (k == 0 ? buttonImage1 : buttonImage2) = button->gameImage;
        (k == 0 ? buttonText1 : buttonText2) = button->nameText;
    }
    auto* select = trainingSelect.Get();
    // The labels, pictures and quota text are filled in together once both buttons exist; with one
    // of them missing this whole block is skipped.
    if (button1 && button2 && select) {
        const auto* row1 = RowOf(select->RecommendationId()[0]);
        const auto* row2 = RowOf(select->RecommendationId()[1]);
        const auto& images = select->MiniGameImages();
        if (row1 && buttonText1) buttonText1->SetText(row1->TrainingName);
        if (row2 && buttonText2) buttonText2->SetText(row2->TrainingName);
        // The count check comes before at, which throws for an id without a picture.
        if (row1 && buttonImage1 && images.count(row1->Id())) buttonImage1->SetSprite(images.at(row1->Id()));
        if (row2 && buttonImage2 && images.count(row2->Id())) buttonImage2->SetSprite(images.at(row2->Id()));
        if (auto* quota = trainingNextQuota.Get()) quota->SetLevelText(select->MainStoryConditionsIndex());
        SetCancelOnTouchBackground(true);
        Owner()->SetName("StatusWindow");
    }
    // Wired last, because button1 and button2 are filled in by the loop above.
    WireButtons();
}

engine::Task<void> StatusWindow::OpenAsync()
{
    // The window can be destroyed while the base class is still opening it. The Ref is therefore
    // tested before appearanceAnim, which is a member of this window. enterId is set in Start, so
    // Start has to run before the trigger is fired.
    engine::Ref<StatusWindow> self(this);
    co_await ButtonWindow::OpenAsync();
    if (self && appearanceAnim) appearanceAnim->SetTrigger(enterId);
}

/* ------------------------------------------------------------ the start confirmation */

int GameStartConfirmationWindow::Hearts()
{
    auto* hub = Common::Instance();
    return hub && hub->UserData() ? hub->UserData()->Info.currentDokidoki : 0;
}

// Without hearts the labels leave out the effect line. With 12 hearts the third label names an
// effect of 12 times, with the number put through ConvertToFullWidth to match the digits of the
// other two.
std::array<std::string, 3> GameStartConfirmationWindow::OptionLabels(int currentDokidoki)
{
    if (currentDokidoki <= 0) return {"♥×１", "♥×３", "♥×ALL"};
    return {"♥×１\n効果１倍", "♥×３\n効果３倍！",
            "♥×ALL\n効果" + CharacterConversion::ConvertToFullWidth(std::to_string(currentDokidoki)) + "倍！"};
}

void GameStartConfirmationWindow::SetAppearance(int id, int currentDokidoki)
{
    // The search by object name is needed just when the caller has not set trainingSelect; the
    // result is stored for later use.
    auto* select = trainingSelect ? trainingSelect.Get() : FindTrainingSelect();
    trainingSelect = engine::Ref<TrainingSelect>(select);
    const auto* items = select ? select->Items() : nullptr;
    // An unknown id leaves the icon, the status text and its colour alone, but the button labels
    // and the window settings below are still applied.
    if (const auto* row = RowOf(id)) {
        if (items && contentRoot && row->StatusType < items->iconTemplates.size()) {
            if (auto* icon = engine::assets::ObjectTemplates::Shared().Instantiate(items->iconTemplates[row->StatusType],
                                                                                  *contentRoot->Owner()))
                if (auto* part = icon->GetComponent<TrainingIcon>()) {
                    const auto& images = select->MiniGameImages();
                    if (auto* image = part->GameImage(); image && images.count(row->Id()))
                        image->SetSprite(images.at(row->Id()));
                    if (auto* name = part->GameName()) name->SetText(row->TrainingName);
                }
        }
        if (auto* text = upStatusText.Get()) text->SetText(StatusNames().Of(row->StatusType) + " UP!");
        if (auto* bg = statusNameBg.Get(); bg && items && row->StatusType < items->statusColors.size())
            bg->SetColor(items->statusColors[row->StatusType]);
    }
    // The labels use the count passed in, while the buttons are switched on and off from Hearts.
    auto labels = OptionLabels(currentDokidoki);
    for (size_t i = 0; i < 3; ++i)
        if (auto* text = startButtonTexts[i].Get()) text->SetText(labels[i]);
    SetCancelOnTouchBackground(false);
    Owner()->SetName("ConfirmationWindow");
}

void GameStartConfirmationWindow::Start()
{
    ResetState();
    if (!trainingSelect) trainingSelect = engine::Ref<TrainingSelect>(FindTrainingSelect());
    // The click handlers capture a Ref and look the window up on each click, so a click that comes
    // after its destruction does nothing.
    engine::Ref<GameStartConfirmationWindow> self(this);
    auto bind = [self](engine::ui::Button* button, void (GameStartConfirmationWindow::*handler)()) {
        if (button) button->OnClick().Add([self, handler] {
            if (auto* w = self.Get()) (w->*handler)();
        });
    };
    bind(startButtons[0].Get(), &GameStartConfirmationWindow::OnButtonClicked1);
    bind(startButtons[1].Get(), &GameStartConfirmationWindow::OnButtonClicked2);
    bind(startButtons[2].Get(), &GameStartConfirmationWindow::OnButtonClicked3);
    // Sets the first choice and the matching button states, so the window does not depend on how
    // its template was saved.
    CheckPounding();
}

void GameStartConfirmationWindow::Choose(ButtonState state)
{
    buttonState = state;
    // Maps the state to a button index; Dokidoki0 gives -1, which matches no button, so none is
    // shown as chosen.
    int chosen = state == ButtonState::Dokidoki1 ? 0 : state == ButtonState::Dokidoki3 ? 1 : state == ButtonState::DokidokiMax ? 2 : -1;
    for (int i = 0; i < 3; ++i) {
        if (auto* image = startButtonImages[static_cast<size_t>(i)].Get()) image->SetColor(buttonColors[i == chosen ? 1 : 0]);
        if (auto* button = startButtons[static_cast<size_t>(i)].Get()) {
            // The chosen amount is switched off but shown in its colour, not as disabled.
            button->SetTransition(i == chosen ? engine::ui::Button::Transition::None : engine::ui::Button::Transition::ColorTint);
            // This switches on the two buttons that are not chosen without looking at the hearts.
            // Callers have to switch the three-heart button off again afterwards when the player
            // holds fewer than 3.
            button->SetInteractable(i != chosen);
        }
    }
}

void GameStartConfirmationWindow::CheckPounding()
{
    int hearts = Hearts();
    if (hearts != 0) {
        // One heart is the default. With 2 hearts, Choose switches on the other two buttons, and
        // the lines below then switch the three-heart button off again.
        Choose(ButtonState::Dokidoki1);
        if (auto* b = startButtons[2].Get()) b->SetInteractable(true);
        if (auto* b = startButtons[1].Get()) b->SetInteractable(hearts >= 3);
        if (auto* a = attentionTexts[0].Get()) a->SetActive(false);
        if (auto* a = attentionTexts[1].Get()) a->SetActive(true);
    } else {
        // Without hearts nothing is chosen and the three buttons are off, so SpentHearts gives 0.
        // The two attention texts swap places with the other branch.
        Choose(ButtonState::Dokidoki0);
        for (auto& b : startButtons)
            if (b) b->SetInteractable(false);
        if (auto* a = attentionTexts[0].Get()) a->SetActive(true);
        if (auto* a = attentionTexts[1].Get()) a->SetActive(false);
    }
}

void GameStartConfirmationWindow::OnButtonClicked1()
{
    PlayButton(&CommonButtonSounds::tabButtonSe);
    int hearts = Hearts();
    // The sound has already played by now, so a refused click is still heard.
    if (hearts <= 0) return;
    if (buttonState != ButtonState::Dokidoki1) Choose(ButtonState::Dokidoki1);
    // Runs even when the choice has not changed, so the buttons follow a heart count that has
    // changed since the last click.
    if (auto* b = startButtons[2].Get()) b->SetInteractable(true);
    if (auto* b = startButtons[1].Get()) b->SetInteractable(hearts >= 3);
}

void GameStartConfirmationWindow::OnButtonClicked2()
{
    PlayButton(&CommonButtonSounds::tabButtonSe);
    // With at least 3 hearts the other two amounts are affordable as well, so what Choose switches
    // on needs no correction here.
    if (Hearts() < 3 || buttonState == ButtonState::Dokidoki3) return;
    Choose(ButtonState::Dokidoki3);
}

void GameStartConfirmationWindow::OnButtonClicked3()
{
    PlayButton(&CommonButtonSounds::tabButtonSe);
    int hearts = Hearts();
    if (hearts <= 0) return;
    if (buttonState != ButtonState::DokidokiMax) Choose(ButtonState::DokidokiMax);
    if (auto* b = startButtons[0].Get()) b->SetInteractable(true);
    // Choose has just switched this button on, so the limit of 3 has to be applied after it.
    if (auto* b = startButtons[1].Get()) b->SetInteractable(hearts >= 3);
}

// With 12 hearts the choices give 1, 3 or 12, and no choice gives 0. The 0 still means a started
// game, unlike the -1 that TwoWindows returns for going back.
int GameStartConfirmationWindow::SpentHearts(int currentDokidoki) const
{
    switch (buttonState) {
    case ButtonState::Dokidoki1: return 1;
    case ButtonState::Dokidoki3: return 3;
    case ButtonState::DokidokiMax: return currentDokidoki;
    default: return 0;
    }
}

/* ------------------------------------------------------------ the heart confirmation */

namespace {

// An unset text reads as an empty string, so the getters below need no check of their own.
std::string TextOf(const engine::Ref<engine::ui::Text>& text) { return text ? text->GetText() : std::string(); }

void SetTextOf(const engine::Ref<engine::ui::Text>& text, const std::string& value)
{
    if (auto* t = text.Get()) t->SetText(value);
}

}  // namespace

std::string DokidokiConfirmationWindow::Title() const { return TextOf(titleText); }
void DokidokiConfirmationWindow::SetTitle(const std::string& text) { SetTextOf(titleText, text); }
std::string DokidokiConfirmationWindow::Explanation() const { return TextOf(explanationText); }
void DokidokiConfirmationWindow::SetExplanation(const std::string& text) { SetTextOf(explanationText, text); }
std::string DokidokiConfirmationWindow::DokidokiNum() const { return TextOf(dokidokiNumText); }
void DokidokiConfirmationWindow::SetDokidokiNum(const std::string& text) { SetTextOf(dokidokiNumText, text); }

void DokidokiConfirmationWindow::SetAppearance(int id, int consumptionDokidoki)
{
    // An unknown id keeps the earlier title and explanation; the heart number is written either
    // way, so an amount of 3 shows as "♡× 3".
    if (const auto* row = RowOf(id)) {
        SetTitle(row->TrainingName);
        SetExplanation(StatusNames().Of(row->StatusType) + " が上がるよ！");
    }
    SetDokidokiNum("♡× " + std::to_string(consumptionDokidoki));
    SetCancelOnTouchBackground(true);
    Owner()->SetName("DoikidokiWindow");
}

void DokidokiConfirmationWindow::Start()
{
    ResetState();
    if (!trainingSelect) trainingSelect = engine::Ref<TrainingSelect>(FindTrainingSelect());
}

/* ------------------------------------------------------------ the flows */

engine::Task<std::unique_ptr<AssetReferenceInstanceCache>> StatusCheck::LoadWindow(std::string key)
{
    // Lives in the coroutine's frame, so touches stay blocked across the wait and are released
    // when the load ends. The key is taken by value for the same reason: the caller's string need
    // not last that long.
    Common::TouchBlockRegion block;
    // Made on the dialog layer's canvas, where the stack shows it.
    auto* layer = Layer();
    auto* root = layer && layer->contentRootTransform ? layer->contentRootTransform->Owner() : nullptr;
    // The result can be empty after the wait, so callers check it. The cache passes to them, and
    // they dispose of it once the window has been taken off the stack.
    auto cache = std::make_unique<AssetReferenceInstanceCache>(key, root, false, true);
    co_await cache->Wait();
    co_return cache;
}

void StatusCheck::OpenStatusCheckWindow()
{
    if (open_) return;  // one flow at a time
    Spawn(StatusWindowFlow());
}

engine::Task<void> StatusCheck::StatusWindowFlow()
{
    // Set before the first wait, so a second tap during loading is turned away by
    // OpenStatusCheckWindow. Both ways out below set it back; without that the window could not be
    // opened again.
    open_ = true;
    PlayButton(&CommonButtonSounds::pushButtonSe);
    auto* layer = Layer();
    auto cache = co_await LoadWindow(statusWindowTemplate);
    auto* window = cache->Result() ? cache->Result()->GetComponent<StatusWindow>() : nullptr;
    if (!layer || !window) {
        engine::Log::Error("ステータスウィンドウを開けません");
        cache->Dispose();
        open_ = false;
        co_return;
    }
    engine::Ref<StatusWindow> ref(window);
    // Negative hearts mean that no game was chosen. 0 cannot serve for this, because a game can be
    // started without hearts.
    int id = -1, hearts = -1;
    co_await layer->Push(window, kInterval, kInterval);
    // Coming back from the confirmation with -1 leads to another wait on the same status window,
    // so the player can pick the other training or cancel.
    while (ref && ref->Result() != StatusWindowResult::Cancel) {
        auto result = co_await ref->WaitResult();
        if (result == StatusWindowResult::MiniGame1 || result == StatusWindowResult::MiniGame2) {
            auto* select = trainingSelect.Get();
            if (!select) break;
            // The recommendation is looked up at the time of the choice, with the index
            // CreateRecommendedButton uses for its k.
            id = select->RecommendationId()[result == StatusWindowResult::MiniGame1 ? 0 : 1];
            hearts = co_await TwoWindows(id);
            if (hearts >= 0) break;
        }
    }
    if (hearts >= 0) OnSelectGame(id, hearts);
    co_await layer->Pop(kInterval, kInterval);
    // Comes after the pop, because the window being closed is the cache's result.
    cache->Dispose();
    open_ = false;
}

engine::Task<int> StatusCheck::TwoWindows(int id)
{
    // This coroutine reads members after its waits, so it checks that the component still exists
    // before going on.
    engine::Ref<StatusCheck> self(this);
    PlayButton(&CommonButtonSounds::pushButtonSe);
    auto* layer = Layer();
    auto cache = co_await LoadWindow(miniGameStartConfirmationTemplate);
    auto* window = cache->Result() ? cache->Result()->GetComponent<GameStartConfirmationWindow>() : nullptr;
    if (!self || !layer || !window) {
        engine::Log::Error("開始確認ウィンドウを開けません");
        cache->Dispose();
        co_return -1;
    }
    auto* hub = Common::Instance();
    // Set before SetAppearance, which otherwise searches the loaded scenes for it.
    window->trainingSelect = trainingSelect;
    window->SetAppearance(id, hub && hub->UserData() ? hub->UserData()->Info.currentDokidoki : 0);
    engine::Ref<GameStartConfirmationWindow> ref(window);
    int hearts = -1;
    co_await layer->Push(window, kInterval, kInterval);
    // Results other than Start and Close lead to another wait. Close ends the loop with hearts
    // still -1, which sends the caller back to the status window.
    while (self && ref && ref->Result() != GameStartConfirmationResult::Close) {
        auto result = co_await ref->WaitResult();
        if (result == GameStartConfirmationResult::Start) {
            hub = Common::Instance();
            // Worked out before the stack is closed, while the window that holds the choice is
            // known to exist. The player's count is read again here because the all-hearts choice
            // spends what is held now.
            hearts = ref->SpentHearts(hub && hub->UserData() ? hub->UserData()->Info.currentDokidoki : 0);
            co_await layer->CloseAllAsync(kInterval, kInterval);
            break;
        }
    }
    if (self) co_await layer->Pop(kInterval, kInterval);
    cache->Dispose();
    co_return hearts;
}

void StatusCheck::OnSelectGame(int id, int useDokidoki)
{
    auto* hub = Common::Instance();
    if (!hub || !hub->UserData()) return;
    auto& info = hub->UserData()->Info;
    // Never more hearts than the player holds.
    useDokidoki = std::clamp(useDokidoki, 0, std::max(0, info.currentDokidoki));
    if (info.currentDokidoki > 0) {
        info.currentDokidoki -= useDokidoki;
        // The header shows the heart count, so it is refreshed right after the deduction.
        if (auto* menu = hub->MenuLayerRoot())
            if (auto* header = menu->MenuHeader()) header->UpdateDokidokiInfo();
    }
    // Stays 0 when the list has no entry for this training.
    int numberOfPlays = 0;
    if (auto* select = trainingSelect.Get())
        for (const auto& entry : select->MiniGameInfoList())
            if (entry.trainingId == id) {
                numberOfPlays = entry.cntPlay;
                break;
            }
    const auto* row = RowOf(id);
    if (!row) return;
    if (auto* audio = hub->AudioManager()) audio->StopAll(AudioManager::AudioSourceName_BgmMenu);
    MiniGameSceneArgument argument;
    argument.id = static_cast<int>(row->Id());
    argument.useDokidoki = useDokidoki;
    argument.assetAddress = row->AssetName;
    argument.numberOfPlays = numberOfPlays;
    // Stored before the load is requested, so the argument is in place when the new scene starts.
    // It carries the clamped heart count, not the one first asked for.
    hub->SetSceneArgument(argument);
    Common::LoadScene(row->AssetName, true, true);
}
