#pragma once
// Common: the persistent hub. A component of the persistent scene "Common",
// it exists once for the whole run and holds the objects that outlive every
// screen; it counts the open touch-block and connecting scopes, changes
// screens by scene group, keeps the scene argument for the next screen and
// gives the server-corrected clock.
//
//   Common::LoadScene("Title", true, true);         // fire and forget
//   co_await Common::WaitForSceneReady(true, true); // in a screen's start routine
//   { Common::TouchBlockRegion block; co_await Step(); }

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/tasks/Task.h"
#include "engine/text/DateTime.h"
#include "frame/ISceneArgument.h"
#include "frame/SceneGroup.h"
#include "server/bodies/AccountBodies.h"
#include "server/bodies/GameBodies.h"

namespace Utilities {
class SceneGroupLoader;
}
namespace TN::Data {
class UserData;
}
namespace engine {
class Camera;
}
class Network;
class MenuRoot;
class TopScreenLayer;
class AudioManager;
struct CommonButtonSounds;
struct CommonWindowSounds;

class Common : public engine::Component {
public:
    static constexpr int MaxCoin = 9999999;
    static constexpr int MaxNTicket = 99999;

    Common();
    ~Common() override;

    /* THE HUB */
    static Common* Instance() { return instance_; }
    static void SetInstance(Common* hub) { instance_ = hub; }
    // Start-up hook of the earliest stage: forgets the hub.
    static void Init() { instance_ = nullptr; }
    // A new empty player data record and no server client.
    static void InitializeData();

    /* REFERENCES SET BY THE PERSISTENT SCENE */
    engine::Ref<Utilities::SceneGroupLoader> sceneGroupLoader;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Component> uiInputModule;
    engine::Ref<::MenuRoot> menuLayerRoot;
    engine::Ref<::TopScreenLayer> topScreenLayer;
    engine::Ref<::AudioManager> audioManager;
    std::shared_ptr<const CommonButtonSounds> buttonSounds;
    std::shared_ptr<const CommonWindowSounds> windowSounds;
    engine::assets::TemplateReference tutorialWindow;  // the tutorial window template

    Utilities::SceneGroupLoader* SceneGroupLoader() const;
    engine::Camera* UICamera() const;
    ::MenuRoot* MenuLayerRoot() const;
    ::TopScreenLayer* TopScreenLayer() const;
    ::AudioManager* AudioManager() const { return audioManager.Get(); }
    const CommonButtonSounds* ButtonSounds() const { return buttonSounds.get(); }
    const CommonWindowSounds* WindowSounds() const { return windowSounds.get(); }
    const engine::assets::TemplateReference& TutorialWindow() const { return tutorialWindow; }

    /* RUN STATE */
    // The argument for the next screen; none when empty.
    ISceneArgument* SceneArgument() const { return sceneArgument_.get(); }
    void SetSceneArgument(std::unique_ptr<ISceneArgument> argument) { sceneArgument_ = std::move(argument); }
    void SetSceneArgument(const ISceneArgument& argument) { sceneArgument_ = argument.Clone(); }
    // The argument when it is exactly of type T, else nullptr.
    template <typename T>
    T* SceneArgumentAs() const
    {
        auto* arg = sceneArgument_.get();
        return arg && typeid(*arg) == typeid(T) ? static_cast<T*>(arg) : nullptr;
    }

    ::Network* Network() const { return network_.get(); }
    void SetNetwork(std::unique_ptr<::Network> network);
    TN::Data::UserData* UserData() const { return userData_.get(); }
    void SetUserData(std::unique_ptr<TN::Data::UserData> data);
    bool IsNeedCheckMainStoryAndLive() const { return isNeedCheckMainStoryAndLive_; }
    void SetIsNeedCheckMainStoryAndLive(bool value) { isNeedCheckMainStoryAndLive_ = value; }

