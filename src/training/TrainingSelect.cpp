/*
 * Runs the training select screen from scene start to the choice of a game. StartRoutine waits for
 * the trainings table, asks the server which trainings are open and recommended, loads icons and
 * item templates, then creates the buttons and fades in. The order is needed because button
 * creation reads what the request and the loads have stored. A button press carries a table row
 * index back to ShowConfirmationRoutine, which turns it into a training id and lets StatusCheck
 * ask for the hearts. Coroutines and listeners hold Refs to the component, since it can be
 * destroyed while they wait.
 */
#include "training/TrainingSelect.h"

#include <algorithm>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/json/JsonDefine.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/SceneGroupLoader.h"
#include "frame/TutorialWindow.h"
#include "master/TrainingsMaster.h"
#include "savedata/UserData.h"
#include "server/Network.h"
#include "training/NextQuotaJudgment.h"
#include "training/StatusCheck.h"
#include "ui/MenuHeader.h"
#include "ui/MenuRoot.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"

namespace TrainingItemsAssets {

// A colour as the items manifest writes it, opaque white by default. LoadItemsData copies it into
// the engine's own colour type, so the JSON form stays out of the rest of the screen.
struct ColorRef {
    float r = 1, g = 1, b = 1, a = 1;
};
TN_JSON_DEFINE(ColorRef, r, g, b, a)

struct ItemsRef {
    // The manifest as read, holding names and not loaded assets. buttonTemplates is indexed by
    // status type, so the order of its entries in the manifest carries meaning.
    std::vector<ColorRef> statusColors;
    std::vector<std::string> iconTemplates;
    std::vector<std::string> buttonTemplates;
    std::vector<std::string> recommendedStatusSprites;
};
TN_JSON_DEFINE(ItemsRef, statusColors, iconTemplates, buttonTemplates, recommendedStatusSprites)

}  // namespace TrainingItemsAssets

namespace {
// The least number of button and icon templates LoadItemsData accepts, one for each status type 0
// to 4.
constexpr int kStatusCount = 5;
}

/* ------------------------------------------------------------ buttons */

void TrainingSelectButton::Start()
{
    // The listener keeps a Ref, so a click that arrives after this component is gone is ignored.
    engine::Ref<TrainingSelectButton> self(this);
    if (auto* button = GetComponent<engine::ui::Button>())
        button->OnClick().Add([self] {
            if (auto* b = self.Get()) b->OnClick();
        });
}

void TrainingSelectButton::RecommendedSwitching(bool enable)
{
    if (auto* mark = recommendedMark.Get()) mark->SetActive(enable);
}

// Makes one training button under contentRoot from the template of its status type, and places and
// fills it. Returns null when the content or the items are absent, when statusType lies outside
// buttonTemplates, or when instantiation fails, so callers must check the result.
engine::SceneObject* TrainingButtonCreator::Create(const std::string& gameNmae, int statusType,
                                                   std::shared_ptr<const engine::ui::Sprite> gameImage)
{
    auto* select = GetComponent<TrainingSelect>();
    auto* root = contentRoot.Get();
    const auto* items = select ? select->Items() : nullptr;
    if (!root || !items || statusType < 0 || statusType >= static_cast<int>(items->buttonTemplates.size()))
        return nullptr;
    auto* object = engine::assets::ObjectTemplates::Shared().Instantiate(
        items->buttonTemplates[static_cast<size_t>(statusType)], *root->Owner());
    if (!object) return nullptr;
    // One row per button, from the top of the content.
    if (auto* rect = object->GetComponent<engine::ui::RectTransform>()) {
        // The new object is already a child of the content, hence the minus one: the first button
        // gets index 0. With a content height of 1100 that gives y = 550 - 100 = 450, and the next
        // gets 250. Any other child under the content would shift the rows down.
        float index = static_cast<float>(root->Owner()->ChildCount() - 1);
        rect->SetAnchoredPosition({0, root->SizeDelta().y / 2 - 100 - 200 * index});
    }
    if (auto* button = object->GetComponent<TrainingSelectButton>()) {
        if (auto* image = button->GameImage()) image->SetSprite(std::move(gameImage));
        if (auto* text = button->NameText()) text->SetText(gameNmae);
    }
    return object;
}

/* ------------------------------------------------------------ the request */

