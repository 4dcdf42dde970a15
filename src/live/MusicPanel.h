#pragma once
// The song select's panel list:
//   MusicPanel         one song panel (also the top view's panel): a large
//                      presentation (difficulty toggles, record, marks,
//                      lyrics button) shown while selected, a small one else
//   MusicPanelControl  the list in a scroll view, the top view, selection
//                      and the snapping glide to the selection point
//   MusicSelectToggle  selection by tapping a panel (a toggle group)
//
// The list's positions: the scroll view's vertical normalised position p
// runs from 1 (content at its top) to 0; panel i lies d(i) below the content's
// top. header = d(first), footer = height - d(last), the scroll length
// L = height - header - footer, the panel's position P(i) = 1 - (d(i) -
// header) / L and its target (at the selection point) P(i) + centre offset / L.
//
// With no past song there is nothing to select: the list stays empty, and
// the play button plays the next song. With one past song (L = 0) the panel
// is placed once and never glides.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "live/LiveSelect.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
class Toggle;
class ToggleGroup;
class VerticalLayoutGroup;
}  // namespace engine::ui
class TextListScroller;

class MusicPanel : public engine::Component {
public:
    struct LiveDifficultySprite {
        std::shared_ptr<const engine::ui::Sprite> speechBalloon, crown, fullCombo, fullPerfect;
    };
    struct BigMusicPanel {
        LiveDifficultySprite normal, hard;
        engine::Ref<engine::ui::Text> maxCombo;
        engine::Ref<engine::SceneObject> normalText, hardText;
        engine::Ref<engine::ui::Image> fullCombo, fullPerfect;
        engine::Ref<engine::ui::Toggle> normalToggle, hardToggle;
        engine::Ref<engine::ui::Image> crown, jacketImage, speechBalloon;
        engine::Ref<TextListScroller> musicNameScroller, partNameScroller;
        engine::Ref<engine::ui::Button> lyricsButton;
    };
    struct SmallMusicPanel {
        engine::Ref<engine::ui::Text> normalMaxCombo, hardMaxCombo;
        engine::Ref<engine::ui::Image> normalCrown, hardCrown, jacketImage;
        engine::Ref<TextListScroller> musicNameScroller, partNameScroller;
    };

    static constexpr const char* unPlayedComboStr = "\u2015";  // "―", no record

    engine::Ref<engine::Animator> panelChangedAnimator;  // bool "Selected", triggers "Start", "InvisbleSelected"
    BigMusicPanel bigMusicPanel;
    SmallMusicPanel smallMusicPanel;
    engine::Event<int> ClickedLyricsButton;
    std::function<void(int, TN::Data::LiveDifficulty)> DifficultyChanged;
    LiveSelect::PanelData panelData;
    int liveId = 0;
    bool notDifficultyChanged = false;

    void Initialize(const LiveSelect::PanelData& data, std::shared_ptr<const engine::ui::Sprite> jacket);
    void SetData(const LiveSelect::LiveData& record);
    void SetNormalData(bool isOn);
    void SetHardData(bool isOn);
    void ChangeNormalToggle(bool isOn);
    void ChangeHardToggle(bool isOn);
    void OnClickLyricsButton();
    void PlayChangedPanelAnimation(bool isOn);
    void PlayStartPanelAnimation();
    void PlayInvisibleSelectedAnimation();
    bool IsPlayingChangedPanelAnimation() const;

protected:
    void Start() override;

private:
    void ShowDifficulty(const LiveDifficultySprite& sprites, bool hard);
    void ToggleChanged(bool isOn, TN::Data::LiveDifficulty difficulty);
};

class MusicPanelControl : public engine::Component {
public:
    struct StandardSpeed {
        float scrollLength = 1000;  // content units
        float speed = 0.02f;        // normalised units per fixed step at that length
    };

    /* SCENE REFERENCES AND SETTINGS */
    engine::Ref<engine::ui::RectTransform> leftDownAnchorRectTransform;
    engine::Ref<engine::SceneObject> past;
    engine::Ref<engine::SceneObject> top;
    engine::assets::TemplateReference musicPanel;
    engine::Ref<engine::SceneObject> parent;
    engine::Ref<MusicPanel> topMusicPanel;
    engine::Ref<engine::ui::Button> pastButton;
    engine::Ref<LiveSelect> liveSelect;
    engine::Ref<LiveSelectData> liveSelectData;
    engine::assets::TemplateReference marginPanel;
    engine::Ref<engine::ui::RectTransform> content;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::VerticalLayoutGroup> verticalLayoutGroup;
    engine::Ref<engine::SceneObject> normalFullComboParticle;
    engine::Ref<engine::SceneObject> hardFullComboParticle;
    // Shown over the list while it has no song (no past live yet), with the
    // way back to the next song when there is one.
    engine::Ref<engine::SceneObject> noPastLives;
    engine::Ref<engine::ui::Button> backToTopButton;
    StandardSpeed standardSpeed;
    float centerPositionAdjustmentValue = 0;
    float stopScrollVelocityThreshold = 60;
    float startScrollVelocityThreshold = 300;
    engine::Vec2 largeMusicPanelSize{960, 460};
    engine::Vec2 smallMusicPanelSize{960, 200};
    engine::Vec2 defaultMarginSize{960, 605};
    int maxPanelNumber = 5;
    int MaxPanelNumebr() const { return maxPanelNumber; }

