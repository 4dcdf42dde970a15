/*
 * Lists the gift items the player holds and gives one of them to a chosen cat. StartSequence
 * fetches the list from the server into the player data, builds a cell per item and opens the cat
 * choice at once when the scene argument names a held gift. A click on a cell stores
 * presentItemIndex and opens the same dialog; closing it with Present reads the chosen tab and
 * spawns Give, which sends the gift and leaves for "Home". The index ties these steps together, so
 * it has to be set before the dialog opens. A failed request leads to the title instead.
 */
#include "shop/GiftScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "home/Home.h"
#include "home/InteriorCameraController.h"
#include "savedata/UserData.h"
#include "server/Network.h"
#include "shop/HubNetwork.h"
#include "shop/ShopDialogs.h"
#include "ui/TabButtons.h"
#include "ui/TextFormat.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"

/* ------------------------------------------------------------ the cat choice */

int ItemGiftCharaSelectDialog::SelectedCatIndex() const
{
    auto* tabs = catSelectTabButtonGroup.Get();
    return tabs ? tabs->CurrentTabIndex() : 0;
}

void ItemGiftCharaSelectDialog::Initialize(const GiftItem& giftItem)
{
    // The scene's text is kept as the format on the first call, because SetDescription then
    // overwrites it. Without the copy, a second gift would find no {0} left to fill and the dialog
    // would go on naming the first one.
    if (descriptionFormat.empty()) descriptionFormat = Description();
    SetDescription(FillFormat(descriptionFormat, {giftItem.Name}));
}

void ItemGiftCharaSelectDialog::Awake()
{
    InteriorWindowBase::Awake();
    engine::Ref<ItemGiftCharaSelectDialog> self(this);
    if (auto* tabs = catSelectTabButtonGroup.Get())
        tabs->AddTabChangedAction(
            [self] {
                if (auto* w = self.Get()) w->ShowName();
            },
            true);
}

void ItemGiftCharaSelectDialog::ShowName()
{
    // An index outside catNames clears the name: with five names, 0 to 4 show one and 5 gives an
    // empty text.
    int i = SelectedCatIndex();
    if (auto* text = charaNameText.Get())
        text->SetText(i >= 0 && i < static_cast<int>(catNames.size()) ? catNames[static_cast<size_t>(i)] : std::string());
}

/* ------------------------------------------------------------ a cell */

void GiftItemContentMenuItem::Initialize(std::uint32_t id, int num, std::function<void()> infoButtonClickedAction)
{
    // While the master table is not loaded its Items is null and FindItem is not called; the cell
    // is then treated like one with an unknown id. itemData_ falls back to a default GiftItem,
    // which OnCell refuses through its Id of 0.
    auto& table = GiftItemMaster::Instance();
    auto row = table.Items ? table.FindItem(id) : std::nullopt;
    itemData_ = row ? *row : GiftItem{};
    if (auto* text = nameText.Get()) text->SetText(itemData_.Name);
    if (auto* info = infoButton.Get(); info && infoButtonClickedAction) info->OnClick().Add(std::move(infoButtonClickedAction));
    if (auto* grade = gradeImage.Get()) {
        int g = itemData_.Grade;
        // A grade without a sprite gives nullptr, and the next line then hides the image: with
        // three sprites, grade 2 shows the last one and grade 3 shows nothing.
        grade->SetSprite(g >= 0 && g < static_cast<int>(gradeSprites.size()) ? gradeSprites[static_cast<size_t>(g)] : nullptr);
        grade->SetEnabled(row && grade->GetSprite());
    }
    // No row, no picture: the cell stays empty rather than showing a blank square.
    if (auto* thumbnail = thumbnailImage.Get()) thumbnail->SetEnabled(row.has_value());
    ContentMenuItemBase::Initialize(row ? GiftItemMaster::GetThumbnailPath(*row) : std::string(), row ? num : 0,
                                    row.has_value());
}

void GiftItemContentMenuItem::OnDestroy()
{
    // Clears the button's whole click list, not just the listener added in Initialize.
    if (auto* info = infoButton.Get()) info->OnClick().Clear();
    ContentMenuItemBase::OnDestroy();
}

/* ------------------------------------------------------------ the screen */