engine::Task<std::optional<TN::Network::RecommendedTrainingsResponseBody>> TrainingSelectFlow::Execute()
{
    // There are three outcomes: an empty optional without a network or after an exception, a
    // failed answer that is logged but still returned, and a good answer. Callers therefore have
    // to look inside the answer as well as test that there is one.
    std::optional<TN::Network::RecommendedTrainingsResponseBody> answer;
    if (!network) co_return answer;
    // Blocks touches for the length of the request. As a local it is released on each way out,
    // including after an exception.
    Common::TouchBlockRegion block;
    try {
        answer = co_await network->RecommendedTrainingRequestAsync();
        if (answer && !answer->IsSuccess())
            engine::Log::Warning("通信エラー({0}) : {1}", answer->error.code, answer->error.message);
    } catch (const std::exception& e) {
        engine::Log::Warning("{}", e.what());
        answer.reset();
    }
    co_return answer;
}

engine::Task<TN::Network::SceneResultCode> TrainingSelect::ServerRequest()
{
    // Without a hub the flow gets a null network and yields no answer, so this coroutine returns
    // Error and needs no check of its own.
    auto* hub = Common::Instance();
    TrainingSelectFlow flow(hub ? hub->Network() : nullptr);
    auto answer = co_await flow.Execute();
    // Only a successful answer is stored: a failed one would wipe the
    // player's status values with its empty ones.
    if (!answer || !answer->IsSuccess() || answer->sceneCode != TN::Network::SceneResultCode::Success)
        co_return answer ? answer->sceneCode : TN::Network::SceneResultCode::Error;
    const auto& param = answer->param;
    if (hub && hub->UserData()) hub->UserData()->TrainingInfo.statusValues = param.statusValues;
    statusValues = param.statusValues;
    // Takes at most two ids. If the server sends one, recommendationId[1] keeps the value it had.
    for (size_t i = 0; i < 2 && i < param.trainingIds.size(); ++i) recommendationId[i] = param.trainingIds[i];
    liveName = param.liveName;
    miniGameInfoList = param.list;
    co_return answer->sceneCode;
}

/* ------------------------------------------------------------ assets */

engine::Task<void> TrainingSelect::GetGameImage()
{
    auto rows = TrainingsMaster::Instance().Items;
    if (!rows) co_return;
    auto& store = engine::assets::AssetStore::Shared();
    std::vector<std::pair<uint32_t, engine::assets::AssetHandle<engine::ui::Sprite>>> loads;
    for (const auto& row : *rows) {
        std::string key = "MiniGameIcon_" + std::to_string(row.Id());
        // A training whose icon is not in the catalogue is logged and skipped. It still gets its
        // button, only with a null image.
        if (!store.Locate(key)) {
            engine::Log::Warning("トレーニングのアイコン {} がカタログにありません", key);
            continue;
        }
        // Starts the loads before waiting for any, so they overlap and the wait below lasts about
        // as long as the slowest one, not the sum.
        loads.emplace_back(row.Id(), store.LoadAssetAsync<engine::ui::Sprite>(key));
    }
    engine::Ref<TrainingSelect> self(this);
    for (auto& [id, handle] : loads) {
        auto h = handle;
        auto done = engine::WaitUntil([h] { return h.IsDone(); });
        co_await done;
    }
    // The component may have been destroyed during the wait. Its OnDestroy has then already run
    // and can't release these handles, so they are released here and no member is touched.
    if (!self) {
        for (auto& [id, handle] : loads) store.Release(handle);
        co_return;
    }
    for (auto& [id, handle] : loads) {
        // The handle is kept even when its load gave no result, so that OnDestroy releases it too.
        // For a repeated id the first image wins.
        imageHandles_.push_back(handle);
        if (handle.Result() && !miniGameImages.count(id)) miniGameImages[id] = handle.Result();
    }
}

void TrainingSelect::RegisterMiniGameScenes()
{
    auto* hub = Common::Instance();
    auto* loader = hub ? hub->SceneGroupLoader() : nullptr;
    auto rows = TrainingsMaster::Instance().Items;
    if (!loader || !rows) return;
    std::vector<Utilities::SceneGroup> groups;
    for (const auto& row : *rows) {
        if (loader->ContainsGroup(row.AssetName)) continue;
        // Groups reach the loader only after the loop, so ContainsGroup can't see those gathered
        // in this pass. If two rows share an AssetName, the first row's scene is the one
        // registered.
        bool listed = std::any_of(groups.begin(), groups.end(), [&](const auto& g) { return g.name == row.AssetName; });
        if (listed) continue;  // one group per name
        // The names come from the server's table: they only name registered
        // scenes and groups, never files.
        groups.push_back({row.AssetName, {Utilities::SceneRef{row.SceneName, "", true}}});
    }
    loader->AddGroups(groups);
}

