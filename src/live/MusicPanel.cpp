/*
 * Builds the song list, keeps one panel selected and glides the scroll to it. Initialize makes the
 * panels before it looks up the first selection and measures the layout. Update notices a drag and
 * picks the nearest panel when it ends, while a tap comes in through MusicSelectToggle; both go to
 * StartSelectingPanel, and MovePanel does the moving. A difficulty tap goes from the panel up to
 * ChangeDifficultyLevel, which stores it and writes it back to the past panels. Scroll positions
 * run from 1 at the top to 0 at the bottom, and selectPanelIndex counts in pastMusicPaneList.
 */
#include "live/MusicPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "live/LiveSounds.h"
#include "savedata/UserData.h"
#include "frame/Common.h"
#include "ui/MenuFooter.h"
#include "ui/MenuRoot.h"
#include "ui/TextListScroller.h"

namespace {

using TN::Data::LiveDifficulty;

std::string ComboText(const LiveSelect::LiveData& record)
{
    return record.unplayed ? MusicPanel::unPlayedComboStr : std::to_string(record.maxCombo);
}

// A mark and the caption drawn on it come and go together.
void Enable(engine::ui::Image* image, bool on)
{
    if (!image) return;
    image->SetEnabled(on);
    for (auto* caption : image->Owner()->GetComponentsInChildren<engine::ui::Text>(true)) caption->SetEnabled(on);
}

void SetSprite(engine::ui::Image* image, const std::shared_ptr<const engine::ui::Sprite>& sprite)
{
    if (image) image->SetSprite(sprite);
}

void SetLabel(engine::ui::Text* label, const std::string& text)
{
    if (label) label->SetText(text);
}

void SetActive(engine::SceneObject* object, bool on)
{
    if (object) object->SetActive(on);
}

// Fingers on the screen now (a finger lifted this frame no longer counts).
int FingersDown()
{
    auto* engine = engine::Engine::Current();
    if (!engine) return 0;
    int n = 0;
    for (const auto& t : engine->GetInput().Touches())
        if (t.phase == engine::input::TouchPhase::Began || t.phase == engine::input::TouchPhase::Moved ||
            t.phase == engine::input::TouchPhase::Stationary)
            ++n;
    return n;
}

// MovePanel uses only the difference of two counts and raises it to at least 1, so the constant 0
// given without an engine still means one step.
int64_t FixedSteps()
{
    auto* engine = engine::Engine::Current();
    return engine ? engine->GetTime().FixedStepCount() : 0;
}

// A panel's selection animation runs a fraction of a second; a state that
// never ends must not hold the list for longer.
constexpr double kPanelAnimationBoundSeconds = 3;

}  // namespace

/* ONE PANEL */

void MusicPanel::Start()
{
    // The handlers hold a Ref instead of this, so a toggle or button that outlives the panel calls
    // nothing.
    engine::Ref<MusicPanel> self(this);
    if (auto* t = bigMusicPanel.normalToggle.Get())
        t->OnValueChanged().Add([self](bool on) {
            if (self) self->ChangeNormalToggle(on);
        });
    if (auto* t = bigMusicPanel.hardToggle.Get())
        t->OnValueChanged().Add([self](bool on) {
            if (self) self->ChangeHardToggle(on);
        });
    if (auto* b = bigMusicPanel.lyricsButton.Get())
        b->OnClick().Add([self] {
            if (self) self->OnClickLyricsButton();
        });
}

void MusicPanel::Initialize(const LiveSelect::PanelData& data, std::shared_ptr<const engine::ui::Sprite> jacket)
{
    panelData = data;
    const auto& history = data.liveHistory;
    // The normal record is only a starting value: ChangeDifficultyLevel later has the panel show
    // the chosen difficulty. The small panel further down shows both records at once and needs no
    // such change.
    SetData(history.normalData);

    SetSprite(bigMusicPanel.jacketImage.Get(), jacket);
    if (auto* s = bigMusicPanel.musicNameScroller.Get()) s->SetText(data.liveIdLinkData.musicName, 0);
    if (auto* s = bigMusicPanel.partNameScroller.Get()) s->SetText(data.liveIdLinkData.partName, 0);

    auto& small = smallMusicPanel;
    SetSprite(small.jacketImage.Get(), jacket);
    if (auto* s = small.musicNameScroller.Get()) s->SetText(data.liveIdLinkData.musicName, 0);
    if (auto* s = small.partNameScroller.Get()) s->SetText(data.liveIdLinkData.partName, 0);
    auto crowned = [](const LiveSelect::LiveData& r) { return r.fullcombo || r.fullPerfect; };
    SetLabel(small.normalMaxCombo.Get(), ComboText(history.normalData));
    SetLabel(small.hardMaxCombo.Get(), ComboText(history.hardData));
    Enable(small.normalCrown.Get(), crowned(history.normalData));
    Enable(small.hardCrown.Get(), crowned(history.hardData));

    liveId = history.liveId;
}