    /* THE DAY'S LOGIN BONUS */
    // The server gives the day's bonus with the day's first login reply only.
    // The hub keeps it over returns to the title (a declined download, a
    // failed request) until the player has seen it: the login bonus screen
    // and then the home screen's first visit with its weather and notice
    // windows. A later login of the same player whose reply brings no bonus
    // gets it back (LoginFlow).
    void KeepLoginBonus(const std::string& loginId, const TN::Network::LoginResponseBody::LoginBonus& bonus);
    // The kept bonus of that player; nullptr when none is kept for them.
    const TN::Network::LoginResponseBody::LoginBonus* UnseenLoginBonus(const std::string& loginId) const;
    // The home screen's first visit after the login has shown its windows.
    void SetLoginBonusSeen() { unseenLoginBonus_.reset(); }

    /* TOUCH BLOCK AND CONNECTING SCOPES */
    bool LoadingSceneGroup() const { return loadingSceneGroup_; }
    void SetLoadingSceneGroup(bool value);
    bool TouchBlockRegionEnable() const { return touchBlockRegionEnable_; }
    void SetTouchBlockRegionEnable(bool value);
    // Scopes only: a running scene load does not count.
    bool IsEnableTouchBlock() const { return touchBlockCount_ > 0; }
    bool IsConnecting() const { return connectingCount_ > 0; }
    int TouchBlockCount() const { return touchBlockCount_; }
    int ConnectingCount() const { return connectingCount_; }
    void UpdateTouchBlock();

    // While a scope lives, the full-screen touch block is shown. Scopes are
    // move-only and close once: a second Dispose does nothing, so it never
    // takes away another scope's count. Without a hub they do nothing.
    //
    // The block covers the screens and the ordinary dialog stack, never a
    // system error window: the windows of the error stack (the server
    // client's, Network::OpenErrorWindow, SystemWindow::ShowAsync) are drawn
    // and hit-tested above the top screen layer, its fade included. So a step
    // holds its scope across its requests, and no screen lifts its block for
    // an error window; the error stack lets touches pass only while it opens
    // or closes a window (ModalLayer.h).
    class TouchBlockRegion {
    public:
        TouchBlockRegion();
        ~TouchBlockRegion() { Dispose(); }
        TouchBlockRegion(TouchBlockRegion&& other) noexcept : open_(std::exchange(other.open_, false)) {}
        TouchBlockRegion& operator=(TouchBlockRegion&&) = delete;
        TouchBlockRegion(const TouchBlockRegion&) = delete;
        void Dispose();

    private:
        bool open_ = false;
    };

    // While a scope lives, the connecting icon shows.
    class ConnectingRegion {
    public:
        ConnectingRegion();
        ~ConnectingRegion() { Dispose(); }
        ConnectingRegion(ConnectingRegion&& other) noexcept : open_(std::exchange(other.open_, false)) {}
        ConnectingRegion& operator=(ConnectingRegion&&) = delete;
        ConnectingRegion(const ConnectingRegion&) = delete;
        void Dispose();

    private:
        bool open_ = false;
    };

    /* SCENE CHANGES */
    // Fire and forget: fades out (when asked), then hands the group to the
    // loader. A load of the current group, of an unknown or empty name or
    // while another runs is refused silently.
    static void LoadScene(const std::string& sceneName, bool fadeOut = true, bool showLoading = true);
    static void LoadScene(const Utilities::SceneGroup& sceneGroup, bool fadeOut = true, bool showLoading = true);
    // Every screen's start routine awaits this before it fades in.
    static engine::Task<void> WaitForSceneReady(bool enableMenuLayer, bool sortCameraStack);
    // Clears the scene argument and loads "Logo".
    static void ReturnToTitle();

    /* INPUT */
    static void ResetDevice();
    static void RemoveDevice(engine::input::InputDevice* device, std::vector<engine::input::InputAction*>& actions);
    static void AddDevice(engine::input::InputDevice* device, std::vector<engine::input::InputAction*>& actions);

    /* CLOCK */
    // The server-corrected time: the last response's date header plus the real
    // time passed since. The device clock is not used.
    static engine::DateTime GetDateTime();
    // 0 morning (6-12), 1 afternoon (12-18), 2 night.
    static int GetTimeKindIndex();
    static int TimeKindIndexOfHour(int hour);

    // Points the dialog machinery at the hub's scopes, sounds and menu root.
    static void ConnectDialogServices();

