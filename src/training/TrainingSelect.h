#pragma once
// The "TrainingSelect" screen: asks the server which trainings it recommends
// ("training/advice"), stores the player's five status values, makes one
// button per playable training (the two recommended ones marked), registers
// one scene group per training so that its game can be loaded by name,
// works out the next main-story quota and fades in. A button leads into the
// start confirmation (StatusCheck); the status check button opens the status
// window.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplates.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Graphic.h"
#include "server/bodies/GameBodies.h"
#include "training/TrainingAssets.h"
#include "ui/audio/SoundAssets.h"

namespace engine::ui {
class Button;
class Canvas;
class RectTransform;
}  // namespace engine::ui
class Network;
class NextQuotaJudgment;
class StatusCheck;

// The data asset "TrainingNormalItems"; every array is indexed by status type.
struct TrainingItems {
    std::vector<engine::Color> statusColors;
    std::vector<std::string> iconTemplates;    // templates with a TrainingIcon
    std::vector<std::string> buttonTemplates;  // templates with a TrainingSelectButton
    std::vector<std::shared_ptr<const engine::ui::Sprite>> recommendedStatusSprites;
    TrainingAssets::AssetSet assets;
};

class TrainingIcon : public engine::Component {
public:
    engine::Ref<engine::ui::Image> gameImage;
    engine::Ref<engine::ui::Text> gameName;
    engine::ui::Image* GameImage() const { return gameImage.Get(); }
    engine::ui::Text* GameName() const { return gameName.Get(); }
};

class TrainingSelectButton : public engine::Component {
public:
    engine::Ref<engine::ui::Image> gameImage;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::SceneObject> recommendedMark;
    engine::Event<int> onClick;

    int SelfIndex() const { return selfIndex; }
    void SetSelfIndex(int value) { selfIndex = value; }
    engine::ui::Image* GameImage() const { return gameImage.Get(); }
    engine::ui::Text* NameText() const { return nameText.Get(); }
    void OnClick() { onClick.Invoke(selfIndex); }
    void RecommendedSwitching(bool enable);

protected:
    void Start() override;

private:
    int selfIndex = 0;
};

class TrainingSelectFlow {
public:
    TrainingSelectFlow() = default;
    explicit TrainingSelectFlow(::Network* network) : network(network) {}
    // "training/advice" under a touch block; the answer, or none when the call failed outright.
    engine::Task<std::optional<TN::Network::RecommendedTrainingsResponseBody>> Execute();

private:
    ::Network* network = nullptr;
};

class TrainingSelect : public engine::Component {
public:
    static constexpr const char* kItemsAddress = "TrainingNormalItems";

    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::Button> statusCheckButton;
    engine::Ref<StatusCheck> statusCheck;
    engine::Ref<NextQuotaJudgment> nextQuotaJudgment;
    engine::assets::TemplateReference tutorialTemplate;
    engine::audio::AudioClipPtr bgm;
    RandomAudioClips enterVoiceClips;

    /* WHAT THE SCREEN HOLDS WHILE IT SHOWS */
    const TrainingItems* Items() const { return trainingItems_.get(); }
    const std::map<uint32_t, std::shared_ptr<const engine::ui::Sprite>>& MiniGameImages() const { return miniGameImages; }
    const std::vector<TN::Network::StatusValue>& StatusValues() const { return statusValues; }
    const std::array<int, 2>& RecommendationId() const { return recommendationId; }
    const std::string& LiveName() const { return liveName; }
    const std::vector<TN::Network::PlayableTraining>& MiniGameInfoList() const { return miniGameInfoList; }
    int MainStoryConditionsIndex() const { return mainStoryConditionsIndex; }
    const std::vector<engine::Ref<TrainingSelectButton>>& Buttons() const { return buttons_; }
    // The start routine has finished (the screen is up, or it went back to the title).
    bool IsReady() const { return ready_; }

    /* OPERATIONS */
    engine::Task<TN::Network::SceneResultCode> ServerRequest();
    engine::Task<void> GetGameImage();
    static void RegisterMiniGameScenes();
    static engine::Task<std::shared_ptr<TrainingItems>> LoadItemsData(std::string address, std::string* error);
    void CreatePlayableGameButton();
    void ShowConfirmationWindow(int id);

    // Training ids compare as numbers: a negative id from the server is no row.
    static bool SameId(uint32_t rowId, int serverId) { return static_cast<int64_t>(rowId) == static_cast<int64_t>(serverId); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<void> StartRoutine();
    engine::Task<void> ShowConfirmationRoutine(int id);
    engine::SceneObject* CreateButton(const std::string& name, int statusType,
                                      std::shared_ptr<const engine::ui::Sprite> image);

    std::shared_ptr<TrainingItems> trainingItems_;
    std::map<uint32_t, std::shared_ptr<const engine::ui::Sprite>> miniGameImages;
    std::vector<engine::assets::OperationHandle> imageHandles_;
    std::vector<TN::Network::StatusValue> statusValues;
    std::array<int, 2> recommendationId{0, 0};
    std::string liveName;
    std::vector<TN::Network::PlayableTraining> miniGameInfoList;
    int mainStoryConditionsIndex = 0;
    std::vector<engine::Ref<TrainingSelectButton>> buttons_;
    bool ready_ = false;
};

// Places the training buttons under its content root.
class TrainingButtonCreator : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> contentRoot;
    engine::SceneObject* Create(const std::string& gameNmae, int statusType, std::shared_ptr<const engine::ui::Sprite> gameImage);
};