void MusicPanel::SetData(const LiveSelect::LiveData& record)
{
    auto& big = bigMusicPanel;
    SetLabel(big.maxCombo.Get(), ComboText(record));
    // The panel is refilled at each change of difficulty, so marks of the previous record have to
    // go first. A full perfect wins over a full combo: with both set, the perfect mark and the
    // crown show and the combo mark stays off.
    Enable(big.fullPerfect.Get(), false);
    Enable(big.fullCombo.Get(), false);
    Enable(big.crown.Get(), false);
    if (record.fullPerfect) {
        Enable(big.fullPerfect.Get(), true);
        Enable(big.crown.Get(), true);
    } else if (record.fullcombo) {
        Enable(big.fullCombo.Get(), true);
        Enable(big.crown.Get(), true);
    }
}

void MusicPanel::ShowDifficulty(const LiveDifficultySprite& sprites, bool hard)
{
    auto& big = bigMusicPanel;
    // Marks the toggle changes below as the panel's own. Without it ToggleChanged would take them
    // for taps and send them up to ChangeDifficultyLevel, which calls back into this method.
    notDifficultyChanged = true;
    auto* on = hard ? big.hardToggle.Get() : big.normalToggle.Get();
    auto* off = hard ? big.normalToggle.Get() : big.hardToggle.Get();
    if (on) on->SetIsOn(true);
    if (off) off->SetIsOn(false);
    SetSprite(big.crown.Get(), sprites.crown);
    SetSprite(big.speechBalloon.Get(), sprites.speechBalloon);
    SetSprite(big.fullCombo.Get(), sprites.fullCombo);
    SetSprite(big.fullPerfect.Get(), sprites.fullPerfect);
    SetActive(hard ? big.normalText.Get() : big.hardText.Get(), false);
    SetActive(hard ? big.hardText.Get() : big.normalText.Get(), true);
    SetData(hard ? panelData.liveHistory.hardData : panelData.liveHistory.normalData);
    // Toggles that stood that way already reported nothing: the player's next
    // tap must not be taken for the panel's own change.
    notDifficultyChanged = false;
}

void MusicPanel::SetNormalData(bool isOn)
{
    // Switching off needs no work, because the other difficulty's call redraws the same fields.
    if (isOn) ShowDifficulty(bigMusicPanel.normal, false);
}

void MusicPanel::SetHardData(bool isOn)
{
    if (isOn) ShowDifficulty(bigMusicPanel.hard, true);
}

void MusicPanel::ChangeNormalToggle(bool isOn) { ToggleChanged(isOn, LiveDifficulty::Normal); }

void MusicPanel::ChangeHardToggle(bool isOn) { ToggleChanged(isOn, LiveDifficulty::Hard); }

void MusicPanel::ToggleChanged(bool isOn, LiveDifficulty difficulty)
{
    // The first report uses up the flag. A second one, from the toggle going off, gets past this
    // test but finds the other toggle on further down and changes nothing.
    const bool own = notDifficultyChanged;
    notDifficultyChanged = false;
    if (own) return;
    if (isOn) {
        if (DifficultyChanged) DifficultyChanged(liveId, difficulty);
        return;
    }
    // A tap on the difficulty in force keeps it: one of the two stays on.
    auto* self = (difficulty == LiveDifficulty::Hard ? bigMusicPanel.hardToggle : bigMusicPanel.normalToggle).Get();
    auto* other = (difficulty == LiveDifficulty::Hard ? bigMusicPanel.normalToggle : bigMusicPanel.hardToggle).Get();
    // The tapped toggle has just gone off while the other is off too, so it is put back on. This
    // is done without notifying, or it would count as a new choice of difficulty.
    if (self && other && !other->IsOn()) self->SetIsOnWithoutNotify(true);
}

void MusicPanel::OnClickLyricsButton()
{
    LiveSounds::PlayButton(&CommonButtonSounds::pushButtonSe);
    ClickedLyricsButton.Invoke(liveId);
}

void MusicPanel::PlayChangedPanelAnimation(bool isOn)
{
    if (auto* a = panelChangedAnimator.Get()) a->SetBool("Selected", isOn);
}

