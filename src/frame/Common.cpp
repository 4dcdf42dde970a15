/*
 * Keeps one hub component registered for the run and routes scene changes, touch blocking, input
 * resets and the clock through it. Awake claims the static pointer, wires the dialog, encryption,
 * loader and sound hooks, and OnDestroy takes the loader, sound and dialog hooks down again. A
 * scene change runs from LoadScene through a spawned routine to the loader, whose two events come
 * back here to raise and drop the loading flag. That flag and the count of open scopes together
 * decide whether the top layer blocks touches. Static entry points look the hub up afresh, since
 * it may be gone after a wait.
 */
#include "frame/Common.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/Camera.h"
#include "engine/tasks/Scheduler.h"
#include "frame/DialogServices.h"
#include "frame/SceneGroupLoader.h"
#include "frame/UniversalStackToMainCamera.h"
#include "savedata/cipher/Encryptor.h"
#include "savedata/UserData.h"
#include "server/Network.h"
#include "server/Server.h"
#include "ui/MenuRoot.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundAssets.h"
#include "ui/audio/SoundPlayers.h"

Common* Common::instance_ = nullptr;

Common::Common() = default;
Common::~Common()
{
    // A duplicate that is destroyed must leave the real hub registered, hence the comparison.
    if (instance_ == this) instance_ = nullptr;
}

/* ------------------------------------------------------------ references */

Utilities::SceneGroupLoader* Common::SceneGroupLoader() const { return sceneGroupLoader.Get(); }
engine::Camera* Common::UICamera() const { return uiCamera.Get(); }
::MenuRoot* Common::MenuLayerRoot() const { return menuLayerRoot.Get(); }
::TopScreenLayer* Common::TopScreenLayer() const { return topScreenLayer.Get(); }

void Common::SetNetwork(std::unique_ptr<::Network> network) { network_ = std::move(network); }
void Common::SetUserData(std::unique_ptr<TN::Data::UserData> data) { userData_ = std::move(data); }

void Common::KeepLoginBonus(const std::string& loginId, const TN::Network::LoginResponseBody::LoginBonus& bonus)
{
    // Only one bonus is held: keeping another replaces it, whichever player it belonged to.
    unseenLoginBonus_ = KeptLoginBonus{loginId, bonus};
}

const TN::Network::LoginResponseBody::LoginBonus* Common::UnseenLoginBonus(const std::string& loginId) const
{
    // The pointer leads into the hub's own storage, so don't hold it past the next KeepLoginBonus
    // or SetLoginBonusSeen.
    return unseenLoginBonus_ && unseenLoginBonus_->loginId == loginId ? &unseenLoginBonus_->bonus : nullptr;
}

/* ------------------------------------------------------------ lifecycle */

void Common::Awake()
{
    if (instance_ && instance_ != this) {
        // Another hub exists: this one goes away and touches nothing.
        engine::Destroy(this);
        // Leaves isHub_ false, which turns OnEnable, OnDestroy and OnApplicationPause into no-ops
        // for the duplicate.
        return;
    }
    // Must precede InitializeData below, which does nothing while no hub is registered.
    instance_ = this;
    isHub_ = true;
    ConnectDialogServices();
    TN::Network::Server::EncFunction = [](const std::string& text) { return Encryptor::EncryptServerString(text); };
    TN::Network::Server::DecFunction = [](const std::string& text) { return Encryptor::DecryptServerString(text); };
    if (auto* loader = sceneGroupLoader.Get()) {
        // The handlers capture a bare this, so both ids are kept for OnDestroy to remove them.
        onLoadMethodId_ = loader->OnLoadMethod.Add([this] { SceneGroupLoader_OnLoadMethod(); });
        completedId_ = loader->Completed.Add(
            [this](const std::string& previous, const std::string& next) { SceneGroupLoader_Completed(previous, next); });
    } else {
        engine::Log::Error("Common: the scene-group loader is not set");
    }
    SoundPlayerHub::audioManager = audioManager;
    SoundPlayerHub::buttonSounds = buttonSounds;
    InitializeData();
}

void Common::OnEnable()
{
    if (!isHub_) return;
    if (auto* engine = engine::Engine::Current()) engine->GetInput().SetEnhancedTouchEnabled(true);
}

void Common::OnDestroy()
{
    // Without this check, a discarded duplicate would wipe the sound and dialog hooks that the
    // living hub still uses.
    if (!isHub_) return;
    if (auto* loader = sceneGroupLoader.Get()) {
        loader->OnLoadMethod.Remove(onLoadMethodId_);
        loader->Completed.Remove(completedId_);
    }
    SoundPlayerHub::Clear();
    DialogServices::Reset();
    if (instance_ == this) instance_ = nullptr;
}