// Reads the manifest at address and loads what it names. On failure it returns null, and what was
// loaded up to then is released.
engine::Task<std::shared_ptr<TrainingItems>> TrainingSelect::LoadItemsData(std::string address, std::string* error)
{
    TrainingItemsAssets::ItemsRef ref;
    if (!co_await TrainingAssets::LoadManifest(address, &ref, error)) co_return nullptr;
    auto items = std::make_shared<TrainingItems>();
    for (const auto& c : ref.statusColors) items->statusColors.push_back({c.r, c.g, c.b, c.a});
    items->iconTemplates = ref.iconTemplates;
    items->buttonTemplates = ref.buttonTemplates;
    // Sized before the loop because the loads are given the address of each element; growing the
    // vector afterwards would leave them writing to freed memory.
    items->recommendedStatusSprites.resize(ref.recommendedStatusSprites.size());
    for (size_t i = 0; i < ref.recommendedStatusSprites.size(); ++i)
        items->assets.Sprite(ref.recommendedStatusSprites[i], &items->recommendedStatusSprites[i]);
    // These references only prove that the templates load; the items keep the keys. The vector has
    // its full size from the start and lives until the coroutine ends, so the addresses stay valid
    // during Wait. With five of each, icons fill slots 0 to 4 and buttons 5 to 9.
    std::vector<engine::assets::TemplateReference> check(ref.iconTemplates.size() + ref.buttonTemplates.size());
    size_t k = 0;
    for (const auto& key : ref.iconTemplates) items->assets.Template(key, &check[k++]);
    for (const auto& key : ref.buttonTemplates) items->assets.Template(key, &check[k++]);
    if (!co_await items->assets.Wait(error)) {
        items->assets.Release();
        co_return nullptr;
    }
    if (items->buttonTemplates.size() < kStatusCount || items->iconTemplates.size() < kStatusCount) {
        if (error) *error = address + ": 状態ごとのテンプレートが足りません";
        items->assets.Release();
        co_return nullptr;
    }
    co_return items;
}

/* ------------------------------------------------------------ the screen */

void TrainingSelect::Start() { Spawn(StartRoutine()); }

// Gives back what the screen loaded: the item assets, then the icon handles, and last the images
// taken from them. trainingItems_ is null if loading failed or never got that far.
void TrainingSelect::OnDestroy()
{
    if (trainingItems_) trainingItems_->assets.Release();
    trainingItems_.reset();
    auto& store = engine::assets::AssetStore::Shared();
    for (const auto& h : imageHandles_) store.Release(h);
    imageHandles_.clear();
    miniGameImages.clear();
}