void MusicPanel::PlayStartPanelAnimation()
{
    if (auto* a = panelChangedAnimator.Get()) a->SetTrigger("Start");
}

void MusicPanel::PlayInvisibleSelectedAnimation()
{
    if (auto* a = panelChangedAnimator.Get()) a->SetTrigger("InvisbleSelected");
}

// Tells MovePanel when the closing panel is done. Normalized time reaches 1 at the end of the
// state's first run, and a panel without an animator or controller counts as finished, so nothing
// waits for it.
bool MusicPanel::IsPlayingChangedPanelAnimation() const
{
    auto* a = panelChangedAnimator.Get();
    return a && a->Controller() && a->GetCurrentAnimatorStateInfo(0).normalizedTime < 1;
}

/* THE GEOMETRY */

float MusicPanelControl::Geometry::Position(int i) const
{
    const float length = Length();
    if (i < 0 || i >= static_cast<int>(distances.size()) || !(length > 0)) return 1;
    // With Header() at 100 and Length() at 400, a panel 300 below the content's top sits at 1 -
    // (300 - 100) / 400 = 0.5. A bad index or a list without length gives 1, the top.
    return 1 - (std::abs(distances[static_cast<size_t>(i)]) - Header()) / length;
}

float MusicPanelControl::Geometry::Target(int i) const
{
    const float length = Length();
    if (!(length > 0)) return 1;
    // Shifts the panel's position by the centre adjustment in scroll units: 40 over a length of
    // 400 adds 0.1, so 0.5 becomes 0.6. The result is not clamped to 0..1.
    return Position(i) + centerAdjustment / length;
}

int MusicPanelControl::Geometry::Nearest(float p) const
{
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < static_cast<int>(distances.size()); ++i) {
        const float d = std::abs(p - Position(i));
        // Strictly less, so a tie goes to the upper panel: between positions 1 and 0.5, p = 0.75
        // picks the first and p = 0.7 the second. An empty list leaves -1, which
        // StartSelectingPanel turns away.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int MusicPanelControl::InitialSelection(const std::vector<int>& panelSongs, int defaultPastLiveId)
{
    if (panelSongs.empty()) return -1;
    // The default song is tried first, then song 1, then the first panel. With songs 4, 1, 7 and
    // default 9 the result is index 1. Only an empty list gives -1.
    for (int wanted : {defaultPastLiveId, 1}) {
        auto it = std::find(panelSongs.begin(), panelSongs.end(), wanted);
        if (it != panelSongs.end()) return static_cast<int>(it - panelSongs.begin());
    }
    return 0;
}

bool MusicPanelControl::ScrollTest(float p, float velocity, bool& thresholdFlag, float startThreshold, float stopThreshold)
{
    // Resting exactly at either end never counts as scrolling, whatever the velocity. The flag is
    // left as it was.
    if (p == 0 || p == 1) return false;
    // Two thresholds keep a slowing scroll from flickering between moving and still. With start
    // 100 and stop 20, a velocity of 50 does not begin a scroll, but after 120 has begun one, 50
    // keeps it going. The flag is not cleared here; StartSelectingPanel does that once its glide
    // is over.
    if (thresholdFlag) return std::abs(velocity) >= stopThreshold;
    if (std::abs(velocity) > startThreshold) {
        thresholdFlag = true;
        return true;
    }
    return false;
}

// Moves p one step and stops exactly on the target instead of passing it. From 0.2 towards 0.5 in
// steps of 0.2 it gives 0.4, not arrived, and then 0.5, arrived, since 0.6 would be too far.
std::pair<float, bool> MusicPanelControl::GlideStep(float p, float target, bool upwards, float step)
{
    if (upwards) {
        p += step;
        if (p >= target) return {target, true};
    } else {
        p -= step;
        if (p <= target) return {target, true};
    }
    return {p, false};
}

// Measures the panels anew at each call, because the layout may have moved them since the last
// one. Without content the distances stay empty, and the position queries fall back to 1.
MusicPanelControl::Geometry MusicPanelControl::CurrentGeometry() const
{
    Geometry g;
    g.centerAdjustment = centerPositionAdjustmentValue;
    auto* c = content.Get();
    if (!c) return g;
    const engine::Rect rect = c->GetRect();
    g.contentHeight = rect.height;
    const float top = rect.y + rect.height;
    for (const auto& panel : pastMusicPaneList) {
        auto* r = panel ? panel->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!r) {
            // A missing panel still takes a place, so the indices here stay those of
            // pastMusicPaneList.
            g.distances.push_back(0);
            continue;
        }
        // The anchored position is relative to the anchor, so the anchor's height in the content
        // comes first. With the content from -1000 to 0, an anchor at 1 lies at 0, and an anchored
        // y of -250 gives a distance of 250.
        const float anchorY = rect.y + r->AnchorMin().y * rect.height;
        g.distances.push_back(top - (anchorY + r->AnchoredPosition().y));
    }
    return g;
}