std::vector<TN::Network::ItemListUsesResponseBody::Item>& ItemGiftUIController::usesItems()
{
    // Shared stand-by list for when there is no hub or no player data, so that a reference can be
    // returned in that case too.
    static std::vector<TN::Network::ItemListUsesResponseBody::Item> none;
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    return data ? data->ItemInfo.usesItems : none;
}

void ItemGiftUIController::Awake()
{
    if (auto* c = canvas.Get()) c->SetEnabled(false);
    engine::Ref<ItemGiftUIController> self(this);
    if (auto* window = itemGiftCharaSelectDialog.Get())
        window->OnWindowClosed.Add([self](ItemGiftCharaSelectDialogButton* button) {
            auto* screen = self.Get();
            // Runs after the dialog closed by whichever button; a cancel, a missing button or a
            // screen that is gone ends here and nothing is sent. The cat is read from the tabs at
            // this moment, not when the dialog opened.
            if (!screen || !button || button->Result() != ItemGiftCharaSelectDialogResult::Present) return;
            int cat = screen->itemGiftCharaSelectDialog->SelectedCatIndex();
            screen->Spawn(screen->Give(cat));
        });
}

void ItemGiftUIController::Start() { Spawn(StartSequence()); }

void ItemGiftUIController::OpenSelectPresentTargetUI(const GiftItem& giftItem)
{
    auto* window = itemGiftCharaSelectDialog.Get();
    if (!window) return;
    window->Initialize(giftItem);
    window->Open();
}

engine::Task<void> ItemGiftUIController::StartSequence()
{
    engine::Ref<ItemGiftUIController> self(this);
    // Held until the coroutine returns, on the early exit to the title as well, so touches stay
    // blocked through loading, cell building and the fade.
    Common::TouchBlockRegion block;
    auto ready = Common::WaitForSceneReady(true, true);
    co_await ready;
    auto* network = HubNetwork("プレゼント");
    std::optional<TN::Network::ItemListUsesResponseBody> response;
    if (network) {
        auto request = network->ItemListUsesRequestAsync();
        response = co_await request;
    }
    // No server client, no answer and an answer other than Success are handled alike.
    if (!response || response->sceneCode != TN::Network::SceneResultCode::Success) {
        Common::ReturnToTitle();
        co_return;
    }
    // Replaced before the cells are made, because OnCell and Give look their index up in this same
    // list later.
    usesItems() = response->param.itemList;

    auto* hub = Common::Instance();
    if (auto* c = canvas.Get()) {
        c->SetEnabled(true);
        if (hub) c->SetWorldCamera(hub->UICamera());
    }
    auto* original = giftItemMenuItemBase.Get();
    // Cells go under contentRoot when the scene sets it, otherwise beside the template. With
    // neither, parent is null and the loop below makes no cells.
    auto* parent = contentRoot ? contentRoot->Owner() : original ? original->Parent() : nullptr;
    const auto& items = usesItems();
    for (size_t i = 0; i < items.size() && original && parent; ++i) {
        auto* copy = engine::Instantiate(*original, *parent);
        copy->SetActive(true);
        auto* cell = copy->GetComponent<GiftItemContentMenuItem>();
        if (!cell) continue;
        const int index = static_cast<int>(i);
        // The handlers hold an index and a Ref, not the item or a bare this, so a click reads the
        // current data and does nothing once the screen is gone.
        cell->Initialize(items[i].id, items[i].num, [self, index] {
            if (auto* screen = self.Get()) screen->OnCellInfo(index);
        });
        if (auto* button = cell->ActionButton())
            button->OnClick().Add([self, index] {
                if (auto* screen = self.Get()) screen->OnCell(index);
            });
        cells_.emplace_back(cell);
    }
    if (original) original->SetActive(false);

    if (hub)
        if (auto* argument = hub->SceneArgumentAs<SceneArgument>()) {
            // The id is copied out before the argument is cleared, since argument points at what
            // the hub holds. Clearing it keeps a later visit from preselecting the same gift
            // again.
            const auto id = argument->PresentItem.Id();
            hub->SetSceneArgument(nullptr);
            // The first held item with this id is taken. If the player holds none, no dialog opens
            // and the plain list is shown.
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].id == id) {
                    presentItemIndex = static_cast<int>(i);
                    OpenSelectPresentTargetUI(cells_.size() > i && cells_[i] ? cells_[i]->ItemData() : GiftItem{});
                    break;
                }
        }
    auto* audio = hub ? hub->AudioManager() : nullptr;
    if (audio && homeBgms) {
        auto music = audio->PlayBgm(homeBgms->GetCurrentTimeBgmClip(), 0.5f);
        co_await music;
    }
    if (auto* top = hub ? hub->TopScreenLayer() : nullptr)
        if (auto* fade = top->FadeInAndOut()) {
            auto fading = fade->FadeIn();
            co_await fading;
        }
    // Not reached when the sequence left for the title.
    started_ = true;
}

