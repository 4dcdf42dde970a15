/*
 * Carries a click on a panel's lyrics button through to a closed window: Initialize hooks the
 * panels, the click spawns ShowRoutine, and that loads and fills the window, pushes it on the
 * modal layer, waits for Cancel, pops it and disposes of the cache. The showing_ flag turns
 * further clicks away meanwhile. The component or the window may go during a wait, so both are
 * held as Ref and tested again afterwards.
 */
#include "live/Lyrics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frame/Common.h"
#include "ui/MenuRoot.h"
#include "frame/ModalLayer.h"
#include "live/Live.h"
#include "live/LiveSelect.h"
#include "live/MusicPanel.h"
#include "ui/assets/AssetReferenceInstanceCache.h"

namespace {

ModalLayer* Layer()
{
    auto* hub = Common::Instance();
    auto* menu = hub ? hub->MenuLayerRoot() : nullptr;
    return menu ? menu->ModalLayer() : nullptr;
}

}  // namespace

/* THE WINDOW */

void LyricsWindow::SetLyricsText(const std::string& text)
{
    auto* label = lyrics.Get();
    if (!label) return;
    // Tall enough for every line, wrapped at the label's width.
    if (auto* rect = label->GetRectTransform()) {
        const float width = std::max(1.0f, rect->Size().x);
        const float lineHeight = static_cast<float>(label->FontSize()) * 1.35f;
        float lines = 0;
        // Runs once even for an empty text, and a newline at the end adds an empty last line. When
        // no newline is left, min turns npos into the text's size and from passes it, which ends
        // the loop.
        for (size_t from = 0; from <= text.size();) {
            const size_t end = std::min(text.find('\n', from), text.size());
            // The label itself measures each line, which overwrites its text; the whole text is
            // put back at the end.
            label->SetText(text.substr(from, end - from));
            lines += std::max(1.0f, std::ceil(label->PreferredWidth() / width));
            from = end + 1;
        }
        rect->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, lines * lineHeight);
    }
    label->SetText(text);
}

/* THE SCREEN'S PART */

void Lyrics::Initialize()
{
    auto* control = musicPanelControl.Get();
    if (!control) return;
    engine::Ref<Lyrics> self(this);
    auto listen = [&](MusicPanel* panel) {
        if (panel)
            panel->ClickedLyricsButton.Add([self](int liveId) {
                if (self) self->OnLryiceButtonClicked(liveId);
            });
    };
    listen(control->TopMusicPanel());
    // Only panels already in the list are hooked, so the control must have built them first.
    for (auto& panel : control->pastMusicPaneList) listen(panel.Get());
}

void Lyrics::OnLryiceButtonClicked(int liveId)
{
    if (showing_) return;
    Spawn(ShowRoutine(liveId));
}

engine::Task<void> Lyrics::ShowRoutine(int liveId)
{
    showing_ = true;
    engine::Ref<Lyrics> self(this);
    auto* layer = Layer();
    auto cache = co_await LoadLyriceWindow(lryiceWindow, liveId);
    auto* window = cache->Result() ? cache->Result()->GetComponent<LyricsWindow>() : nullptr;
    // Also reached when the template did not load or has no LyricsWindow. The flag is cleared so
    // that a later click can try again.
    if (!layer || !window) {
        engine::Log::Error("the lyrics window cannot be shown");
        cache->Dispose();
        if (self) showing_ = false;
        co_return;
    }
    engine::Ref<LyricsWindow> ref(window);
    co_await layer->Push(window, ModalLayer::defaultInterval, ModalLayer::defaultInterval);
    while (ref && ref->Result() != LyricsWindowResult::Cancel) co_await ref->WaitResult();
    if (ref) co_await layer->Pop(*ref, ModalLayer::defaultInterval, ModalLayer::defaultInterval);
    cache->Dispose();
    if (self) showing_ = false;
}

engine::Task<std::unique_ptr<AssetReferenceInstanceCache>> Lyrics::LoadLyriceWindow(std::string reference, int liveId)
{
    // Held until the coroutine returns, so it spans the filling of the window as well as the
    // template's load.
    Common::TouchBlockRegion block;
    auto cache = std::make_unique<AssetReferenceInstanceCache>(reference);
    co_await cache->Wait();
    if (auto* object = cache->Result())
        if (auto* window = object->GetComponent<LyricsWindow>()) co_await SetLyriceWindow(window, liveId);
    co_return cache;
}

engine::Task<void> Lyrics::SetLyriceWindow(LyricsWindow* window, int liveId)
{
    engine::Ref<LyricsWindow> ref(window);
    LiveSelect::PanelData data;
    if (liveSelectData && liveSelectData->GetPanelData(liveId, data))
        if (auto* image = ref ? ref->jacketImage.Get() : nullptr)
            image->SetSprite(liveSelectData->Jacket(data.liveIdLinkData.localJaketId));
    const std::string text = co_await GetLyricsText(liveId);
    if (!ref) co_return;
    ref->SetLyricsText(text);
    ref->SetCancelOnTouchBackground(true);
}

engine::Task<std::string> Lyrics::GetLyricsText(int liveId)
{
    const auto row = live ? live->GetMatchLiveIdMasterData(liveId) : LivesMasterData{};
    LiveLoaded<engine::assets::TextAsset> asset;
    try {
        asset = co_await Live::AssetLoader<engine::assets::TextAsset>::Load(row.AssetLyricsName);
    } catch (const Live::AssetLoadError& e) {
        engine::Log::Warning("{0}", e.what());
    }
    // Copied out before Release, since the text belongs to the asset; after a failed load the
    // result is empty.
    std::string text = asset ? asset->text : std::string{};
    Live::AssetLoader<engine::assets::TextAsset>::Release(asset);
    co_return text;
}