/* THE LIST */

void MusicPanelControl::Start()
{
    engine::Ref<MusicPanelControl> self(this);
    if (auto* b = pastButton.Get())
        b->OnClick().Add([self] {
            if (self) self->OnClickPastButton();
        });
    if (auto* b = backToTopButton.Get())
        b->OnClick().Add([self] {
            if (self) self->OnClickBackToTopButton();
        });
    // The footer stays while this screen comes and goes: its live tab is
    // listened to only as long as this screen lives.
    auto* menu = Common::Instance() ? Common::Instance()->MenuLayerRoot() : nullptr;
    if (auto* footer = menu ? menu->MenuFooter() : nullptr)
        for (auto& button : footer->playVoiceTransitionButtons)
            if (auto* b = button.Get(); b && b->Owner()->Name() == "LiveButton") {
                liveTab_ = button;
                liveTabListener_ = b->OnClick().Add([self] {
                    if (self) self->OnClickLiveTab();
                });
            }
    if (auto* s = scrollRect.Get()) {
        // Kept here because StartSelectingPanel sets both to zero during a glide and restores them
        // from these fields.
        scrollElasticity = s->Elasticity();
        scrollDecelerationRate = s->DecelerationRate();
    }
}

bool MusicPanelControl::TopShown() const
{
    auto* t = top.Get();
    return t && t->IsActiveSelf();
}

// Gives nullptr for an index outside the list as well as for a panel that is gone, so callers must
// test it. An empty list with index 0 ends up here too.
MusicPanel* MusicPanelControl::Selected() const
{
    if (selectPanelIndex < 0 || selectPanelIndex >= static_cast<int>(pastMusicPaneList.size())) return nullptr;
    return pastMusicPaneList[static_cast<size_t>(selectPanelIndex)].Get();
}

float MusicPanelControl::ScrollPosition() const
{
    auto* s = scrollRect.Get();
    return s ? s->VerticalNormalizedPosition() : 1;
}

void MusicPanelControl::SetScrollPosition(float p)
{
    if (auto* s = scrollRect.Get()) s->SetVerticalNormalizedPosition(p);
}

engine::Task<void> MusicPanelControl::Initialize()
{
    if (auto* layout = verticalLayoutGroup.Get()) layout->SetFitsChildren(true);
    // Fills pastMusicPaneList, so it has to come before the song ids are collected and the
    // selection is looked up.
    SetMusicPanel();
    std::vector<int> songs;
    for (const auto& p : pastMusicPaneList) songs.push_back(p ? p->liveId : 0);
    // An empty list gives -1, which is raised to 0; Selected still finds nothing then.
    selectPanelIndex = std::max(0, InitialSelection(songs, liveSelect ? liveSelect->defaultPastLiveId : 1));
    SetActive(past.Get(), true);
    const auto& topData = liveSelectData ? liveSelectData->TopPanelData() : LiveSelect::PanelData{};
    // No past live: the list says so (once it is shown), and leads back to
    // the next song if there is one.
    if (auto* b = backToTopButton.Get()) b->Owner()->SetActive(topData.liveHistory.liveId != 0);
    SetActive(noPastLives.Get(), pastMusicPaneList.empty() && topData.liveHistory.liveId == 0);
    if (topData.liveHistory.liveId != 0) {
        SetActive(top.Get(), true);
    } else {
        SetActive(top.Get(), false);
        for (auto& panel : pastMusicPaneList)
            if (panel) panel->PlayStartPanelAnimation();
        if (liveSelect) ChangeDifficultyLevel(liveSelect->defaultPastLiveId, liveSelect->difficultyLevel);
        // ChangeDifficultyLevel lit the particle for the default song. InitialSelection may have
        // fallen back to another one, so the particle is set again for the panel really selected.
        if (auto* selected = Selected()) SetFullComboParticle(selected->liveId);
    }

    // The margins before the first and after the last panel.
    if (auto* parentObject = parent.Get(); parentObject && marginPanel.IsSet()) {
        auto makeMargin = [&](const char* name, float adjustment, bool first) -> engine::ui::RectTransform* {
            auto* margin = marginPanel.Instantiate(*parentObject);
            if (!margin) return nullptr;
            margin->SetName(name);
            auto* r = margin->GetComponent<engine::ui::RectTransform>();
            if (!r) return nullptr;
            r->SetSizeDelta(r->SizeDelta() + engine::Vec2{0, adjustment});
            if (first) r->SetSiblingIndex(0);
            return r;
        };
        // What the adjustment takes from the header it gives to the footer, so their summed height
        // stays that of two template margins until SetMarginSize sizes both alike.
        headerRectTransform = engine::Ref<engine::ui::RectTransform>(makeMargin("HeaderMargin", -centerPositionAdjustmentValue, true));
        footerRectTransform = engine::Ref<engine::ui::RectTransform>(makeMargin("FooterMargin", centerPositionAdjustmentValue, false));
    }

    // The layout settles meanwhile; the per-frame check fits the margins.
    co_await engine::DelayFrame(2);
    if (pastMusicPaneList.empty()) co_return;  // nothing to select: the list stays empty
    // Arranged once more so that TargetOf measures the panels where they now stand.
    if (auto* layout = verticalLayoutGroup.Get()) layout->Arrange();
    SetScrollPosition(TargetOf(selectPanelIndex));
    if (auto* selected = Selected()) {
        selected->PlayInvisibleSelectedAnimation();
        selected->PlayChangedPanelAnimation(true);
    }
    const float length = GetScrollFullLength();
    // One panel has no length to glide along: it stays where it is.
    speed = length > 0 ? standardSpeed.scrollLength / length * standardSpeed.speed : 0;
}