engine::Task<void> TrainingSelect::StartRoutine()
{
    engine::Ref<TrainingSelect> self(this);
    {
        auto loaded = engine::WaitUntil([] { return TrainingsMaster::Instance().Items != nullptr; });
        co_await loaded;
    }
    // Held through a pointer so that it can be dropped in the middle of the routine, before the
    // tutorial opens. The early return after a failed request releases it as well.
    auto block = std::make_unique<Common::TouchBlockRegion>();
    if (auto* button = statusCheckButton.Get())
        button->OnClick().Add([self] {
            if (auto* s = self.Get())
                if (auto* check = s->statusCheck.Get()) check->OpenStatusCheckWindow();
        });
    co_await Common::WaitForSceneReady(true, true);
    auto code = co_await ServerRequest();
    if (code != TN::Network::SceneResultCode::Success) {
        Common::ReturnToTitle();
        // Set on the failure path too: ready_ says that the start-up has ended, not that it
        // succeeded.
        ready_ = true;
        co_return;
    }
    co_await GetGameImage();
    RegisterMiniGameScenes();
    std::string error;
    trainingItems_ = co_await LoadItemsData(kItemsAddress, &error);
    // Not fatal: the routine goes on, and CreatePlayableGameButton passes over rows for which
    // Create returns null.
    if (!trainingItems_) engine::Log::Error("トレーニングの部品を読み込めません: {}", error);
    CreatePlayableGameButton();
    if (auto* quota = nextQuotaJudgment.Get()) mainStoryConditionsIndex = quota->Judgment();
    auto* hub = Common::Instance();
    if (auto* menu = hub ? hub->MenuLayerRoot() : nullptr)
        if (auto* header = menu->MenuHeader()) header->UpdateDokidokiInfo();
    if (auto* audio = hub ? hub->AudioManager() : nullptr; audio && bgm) co_await audio->PlayBgm(bgm, 0.5f);
    if (hub && hub->UserData() && hub->UserData()->StateInfo.IsPlayEnterVoice) {
        // Cleared before the clip is picked, so the voice is not repeated on the next visit unless
        // something sets the flag again. The flag lives in the user data and outlasts this scene.
        hub->UserData()->StateInfo.IsPlayEnterVoice = false;
        if (auto clip = enterVoiceClips.clips.empty() ? nullptr : enterVoiceClips.GetRandomClip())
            if (auto* audio = hub->AudioManager()) audio->Play(AudioManager::AudioSourceName_VoiceMenu, clip);
    }
    if (auto* layer = hub ? hub->TopScreenLayer() : nullptr)
        if (auto* fade = layer->FadeInAndOut()) co_await fade->FadeIn();
    // Touches are freed only after the fade-in, and before the tutorial, whose pages need them.
    block.reset();
    ready_ = true;
    if (tutorialTemplate.IsSet())
        co_await TutorialWindowManager::OpenTutorialWindow(tutorialTemplate, TN::Data::TutorialStepType::Training);
}

void TrainingSelect::CreatePlayableGameButton()
{
    auto rows = TrainingsMaster::Instance().Items;
    auto* creator = GetComponent<TrainingButtonCreator>();
    if (!rows || !creator) return;
    engine::Ref<TrainingSelect> self(this);
    // i is the row's place in the whole table, not among the buttons made. If the table has ids
    // 11, 12 and 13 and the server lists 11 and 13, the buttons carry indexes 0 and 2, which is
    // what ShowConfirmationRoutine expects.
    for (size_t i = 0; i < rows->size(); ++i) {
        const auto& row = (*rows)[i];
        bool playable = std::any_of(miniGameInfoList.begin(), miniGameInfoList.end(),
                                    [&](const auto& entry) { return SameId(row.Id(), entry.trainingId); });
        if (!playable) continue;
        auto image = miniGameImages.count(row.Id()) ? miniGameImages[row.Id()] : nullptr;
        auto* object = creator->Create(row.TrainingName, row.StatusType, image);
        auto* button = object ? object->GetComponent<TrainingSelectButton>() : nullptr;
        if (!button) continue;
        bool recommended = SameId(row.Id(), recommendationId[0]) || SameId(row.Id(), recommendationId[1]);
        if (auto* mark = button->recommendedMark.Get()) mark->SetActive(recommended);
        button->SetSelfIndex(static_cast<int>(i));
        button->onClick.Add([self](int index) {
            if (auto* s = self.Get()) s->ShowConfirmationWindow(index);
        });
        buttons_.emplace_back(button);
    }
}

// The click handler can't wait, so the windows run in a spawned coroutine and this returns at
// once.
void TrainingSelect::ShowConfirmationWindow(int id) { Spawn(ShowConfirmationRoutine(id)); }

engine::Task<void> TrainingSelect::ShowConfirmationRoutine(int id)
{
    auto rows = TrainingsMaster::Instance().Items;
    auto* check = statusCheck.Get();
    // id is a row index despite its name, and is checked against the table before being exchanged
    // for the training id.
    if (!rows || !check || id < 0 || id >= static_cast<int>(rows->size())) co_return;
    int trainingId = static_cast<int>((*rows)[static_cast<size_t>(id)].Id());
    engine::Ref<StatusCheck> ref(check);
    int hearts = co_await check->TwoWindows(trainingId);
    // A negative count means that no game is to start, while 0 is a valid choice and starts one
    // without hearts. The Ref is tested first because StatusCheck may have gone while its windows
    // were open.
    if (ref && hearts >= 0) ref->OnSelectGame(trainingId, hearts);
}
