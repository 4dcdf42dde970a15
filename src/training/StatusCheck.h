#pragma once
// The two windows between the training select and a mini-game: the status
// window (the five status values with their levels, the next main-story
// quota, the two recommended trainings) and the start confirmation (the
// chosen training, the status it raises, and how many hearts to spend).
// Starting a training lowers the hearts here, in memory; the number spent
// travels to the server with the training result.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tasks/Task.h"
#include "engine/anim/Animator.h"
#include "frame/ButtonWindow.h"

namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
class RectTransform;
}  // namespace engine::ui
class CommonWindowAnimation;
class TrainingSelect;
class TrainingNextQuota;
class AssetReferenceInstanceCache;

// The display names of the five statuses, by status type.
class StatusNames {
public:
    std::array<std::string, 5> names{"ボーカル", "パフォーマンス", "チームワーク", "メンタル", "インテリジェンス"};
    // The name of a status type; empty outside 0..4.
    const std::string& Of(int statusType) const;
};

// One status gauge of a window.
struct StatusGaugeInfo {
    std::string statusName;
    engine::Ref<engine::ui::Image> nameImageOff;
    engine::Ref<engine::ui::Image> nameImageOn;
    engine::Ref<engine::ui::Text> lvValueText;
    engine::Ref<engine::ui::Slider> mainGauge;
    engine::Ref<engine::ui::Slider> subGauge;
    engine::Ref<engine::SceneObject> root;  // the gauge's own object (its look group)
};

// The share of a level reached: curExp / nextExp, 0 when nextExp is not positive.
float GaugeShare(int curExp, int nextExp);

class StatusCheckGaugeSettings : public engine::Component {
public:
    engine::Ref<TrainingSelect> trainingSelect;
    std::vector<StatusGaugeInfo> statusGaugeInfos;
    void SetStatus(int statusType);

protected:
    void Start() override;
};

enum class StatusWindowResult { None = 0, Cancel = 1, MiniGame1 = 2, MiniGame2 = 3 };

class StatusWindow : public ButtonWindow<StatusWindowResult> {
public:
    using DialogResult = StatusWindowResult;

    /* SET BY THE TEMPLATE */
    engine::Ref<TrainingSelect> trainingSelect;
    engine::Ref<StatusCheckGaugeSettings> statusCheckGaugeSettings;
    engine::Ref<TrainingNextQuota> trainingNextQuota;
    engine::Ref<engine::Animator> appearanceAnim;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Image> recommendedStatusImage1, recommendedStatusImage2;
    engine::Ref<engine::ui::RectTransform> contentRoot;
    DialogResult Button1Result = DialogResult::MiniGame1;
    DialogResult Button2Result = DialogResult::MiniGame2;
    DialogResult Button3Result = DialogResult::Cancel;

    engine::ui::Button* Button1() const { return button1.Get(); }
    engine::ui::Button* Button2() const { return button2.Get(); }
    engine::ui::Text* ButtonText1() const { return buttonText1.Get(); }
    engine::ui::Text* ButtonText2() const { return buttonText2.Get(); }

    // Opens, then plays the appearance.
    engine::Task<void> OpenAsync() override;

protected:
    void Awake() override {}  // the buttons are wired once they exist, when the window starts
    void Start() override;
    std::vector<WindowButton> Buttons() override
    {
        return {{button1.Get(), Button1Result, std::nullopt},
                {button2.Get(), Button2Result, std::nullopt},
                {closeButton.Get(), Button3Result, Sound::No}};
    }

private:
    engine::SceneObject* CreateRecommendedButton(int recommendationIndex);

    engine::Ref<engine::ui::Button> button1, button2;
    engine::Ref<engine::ui::Text> buttonText1, buttonText2;
    engine::Ref<engine::ui::Image> buttonImage1, buttonImage2;
    int enterId = 0;
};

// Cancel (a background touch, which this window does not allow) counts as Close.
enum class GameStartConfirmationResult { None = 0, Close = 1, Start = 2, Cancel = Close };

class GameStartConfirmationWindow : public ButtonWindow<GameStartConfirmationResult> {
public:
    using DialogResult = GameStartConfirmationResult;
    enum class ButtonState { Dokidoki0 = 0, Dokidoki1 = 1, Dokidoki3 = 2, DokidokiMax = 3 };