void MusicPanelControl::SetMusicPanel()
{
    if (liveSelectData)
        for (const auto& [id, data] : liveSelectData->PastPanelData()) CreateMusicPanel(data);
    if (auto* topPanel = topMusicPanel.Get()) {
        const auto& data = liveSelectData ? liveSelectData->TopPanelData() : LiveSelect::PanelData{};
        topPanel->Initialize(data, liveSelectData ? liveSelectData->Jacket(data.liveIdLinkData.localJaketId) : nullptr);
    }
}

void MusicPanelControl::CreateMusicPanel(const LiveSelect::PanelData& data)
{
    auto* parentObject = parent.Get();
    if (!parentObject || !musicPanel.IsSet()) return;
    auto* object = musicPanel.Instantiate(*parentObject);
    auto* panel = object ? object->GetComponent<MusicPanel>() : nullptr;
    if (!panel) {
        engine::Log::Error("the song panel template has no panel");
        return;
    }
    object->SetName("MusicPanel" + std::to_string(data.liveHistory.liveId));
    panel->Initialize(data, liveSelectData ? liveSelectData->Jacket(data.liveIdLinkData.localJaketId) : nullptr);
    engine::Ref<MusicPanelControl> self(this);
    // The panel reports a tap here instead of changing itself, so that ChangeDifficultyLevel can
    // bring the whole list to the same difficulty.
    panel->DifficultyChanged = [self](int id, TN::Data::LiveDifficulty d) {
        if (self) self->ChangeDifficultyLevel(id, d);
    };
    pastMusicPaneList.emplace_back(panel);
}

float MusicPanelControl::TargetOf(int panelIndex) { return CurrentGeometry().Target(panelIndex); }

float MusicPanelControl::GetVerticalNormalizedPosition(int panelIndex)
{
    MarginSizeSettings();
    return CurrentGeometry().Position(panelIndex);
}

// Stores the current margin sizes in the fields. The measuring methods call it first, so a query
// also refreshes headerSize and footerSize.
void MusicPanelControl::MarginSizeSettings()
{
    const auto g = CurrentGeometry();
    headerSize = g.Header();
    footerSize = g.Footer();
}

float MusicPanelControl::GetScrollFullLength()
{
    MarginSizeSettings();
    return CurrentGeometry().Length();
}

float MusicPanelControl::GetCenterPosAdjVerticalNormalizedPosition()
{
    const float length = GetScrollFullLength();
    return length > 0 ? centerPositionAdjustmentValue / length : 0;
}

int MusicPanelControl::GetCenterMusicPanel()
{
    MarginSizeSettings();
    return CurrentGeometry().Nearest(ScrollPosition());
}