void Common::OnApplicationPause(bool paused)
{
    // Acts on going into pause only; the resume call passes false and changes nothing.
    if (isHub_ && paused) ResetDevice();
}

void Common::InitializeData()
{
    if (!instance_) return;
    instance_->userData_ = std::make_unique<TN::Data::UserData>();
    // Drops the old client together with the old data, so Network() gives nullptr until SetNetwork
    // is called.
    instance_->network_.reset();
}

/* ------------------------------------------------------------ touch block */

void Common::SetLoadingSceneGroup(bool value)
{
    loadingSceneGroup_ = value;
    UpdateTouchBlock();
}

void Common::SetTouchBlockRegionEnable(bool value)
{
    touchBlockRegionEnable_ = value;
    UpdateTouchBlock();
}

void Common::UpdateTouchBlock()
{
    // Two independent causes share one block: a scope that closes during a scene load leaves it
    // up, and so does a load that ends inside a scope.
    if (auto* layer = topScreenLayer.Get()) layer->SetTouchBlock(loadingSceneGroup_ || touchBlockRegionEnable_);
}

Common::TouchBlockRegion::TouchBlockRegion()
{
    auto* hub = instance_;
    if (!hub) return;
    open_ = true;
    // Nested scopes count up, and the flag falls only with the last one: two open scopes go 1, 2,
    // then 1 on the first Dispose, with touches still blocked, and 0 on the second.
    hub->touchBlockCount_ = std::max(0, hub->touchBlockCount_ + 1);
    if (hub->touchBlockCount_ > 0) hub->SetTouchBlockRegionEnable(true);
}

void Common::TouchBlockRegion::Dispose()
{
    // Also covers a moved-from scope and one created without a hub; neither added to the count it
    // would otherwise lower.
    if (!open_) return;
    open_ = false;
    auto* hub = instance_;
    if (!hub) return;
    hub->touchBlockCount_ = std::max(0, hub->touchBlockCount_ - 1);
    if (hub->touchBlockCount_ == 0) hub->SetTouchBlockRegionEnable(false);
}

Common::ConnectingRegion::ConnectingRegion()
{
    auto* hub = instance_;
    if (!hub) return;
    open_ = true;
    hub->connectingCount_ = std::max(0, hub->connectingCount_ + 1);
}

void Common::ConnectingRegion::Dispose()
{
    if (!open_) return;
    open_ = false;
    if (auto* hub = instance_) hub->connectingCount_ = std::max(0, hub->connectingCount_ - 1);
}

/* ------------------------------------------------------------ scene changes */

void Common::SceneGroupLoader_OnLoadMethod() { SetLoadingSceneGroup(true); }

void Common::SceneGroupLoader_Completed(const std::string& /*previousGroup*/, const std::string& newGroup)
{
    UniversalStackToMainCamera::SortMainCameraStack();
    // Runs before the failure check, so a failed load also drops the loading flag.
    SetLoadingSceneGroup(false);
    auto* loader = sceneGroupLoader.Get();
    if (!loader || !loader->LastLoadFailed()) return;
    // The main scene of the new screen did not load: nothing would ever fade
    // in. Go back to the title; when the title road itself failed, uncover
    // the screen rather than loop.
    engine::Log::Error("画面 {} を表示できません", newGroup);
    if (newGroup == "Logo") {
        if (auto* layer = topScreenLayer.Get(); layer && layer->FadeInAndOut())
            Spawn(layer->FadeInAndOut()->FadeIn());
        return;
    }
    engine::Ref<Common> self(this);
    // The hub goes in as a parameter, not a capture: the lambda object dies at the end of this
    // statement, while parameters live on in the coroutine's frame.
    Spawn([](engine::Ref<Common> hub) -> engine::Task<void> {
        co_await engine::NextFrame();  // Completed has finished and the loader took the new name
        if (hub) ReturnToTitle();
    }(self));
}

void Common::LoadScene(const std::string& sceneName, bool fadeOut, bool showLoading)
{
    auto* hub = instance_;
    if (!hub || !hub->SceneGroupLoader()) return;
    // Asked before spawning, so a refused change never fades the screen out.
    if (!hub->SceneGroupLoader()->LoadCheck(sceneName)) return;
    hub->Spawn(LoadSceneRoutine(sceneName, nullptr, fadeOut, showLoading));
}

void Common::LoadScene(const Utilities::SceneGroup& sceneGroup, bool fadeOut, bool showLoading)
{
    auto* hub = instance_;
    if (!hub || !hub->SceneGroupLoader()) return;
    if (sceneGroup.sceneRefs.empty() || !hub->SceneGroupLoader()->LoadCheck(sceneGroup.name)) return;
    // Copies the group because the routine outlives this call and the caller's reference may not.
    hub->Spawn(LoadSceneRoutine(sceneGroup.name, std::make_unique<Utilities::SceneGroup>(sceneGroup), fadeOut,
                                showLoading));
}