    /* PLAYER-DATA UPDATES FROM SERVER REPLIES (memory only) */
    // The next screen after a result: none (both empty) when nothing is due.
    class StoryLiveDecision {
    public:
        const std::optional<std::string>& NextSceneName() const { return nextSceneName_; }
        void SetNextSceneName(std::optional<std::string> value) { nextSceneName_ = std::move(value); }
        const std::shared_ptr<const ISceneArgument>& SceneArgument() const { return sceneArgument_; }
        void SetSceneArgument(std::shared_ptr<const ISceneArgument> value) { sceneArgument_ = std::move(value); }

    private:
        std::optional<std::string> nextSceneName_;
        std::shared_ptr<const ISceneArgument> sceneArgument_;
    };

    // The home reply; isInit on the first home visit since the login. Throws
    // (with the player data untouched) when the fan-rank table has no single
    // row for the reply's rank.
    void UpdateUserDataFromResponse(const TN::Network::HomeResponseBody::Body& param, bool isInit);
    void UpdateUserDataFromResponse(const TN::Network::TrainingResultResponseBody::Body& param);
    void UpdateUserDataFromResponse(const TN::Network::LiveResultResponseBody::Body& param);
    void UpdateUserDataFromResponse(const TN::Network::PresentItemResponseBody::Body& param);
    void UpdateUserDataFromResponse(const TN::Network::RoomSettingResponseBody::Body& param);
    void UpdateUserDataFromResponse(const TN::Network::StoryDoneResponseBody::Body& param);
    // The player values of the home reply; fan points become absolute (plus
    // the rank's threshold). Throws, writing nothing, when the rank has no
    // single row.
    void UpdateUserInfoFromResponse(const TN::Network::HomeResponseBody::Body& param);
    // Fire and forget: stores the point and, when it rose, moves the header's
    // gauge once the screen has faded in.
    void UpdateCurrentFanrankPoint(int currentFanrankPoint);
    // Every follower change goes through here: the difference accumulates in
    // StateInfo.DiffFollowers until the home screen shows it.
    static void SetFollowers(int followers);
    static void SetShopPoint(int shopPoint, bool updateUI);
    static void SetNTicket(int nTicket, bool updateUI);
    // The first that holds: a fan-rank-up → "Home" (fanRankUp); a new story →
    // "Adv" with that main story; a new song → "Home"; else nothing.
    static StoryLiveDecision DecisionMainStoryAndLive(bool isFanrankUp, int newLiveId, int newStoryId);
    // The introduction story: "Adv" with the main story 1.
    static void LoadIntroductionAdv();
    // "あと{n}日" (at most 999), "あと{n}時間" or "あと{n}分" (not below 0) until limit.
    static std::string GetRemainDateTimeString(const engine::DateTime& limit);
    static std::string RemainDateTimeString(const engine::DateTime& limit, const engine::DateTime& now);
    // 99999, 123.4k, 1.2M.
    static std::string FollowersToString(int followers);

    /* LOADER EVENTS */
    void SceneGroupLoader_OnLoadMethod();
    void SceneGroupLoader_Completed(const std::string& previousGroup, const std::string& newGroup);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    static engine::Task<void> LoadSceneRoutine(std::string name, std::unique_ptr<Utilities::SceneGroup> group,
                                               bool fadeOut, bool showLoading);
    static Common* instance_;

    std::unique_ptr<ISceneArgument> sceneArgument_;
    std::unique_ptr<::Network> network_;
    std::unique_ptr<TN::Data::UserData> userData_;
    bool isNeedCheckMainStoryAndLive_ = false;
    struct KeptLoginBonus {
        std::string loginId;
        TN::Network::LoginResponseBody::LoginBonus bonus;
    };
    std::optional<KeptLoginBonus> unseenLoginBonus_;
    int touchBlockCount_ = 0;
    int connectingCount_ = 0;
    bool loadingSceneGroup_ = false;
    // Scene changes handed to the loader so far: of the changes that fade out
    // together, only the first to get there is loaded.
    int sceneChangesHandedOver_ = 0;
    bool touchBlockRegionEnable_ = false;
    bool isHub_ = false;
    int onLoadMethodId_ = 0;
    int completedId_ = 0;
};