void MusicPanelControl::SetMarginSize()
{
    auto* anchor = leftDownAnchorRectTransform.Get();
    if (!anchor) return;
    const engine::Rect safe = engine::ui::Screen::SafeArea();
    // Brings the safe area's size from screen units into the anchor's own units, in which the
    // panel sizes are given.
    const engine::Vec2 local = anchor->InverseTransformPoint({safe.width, safe.height});
    const float half = local.y / 2;
    const float spacing = verticalLayoutGroup ? verticalLayoutGroup->Spacing() : 0;
    // Leaves room for the first and the last panel to reach the middle. With a local height of
    // 1920, spacing 20 and a small panel 200 high, this is 960 - 180 - 20 - 100 = 660. On a very
    // low screen it stops at 0.
    const float height = std::max(0.0f, half - 180 - spacing - 0.5f * smallMusicPanelSize.y);
    for (auto* margin : {headerRectTransform.Get(), footerRectTransform.Get()})
        if (margin) margin->SetSizeDelta({defaultMarginSize.x, height});
    if (auto* layout = verticalLayoutGroup.Get()) layout->Arrange();
}

// Not a plain query: ScrollTest may raise scrollVelocityThresholdFlag, which changes the threshold
// for the next call. Without a scroll rect nothing scrolls.
bool MusicPanelControl::IsScrolling()
{
    auto* s = scrollRect.Get();
    if (!s) return false;
    return ScrollTest(s->VerticalNormalizedPosition(), s->Velocity().y, scrollVelocityThresholdFlag,
                      startScrollVelocityThreshold, stopScrollVelocityThreshold);
}

void MusicPanelControl::Update()
{
    // The margins exist only after Initialize has made them. The stored screen size is updated
    // only together with them, so a change seen earlier is not lost.
    if (headerRectTransform && footerRectTransform &&
        (engine::ui::Screen::Height() != screenHeight || engine::ui::Screen::Width() != screenWidth)) {
        SetMarginSize();
        screenHeight = engine::ui::Screen::Height();
        screenWidth = engine::ui::Screen::Width();
    }
    if (pastMusicPaneList.empty()) return;
    if (IsScrolling()) {
        // isScrolling remembers the previous frames, so the selected panel is closed and the
        // particles are hidden once at the start of a scroll and not in each frame.
        if (!isScrolling) {
            if (auto* selected = Selected()) selected->PlayChangedPanelAnimation(false);
            HideFullComboParticles();
        }
        isScrolling = true;
    }
    // Both conditions are needed: a finger resting on a still list has not finished its drag, and
    // a list let go with speed is still running. Only then does the nearest panel become the
    // selection.
    if (FingersDown() == 0 && !IsScrolling() && isScrolling) {
        StartSelectingPanel(GetCenterMusicPanel());
        isScrolling = false;
    }
}

void MusicPanelControl::HideFullComboParticles()
{
    SetActive(normalFullComboParticle.Get(), false);
    SetActive(hardFullComboParticle.Get(), false);
}

void MusicPanelControl::StartSelectingPanel(int nextPanelIndex)
{
    // One glide at a time: a second would fight over the scroll position. A request made during a
    // glide is dropped, not queued.
    if (IsScrolling() || isMovingSelectPanle) return;
    if (nextPanelIndex < 0 || nextPanelIndex >= static_cast<int>(pastMusicPaneList.size())) return;
    auto* next = pastMusicPaneList[static_cast<size_t>(nextPanelIndex)].Get();
    if (!next) return;
    isMovingSelectPanle = true;
    const int song = next->liveId;
    // Listeners hear of the new song before the glide starts, while selectPanelIndex still names
    // the old panel. It changes only inside MovePanel.
    SelectPanelChanged.Invoke(song);
    if (auto* s = scrollRect.Get()) {
        // With both at zero the scroll rect neither springs back nor coasts on while MovePanel
        // sets the position.
        s->SetElasticity(0);
        s->SetDecelerationRate(0);
    }
    HideFullComboParticles();
    // Self, index and song are parameters and not captures, because a coroutine copies its
    // parameters into its frame. The lambda object is gone after this statement, and captures
    // would go with it.
    Spawn([](MusicPanelControl* self, int index, int song) -> engine::Task<void> {
        co_await self->MovePanel(index);
        // Cleared only after the glide, so the next drag has to pass the higher start threshold
        // again.
        self->scrollVelocityThresholdFlag = false;
        self->SetFullComboParticle(song);
        if (self->liveSelect) LiveSounds::Play(self->liveSelect->liveSelectCommonSound.panelScrollSound);
        if (auto* s = self->scrollRect.Get()) {
            s->SetElasticity(self->scrollElasticity);
            s->SetDecelerationRate(self->scrollDecelerationRate);
        }
    }(this, nextPanelIndex, song));
}