    /* SET BY THE TEMPLATE */
    ButtonState buttonState = ButtonState::Dokidoki0;
    engine::Ref<TrainingSelect> trainingSelect;
    engine::Ref<engine::ui::Text> upStatusText;
    std::array<engine::Ref<engine::ui::Button>, 3> startButtons;  // the options 1, 3 and all
    std::array<engine::Ref<engine::ui::Text>, 3> startButtonTexts;
    std::array<engine::Ref<engine::ui::Image>, 3> startButtonImages;
    std::array<engine::Ref<engine::SceneObject>, 2> attentionTexts;  // no hearts, some hearts
    engine::Ref<engine::ui::Button> startButton;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Image> statusNameBg;
    engine::Ref<engine::ui::RectTransform> contentRoot;
    DialogResult StartButtonResult = DialogResult::Start;
    DialogResult CloseButtonResult = DialogResult::Close;
    std::array<engine::Color, 2> buttonColors{engine::Color{0.85f, 0.85f, 0.85f, 1}, engine::Color{1, 0.45f, 0.6f, 1}};

    void SetAppearance(int id, int currentDokidoki);
    void CheckPounding();
    void OnButtonClicked1();
    void OnButtonClicked2();
    void OnButtonClicked3();
    // The hearts the chosen option spends, with the player's hearts now.
    int SpentHearts(int currentDokidoki) const;
    // The labels of the three options for a heart count.
    static std::array<std::string, 3> OptionLabels(int currentDokidoki);

protected:
    void Start() override;
    // Index 0 closes, 1 starts.
    std::vector<WindowButton> Buttons() override
    {
        return {{closeButton.Get(), CloseButtonResult, Sound::No}, {startButton.Get(), StartButtonResult, Sound::Yes}};
    }

private:
    void Choose(ButtonState state);
    static int Hearts();
};

// Ok (start) or Close; a background touch cancels, which counts as Close.
enum class DokidokiConfirmationResult { None = 0, Ok = 1, Close = 2, Cancel = Close };

// A short confirmation of a training and the hearts it spends: the training's
// name, the status it raises and the heart count, with start and close. It
// opens and closes after a still wait, without sounds. No flow opens it: the
// start confirmation above is the one in use (its template is catalogued).
class DokidokiConfirmationWindow : public ButtonWindow<DokidokiConfirmationResult> {
public:
    using DialogResult = DokidokiConfirmationResult;

    /* SET BY THE TEMPLATE */
    engine::Ref<TrainingSelect> trainingSelect;
    engine::Ref<engine::ui::Text> titleText, explanationText, dokidokiNumText;
    engine::Ref<engine::ui::Button> closeButton, startButton;
    DialogResult CloseButtonResult = DialogResult::Close;
    DialogResult StartButtonResult = DialogResult::Ok;

    DokidokiConfirmationWindow()
    {
        openWaitMs = kStillWaitMs;
        closeWaitMs = kStillWaitMs;
    }

    std::string Title() const;
    void SetTitle(const std::string& text);
    std::string Explanation() const;
    void SetExplanation(const std::string& text);
    std::string DokidokiNum() const;
    void SetDokidokiNum(const std::string& text);
    engine::ui::Button* CloseButton() const { return closeButton.Get(); }
    engine::ui::Button* StartButton() const { return startButton.Get(); }

    // The training's name and status, the hearts to spend.
    void SetAppearance(int id, int consumptionDokidoki);

protected:
    void Start() override;
    // Index 0 closes, 1 starts; both silent.
    std::vector<WindowButton> Buttons() override
    {
        return {{closeButton.Get(), CloseButtonResult, std::nullopt}, {startButton.Get(), StartButtonResult, std::nullopt}};
    }
};

class StatusCheck : public engine::Component {
public:
    static constexpr int kInterval = 200;  // ms before and after each push and pop

    engine::Ref<TrainingSelect> trainingSelect;
    std::string statusWindowTemplate;
    std::string miniGameStartConfirmationTemplate;

    void OpenStatusCheckWindow();
    // The start confirmation: the hearts to spend, -1 when it was closed.
    engine::Task<int> TwoWindows(int id);
    void OnSelectGame(int id, int useDokidoki);
    static engine::Task<std::unique_ptr<AssetReferenceInstanceCache>> LoadWindow(std::string key);

    bool IsOpen() const { return open_; }

private:
    engine::Task<void> StatusWindowFlow();
    bool open_ = false;
};