engine::Task<void> Common::LoadSceneRoutine(std::string name, std::unique_ptr<Utilities::SceneGroup> group,
                                            bool fadeOut, bool showLoading)
{
    TouchBlockRegion block;
    // Snapshot for the check after the fade. If two changes both start at 0, the first to finish
    // fading raises the counter to 1; the second then finds 1 against its 0 and gives up.
    const int handedOverBefore = instance_ ? instance_->sceneChangesHandedOver_ : 0;
    if (fadeOut) {
        auto* hub = instance_;
        if (hub && hub->TopScreenLayer() && hub->TopScreenLayer()->FadeInAndOut())
            co_await hub->TopScreenLayer()->FadeInAndOut()->FadeOut(showLoading);
    }
    // Looked up again because the hub may have been destroyed during the fade.
    auto* hub = instance_;
    if (!hub || !hub->SceneGroupLoader()) co_return;
    // Another change that started while this one faded out got to the loader
    // first: that one is the screen that comes next.
    if (hub->sceneChangesHandedOver_ != handedOverBefore) co_return;
    auto* loader = hub->SceneGroupLoader();
    // The earlier answer may be out of date after the fade, so the loader is asked once more.
    if (!loader->LoadCheck(name)) co_return;
    ++hub->sceneChangesHandedOver_;
    if (group) loader->Load(*group);
    else loader->Load(name);
}

engine::Task<void> Common::WaitForSceneReady(bool enableMenuLayer, bool sortCameraStack)
{
    auto* hub = instance_;
    if (!hub) co_return;
    engine::Ref<Common> self(hub);
    // Disabling happens before the wait and enabling after it, so the menu layer is off throughout
    // the load or comes on only once it is done.
    if (!enableMenuLayer)
        if (auto* menu = hub->MenuLayerRoot()) menu->DisableMenuLayer();
    if (auto* loader = hub->SceneGroupLoader()) co_await loader->WaitForLoadAsync();
    if (!self) co_return;
    if (sortCameraStack) UniversalStackToMainCamera::SortMainCameraStack();
    if (enableMenuLayer)
        if (auto* menu = self->MenuLayerRoot()) menu->EnableMenuLayer();
}

void Common::ReturnToTitle()
{
    if (!instance_) return;
    // The argument was meant for another screen; clearing it first keeps the title from receiving
    // it.
    instance_->sceneArgument_.reset();
    LoadScene("Logo", true, true);
}

/* ------------------------------------------------------------ input */

void Common::ResetDevice()
{
    auto* engine = engine::Engine::Current();
    if (!engine) return;
    auto* device = engine->GetInput().CurrentTouchscreen();
    // Carries the enabled actions from RemoveDevice to AddDevice. With no touchscreen both return
    // at once and the actions stay as they are.
    std::vector<engine::input::InputAction*> actions;
    RemoveDevice(device, actions);
    AddDevice(device, actions);
}

void Common::RemoveDevice(engine::input::InputDevice* device, std::vector<engine::input::InputAction*>& actions)
{
    if (!device) return;
    auto& input = engine::Engine::Current()->GetInput();
    // Must be read before the next line, after which no action would be listed as enabled.
    actions = input.ListEnabledActions();
    input.DisableAllEnabledActions();
    input.RemoveDevice(device);
}

void Common::AddDevice(engine::input::InputDevice* device, std::vector<engine::input::InputAction*>& actions)
{
    if (!device) return;
    auto& input = engine::Engine::Current()->GetInput();
    input.AddDevice(device);
    for (auto* action : actions)
        if (action && action->ActionMap()) action->ActionMap()->Enable();
}

/* ------------------------------------------------------------ clock */

engine::DateTime Common::GetDateTime()
{
    double now = engine::Now(engine::DelayType::Realtime);
    // Adds the real seconds since the last response to that response's time: a reply stamped
    // 12:00:00 at real time 100 gives 12:00:30 when the real time is 130.
    return TN::Network::Server::lastResponseDateTime().AddSeconds(now - TN::Network::Server::lastResponseRealtime());
}

int Common::TimeKindIndexOfHour(int hour)
{
    // Each bound belongs to the later period: 11 gives 0, 12 gives 1, 18 gives 2. Night wraps past
    // midnight, so hours 0 to 5 fall through to 2 as well.
    static constexpr int bounds[] = {6, 12, 18};
    if (hour >= bounds[0] && hour < bounds[1]) return 0;
    if (hour >= bounds[1] && hour < bounds[2]) return 1;
    return 2;
}

int Common::GetTimeKindIndex() { return TimeKindIndexOfHour(GetDateTime().Hour()); }