engine::Task<void> MusicPanelControl::MovePanel(int panelIndex)
{
    // Ends the leftover motion of the drag; its speed could otherwise make IsScrolling stop the
    // glide at once.
    if (auto* s = scrollRect.Get()) s->StopMovement();
    engine::Ref<MusicPanel> previous(Selected());
    if (previous) previous->PlayChangedPanelAnimation(false);
    // Gives the animator a frame to take up the new value before its state is asked for.
    co_await engine::NextFrame();
    co_await engine::WaitUntil([previous] { return !previous || !previous->IsPlayingChangedPanelAnimation(); },
                               engine::WaitBound{kPanelAnimationBoundSeconds, engine::DelayType::Unscaled, "the song panel's animation"});
    selectPanelIndex = panelIndex;
    co_await engine::NextFrame();
    // Measured after the waits and not before, so the target fits the panel positions as they are
    // when the glide starts.
    const float target = TargetOf(panelIndex);
    const bool upwards = target > ScrollPosition();
    int64_t steps = 1;  // the first step is taken at once
    // A new scroll by the player ends the glide where it is. The panel is selected all the same,
    // and Update picks again when that scroll is over.
    while (!IsScrolling()) {
        // A speed of zero would never arrive, so the list jumps to the target.
        if (!(speed > 0)) {
            SetScrollPosition(target);
            break;
        }
        // If the last frame held three fixed steps, this moves by three times speed, so the glide
        // takes the same time at a low frame rate.
        auto [p, arrived] = GlideStep(ScrollPosition(), target, upwards, speed * static_cast<float>(steps));
        SetScrollPosition(p);
        if (arrived) break;
        const int64_t before = FixedSteps();
        co_await engine::WaitForFixedUpdate();
        // Every fixed step counts, also when a slow frame held several.
        steps = std::max<int64_t>(1, FixedSteps() - before);
    }
    if (auto* panel = Selected()) panel->PlayChangedPanelAnimation(true);
    isMovingSelectPanle = false;
}

void MusicPanelControl::OnClickPastButton()
{
    LiveSounds::PlayButton(&CommonButtonSounds::pushButtonSe);
    SetActive(top.Get(), false);
    SetActive(noPastLives.Get(), pastMusicPaneList.empty());
    for (auto& panel : pastMusicPaneList)
        if (panel) panel->PlayStartPanelAnimation();
    // Passing the level already in force plays no tab sound but still makes the panels show that
    // difficulty's records.
    if (liveSelect) ChangeDifficultyLevel(liveSelect->defaultPastLiveId, liveSelect->difficultyLevel);
    if (auto* selected = Selected()) SelectPanelChanged.Invoke(selected->liveId);
}

void MusicPanelControl::OnClickBackToTopButton()
{
    const int next = liveSelectData ? liveSelectData->TopPanelData().liveHistory.liveId : 0;
    // Id 0 means there is no next song. The test comes before the sound, so a click that changes
    // nothing stays silent.
    if (next == 0 || TopShown()) return;
    LiveSounds::PlayButton(&CommonButtonSounds::pushButtonSe);
    SetActive(noPastLives.Get(), false);
    SetActive(top.Get(), true);
    SelectPanelChanged.Invoke(next);
}

void MusicPanelControl::OnClickLiveTab()
{
    // With panels in the list the tab changes nothing here.
    if (pastMusicPaneList.empty()) OnClickBackToTopButton();
}

void MusicPanelControl::OnDestroy()
{
    // The Ref is empty if the footer's button went first, and then there is nothing to remove.
    if (auto* b = liveTab_.Get()) b->OnClick().Remove(liveTabListener_);
}

void MusicPanelControl::ChangeDifficultyLevel(int liveId, TN::Data::LiveDifficulty difficulty)
{
    // Must come before the level is stored below, or the two would always be equal and the sound
    // would never play.
    if (liveSelect && difficulty != liveSelect->difficultyLevel) LiveSounds::PlayButton(&CommonButtonSounds::tabButtonSe);
    if (auto* hub = Common::Instance(); hub && hub->UserData()) hub->UserData()->LiveInfo.difficultyLevel = difficulty;
    // Stored before SetFullComboParticle runs, which reads the level from here to choose the
    // record and the particle.
    if (liveSelect) liveSelect->difficultyLevel = difficulty;
    SetFullComboParticle(liveId);
    for (auto& panel : pastMusicPaneList) {
        if (!panel) continue;
        if (difficulty == LiveDifficulty::Hard) panel->SetHardData(true);
        else if (difficulty == LiveDifficulty::Normal) panel->SetNormalData(true);
    }
}

