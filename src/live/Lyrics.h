#pragma once
// The song's lyrics over the song select: a panel's lyrics button opens a
// window with the song's jacket and its whole lyrics text; the cancel button
// or a touch on the darkened background closes it. The window is made from
// its template for each opening and destroyed after it closes.
//
// The lyrics are shown as plain text, as the song's text asset holds them.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "frame/ButtonWindow.h"

class AssetReferenceInstanceCache;
class Live;
class LiveSelectData;
class MusicPanelControl;
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

enum class LyricsWindowResult {
    None = 0,
    Cancel = 1,
};

class LyricsWindow : public ButtonWindow<LyricsWindowResult> {
public:
    using DialogResult = LyricsWindowResult;

    /* SET BY THE TEMPLATE */
    engine::Ref<engine::ui::Button> cancelButton;
    engine::Ref<engine::ui::Image> jacketImage;
    engine::Ref<engine::ui::Text> lyrics;
    DialogResult cancelButtonStatus = DialogResult::Cancel;

    // The cancel button: its result and the "no" sound.
    void OnCancelButtonClicked() { Press(0); }
    // Shows the text (the label grows to hold it, for the window's scroll view).
    void SetLyricsText(const std::string& text);

protected:
    void Awake() override { ResetState(); }
    void Start() override { WireButtons(); }  // the template's buttons exist by now
    std::vector<WindowButton> Buttons() override { return {{cancelButton.Get(), cancelButtonStatus, Sound::No}}; }
};

class Lyrics : public engine::Component {
public:
    engine::Ref<::Live> live;
    engine::Ref<LiveSelectData> liveSelectData;
    engine::Ref<MusicPanelControl> musicPanelControl;
    std::string lryiceWindow;  // the window template's key

    // Listens to the lyrics buttons of the top panel and of every past panel.
    void Initialize();
    // Shows the song's lyrics until the player closes them (one window at a time).
    void OnLryiceButtonClicked(int liveId);
    engine::Task<std::unique_ptr<AssetReferenceInstanceCache>> LoadLyriceWindow(std::string reference, int liveId);
    engine::Task<void> SetLyriceWindow(LyricsWindow* window, int liveId);
    // The song's lyrics; empty when it has none or they do not load.
    engine::Task<std::string> GetLyricsText(int liveId);

    bool IsShowing() const { return showing_; }

private:
    engine::Task<void> ShowRoutine(int liveId);
    bool showing_ = false;
};