    /* STATE */
    engine::Event<int> SelectPanelChanged;
    std::vector<engine::Ref<MusicPanel>> pastMusicPaneList;
    int selectPanelIndex = 0;
    bool isScrolling = false;
    float headerSize = 0;
    float footerSize = 0;
    bool isMovingSelectPanle = false;
    float speed = 0;
    bool scrollVelocityThresholdFlag = false;
    MusicPanel* TopMusicPanel() const { return topMusicPanel.Get(); }
    bool TopShown() const;

    /* OPERATIONS */
    engine::Task<void> Initialize();
    void SetMusicPanel();
    void CreateMusicPanel(const LiveSelect::PanelData& data);
    void StartSelectingPanel(int nextPanelIndex);
    engine::Task<void> MovePanel(int panelIndex);
    int GetCenterMusicPanel();
    float GetVerticalNormalizedPosition(int panelIndex);
    void MarginSizeSettings();
    float GetScrollFullLength();
    float GetCenterPosAdjVerticalNormalizedPosition();
    void SetMarginSize();
    bool IsScrolling();
    void OnClickPastButton();
    // The empty list's way back: the next song's view again.
    void OnClickBackToTopButton();
    // The footer's live tab, pressed on this screen: the empty list leads
    // back to the next song as its own button does.
    void OnClickLiveTab();
    void ChangeDifficultyLevel(int liveId, TN::Data::LiveDifficulty difficulty);
    void SetFullComboParticle(int liveId);
    LiveSelect::PanelData GetLiveData() const;
    bool CastMusicPanelIndex(int liveId, int& index) const;
    // The panel's target position (at the selection point).
    float TargetOf(int panelIndex);

    /* THE GEOMETRY AND DECISIONS, over plain values */
    struct Geometry {
        std::vector<float> distances;  // of each panel from the content's top, in list order
        float contentHeight = 0;
        float centerAdjustment = 0;
        float Header() const { return distances.empty() ? 0 : std::abs(distances.front()); }
        float Footer() const { return distances.empty() ? 0 : contentHeight - std::abs(distances.back()); }
        float Length() const { return contentHeight - Header() - Footer(); }
        // P(i); 1 when the list has no length (a single panel).
        float Position(int i) const;
        float Target(int i) const;
        // The nearest P(i) to p, the lower index on ties; -1 without panels.
        int Nearest(float p) const;
    };
    Geometry CurrentGeometry() const;
    // The first panel of the last chosen song, else of song 1, else 0; -1 without panels.
    static int InitialSelection(const std::vector<int>& panelSongs, int defaultPastLiveId);
    // The scroll test: p, the velocity and the start flag (which it may set).
    static bool ScrollTest(float p, float velocity, bool& thresholdFlag, float startThreshold, float stopThreshold);
    // One glide step from p toward the target in the direction chosen at the
    // start; the new position and whether it arrived.
    static std::pair<float, bool> GlideStep(float p, float target, bool upwards, float step);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float ScrollPosition() const;
    void SetScrollPosition(float p);
    void HideFullComboParticles();
    MusicPanel* Selected() const;

    engine::Ref<engine::ui::RectTransform> headerRectTransform;
    engine::Ref<engine::ui::RectTransform> footerRectTransform;
    float scrollElasticity = 0.1f;
    float scrollDecelerationRate = 0.135f;
    int screenHeight = 0;
    int screenWidth = 0;
    engine::Ref<engine::ui::Button> liveTab_;  // the footer's, in the common scene
    int liveTabListener_ = 0;
};

class MusicSelectToggle : public engine::Component {
public:
    engine::Ref<engine::SceneObject> content;
    engine::Ref<engine::ui::ToggleGroup> toggleGroup;
    engine::Ref<MusicPanelControl> musicPanelControl;
    engine::Ref<LiveSelectData> liveSelectData;
    bool init = false;
    std::vector<engine::Ref<engine::ui::Toggle>> toggleList;

    void SetupToggleGroup();
    void OnValueChanged(bool isOn);

protected:
    void Update() override;
};