void MusicPanelControl::SetFullComboParticle(int liveId)
{
    HideFullComboParticles();
    // A song that is not among the past ones, such as id 0, leaves both particles hidden.
    const auto* data = liveSelectData ? liveSelectData->FindPast(liveId) : nullptr;
    if (!data) return;
    const bool hard = liveSelect && liveSelect->difficultyLevel == LiveDifficulty::Hard;
    const auto& record = hard ? data->liveHistory.hardData : data->liveHistory.normalData;
    if (record.fullcombo || record.fullPerfect) SetActive(hard ? hardFullComboParticle.Get() : normalFullComboParticle.Get(), true);
}

LiveSelect::PanelData MusicPanelControl::GetLiveData() const
{
    if (!liveSelectData) return {};
    // Nothing to choose in the list: the next song (or none).
    if (TopShown() || pastMusicPaneList.empty()) return liveSelectData->TopPanelData();
    const auto* selected = Selected();
    const auto* data = selected ? liveSelectData->FindPast(selected->liveId) : nullptr;
    return data ? *data : LiveSelect::PanelData{};
}

bool MusicPanelControl::CastMusicPanelIndex(int liveId, int& index) const
{
    // On failure index becomes 0, which is also a valid panel, so callers have to go by the return
    // value.
    for (size_t i = 0; i < pastMusicPaneList.size(); ++i)
        if (pastMusicPaneList[i] && pastMusicPaneList[i]->liveId == liveId) {
            index = static_cast<int>(i);
            return true;
        }
    index = 0;
    return false;
}

/* TAP SELECTION */

void MusicSelectToggle::SetupToggleGroup()
{
    auto* c = content.Get();
    if (!c) return;
    // The old list tells which toggles already have the listener. clear() afterwards puts the
    // moved-from vector into a known empty state.
    const auto listening = std::move(toggleList);
    toggleList.clear();
    const auto& children = c->Children();
    engine::Ref<MusicSelectToggle> self(this);
    // Leaves out the first and the last child, the margins: five children give toggles 0 to 2 from
    // children 1 to 3. OnValueChanged uses these indices as panel indices, so each panel needs a
    // Toggle and the order must match pastMusicPaneList.
    for (size_t i = 1; i + 1 < children.size(); ++i) {
        auto* toggle = children[i]->GetComponent<engine::ui::Toggle>();
        if (!toggle) continue;
        // Taken out of the group while it is reset, so the group has no say in the change.
        toggle->SetGroup(nullptr);
        toggle->SetIsOn(false);
        toggle->SetGroup(toggleGroup.Get());
        // Set up a second time (the frame check came first), a toggle keeps its one listener.
        if (std::none_of(listening.begin(), listening.end(), [toggle](const auto& t) { return t.Get() == toggle; }))
            toggle->OnValueChanged().Add([self](bool on) {
                if (self) self->OnValueChanged(on);
            });
        toggleList.emplace_back(toggle);
    }
    const int selected = musicPanelControl ? musicPanelControl->selectPanelIndex : 0;
    if (selected >= 0 && selected < static_cast<int>(toggleList.size()))
        if (auto* t = toggleList[static_cast<size_t>(selected)].Get()) t->SetIsOn(true);
    init = true;
}

void MusicSelectToggle::OnValueChanged(bool isOn)
{
    // A new choice may also switch another toggle off; only the one that goes on matters.
    if (!isOn || !musicPanelControl) return;
    for (size_t i = 0; i < toggleList.size(); ++i) {
        auto* t = toggleList[i].Get();
        if (!t || !t->IsOn()) continue;
        if (static_cast<int>(i) != musicPanelControl->selectPanelIndex) musicPanelControl->StartSelectingPanel(static_cast<int>(i));
        return;
    }
}

void MusicSelectToggle::Update()
{
    if (init || !liveSelectData || !content) return;
    // Waits for the larger of the two counts. With 3 past songs and a maximum of 5, the setup runs
    // once the content has 5 children; without a control, 5 stands in for the maximum.
    const size_t needed = std::max(liveSelectData->PastPanelData().size(), static_cast<size_t>(musicPanelControl ? musicPanelControl->MaxPanelNumebr() : 5));
    if (content->Children().size() >= needed) SetupToggleGroup();
}