void ItemGiftUIController::OnCellInfo(int index)
{
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::Push);
    auto* window = itemInfoDialog.Get();
    // The index comes from the loop in StartSequence and cannot be negative, so the upper end and
    // a destroyed cell are what is checked.
    if (!window || index >= static_cast<int>(cells_.size()) || !cells_[static_cast<size_t>(index)]) return;
    window->Initialize(cells_[static_cast<size_t>(index)]->ItemData());
    window->Open();
}

void ItemGiftUIController::OnCell(int index)
{
    const auto& items = usesItems();
    if (index < 0 || index >= static_cast<int>(items.size()) || items[static_cast<size_t>(index)].num <= 0) return;
    if (index >= static_cast<int>(cells_.size()) || !cells_[static_cast<size_t>(index)]) return;
    // An item the tables do not know cannot be given (the server would refuse it).
    if (cells_[static_cast<size_t>(index)]->ItemData().Id() == 0) return;
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::Push);
    // Give reads this after the dialog has closed; the dialog itself does not carry the item's
    // index.
    presentItemIndex = index;
    OpenSelectPresentTargetUI(cells_[static_cast<size_t>(index)]->ItemData());
}

engine::Task<void> ItemGiftUIController::Give(int catIndex)
{
    const auto& items = usesItems();
    // giving_ stops a second gift while one is under way. It is not reset, because both ways out
    // of Give leave the scene.
    if (giving_ || presentItemIndex < 0 || presentItemIndex >= static_cast<int>(items.size())) co_return;
    giving_ = true;
    Common::ConnectingRegion connecting;
    Common::TouchBlockRegion block;
    // Copied before the request, so the master lookup after the wait does not depend on the list,
    // which the reply may have changed by then.
    const auto itemId = items[static_cast<size_t>(presentItemIndex)].id;
    auto* network = HubNetwork("プレゼント");
    std::optional<TN::Network::PresentItemResponseBody> response;
    if (network) {
        auto request = network->PresentItemRequestAsync(itemId, catIndex);
        response = co_await request;
    }
    if (!response || response->sceneCode != TN::Network::SceneResultCode::Success) {
        Common::ReturnToTitle();
        co_return;
    }
    auto* hub = Common::Instance();
    if (hub) hub->UpdateUserDataFromResponse(response->param);

    // The gift beside the cat in the room behind the list, when there is a room.
    InteriorCameraController* camera = nullptr;
    // Stops at the first loaded scene that has the camera. If none has it, camera stays null, the
    // placing is skipped and the gift still counts as given.
    if (auto* engine = engine::Engine::Current())
        for (auto* scene : engine->GetSceneManager().LoadedScenes())
            if ((camera = scene->FindComponent<InteriorCameraController>(true))) break;
    auto& gifts = GiftItemMaster::Instance();
    auto gift = gifts.Items ? gifts.FindItem(itemId) : std::nullopt;
    if (camera && gift) {
        // The wait polls IsDone instead of awaiting spawn directly, which is what lets it give up
        // after kSpawnWaitSeconds. The time is unscaled, so a changed time scale does not stretch
        // it.
        auto spawn = camera->SpawnGiftItem(*gift, catIndex);
        auto placed = engine::WaitUntil([&spawn] { return spawn.IsDone(); },
                                        engine::WaitBound(kSpawnWaitSeconds, engine::DelayType::Unscaled,
                                                          "the gift in the room"));
        co_await placed;
        if (!spawn.IsDone()) spawn.Forget();  // the room may still place it; the screen goes on
    }
    // Set before the load so that the home scene can find it; it carries whether the gift raised
    // the fan rank.
    if (hub) hub->SetSceneArgument(Home::SceneArgument(response->param.isFanrankUp));
    Common::LoadScene("Home", true, true);
}
