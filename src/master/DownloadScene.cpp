/*
 * Runs the asset download as a chain of coroutines, with DownloadSequence deciding after each step
 * whether to repeat, go on or give up. The catalogue step and the size step open their own error
 * window and hand the answer back as a Retry value, which the sequence turns into a loop;
 * DownloadAssets repeats a failed label by itself. The catalogue has to load first, because the
 * sizes and downloads are requested from the same shared store. Labels with bytes missing travel
 * on as a list with their summed size, which the progress is measured against.
 */
#include "master/DownloadScene.h"

#include <cmath>
#include <optional>

#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/net/Http.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "frame/Common.h"
#include "master/DownloadConfirmDialog.h"
#include "server/Network.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"

namespace {

const char* const kErrorTitle = "エラー";
const char* const kErrorText = "通信に失敗しました。";

struct LabelSetting {
    const char* label;
    bool compress;
};
// Sizes are asked for and labels downloaded in this order.
constexpr LabelSetting kLabels[] = {{"RemoteAssets", true}, {"UncompressedRemoteAssets", false}};

// One decimal, the half rounded away from zero (sizes are not negative).
std::string Tenths(int64_t size, int64_t unit)
{
    // Multiplying before the division makes q count tenths: 1310720 bytes in MB give q = 12 with
    // half a unit left, so 13 and "1.3".
    int64_t q = size * 10 / unit, r = size * 10 % unit;
    if (2 * r >= unit) ++q;
    return fmt::format("{}.{}", q / 10, q % 10);
}

// A whole number, the half rounded to even.
std::string Whole(int64_t size, int64_t unit)
{
    int64_t q = size / unit, r = size % unit;
    // An exact half goes up only from an odd q: 10.5 MB gives "10", 11.5 MB gives "12".
    if (2 * r > unit || (2 * r == unit && q % 2 == 1)) ++q;
    return fmt::format("{}", q);
}

}  // namespace

void DownloadScene::Awake()
{
    // A canvas set in the editor wins over the object's own. It is disabled here and stays so
    // until DownloadAssets enables it.
    if (!canvas) canvas = engine::Ref<engine::ui::Canvas>(Owner()->GetComponent<engine::ui::Canvas>());
    if (auto* c = canvas.Get()) c->SetEnabled(false);
}

void DownloadScene::Start() { Spawn(StartRun()); }

engine::Task<void> DownloadScene::StartRun()
{
    co_await Common::WaitForSceneReady(false, true);
    // Canvases of this engine draw without a camera of their own: nothing to assign.
}

// Below ten units the text keeps one decimal, from ten on it is whole: 9961472 bytes give "9.5MB",
// 10485760 give "10MB". A negative size counts as zero.
std::string DownloadScene::ConvertDownloadSizeForText(int64_t downloadSize)
{
    if (downloadSize < 0) downloadSize = 0;
    if (downloadSize < 10485760) return Tenths(downloadSize, MB) + "MB";
    if (downloadSize < 1073741824) return Whole(downloadSize, MB) + "MB";
    if (downloadSize < 10737418240) return Tenths(downloadSize, GB) + "GB";
    return Whole(downloadSize, GB) + "GB";
}

void DownloadScene::UpdateDownloadPercent(float percent)
{
    if (auto* bar = downloadBar.Get()) bar->SetValue(percent);
    // percent is a fraction of one: 0.256 sets the bar to 0.256 and the text to "26".
    if (auto* text = currentSize.Get()) text->SetText(fmt::format("{}", std::lround(static_cast<double>(percent) * 100)));
}

void DownloadScene::HideCanvas()
{
    if (auto* c = Owner()->GetComponent<engine::ui::Canvas>()) c->SetEnabled(false);
}

// True means only that the operation ended, perhaps in failure, so callers check Status
// afterwards. The lambda keeps its own copy of the handle for the frames it is polled.
engine::Task<bool> DownloadScene::WaitDone(const engine::assets::OperationHandle& handle, double seconds,
                                           std::string what)
{
    // Named awaiter: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto done = engine::WaitUntil([held = handle] { return held.IsDone(); },
                                  engine::WaitBound(seconds, engine::DelayType::Realtime, std::move(what)));
    co_return co_await done;
}

engine::Task<bool> DownloadScene::DownloadSequence(bool fadeOutOnSuccess)
{
    SequenceResult catalog;
    do {
        catalog = co_await LoadContentCatalogAsync();
    } while (catalog == SequenceResult::Retry);
    if (catalog != SequenceResult::Yes) co_return false;

    int64_t total = 0;
    std::vector<DownloadLabelInfo> list;
    for (const LabelSetting& l : kLabels) {
        // Above zero is the number of missing bytes, -1 asks for another try and -2 ends the
        // sequence. A label of size 0 is left out of the list.
        int64_t size;
        do {
            size = co_await GetDownloadSizeAsync(l.label);
        } while (size == -1);
        if (size == -2) co_return false;
        if (size > 0) {
            total += size;
            list.push_back({l.label, l.compress, size});
        }
    }
    // Leaving here also keeps the total that DownloadAssets divides by above zero.
    if (total == 0) co_return true;

    auto* dialog = downloadConfirmDialog.Get();
    if (!dialog) {
        engine::Log::Error("the download screen has no confirmation window");
        co_return false;
    }
    dialog->Initialize(ConvertDownloadSizeForText(total));
    dialog->Open();
    // The dialog may be destroyed while this coroutine is suspended; the Ref then turns empty,
    // where the raw pointer would dangle. Both waits end in that case and the result check gives
    // false.
    engine::Ref<DownloadConfirmDialog> window(dialog);
    {
        // The opening is awaited first: while the window still reports itself closed, the wait for
        // the answer would end at once.
        auto opening = engine::WaitUntil(
            [window] { return !window || !window->IsClosed(); },
            engine::WaitBound(dialogOpenWaitSeconds, engine::DelayType::Realtime, "the download confirmation's opening"));
        if (!co_await opening) co_return false;
        // The player's answer: no bound, the window closes by itself after a press.
        auto closed = engine::WaitUntil([window] { return !window || window->IsClosed(); });
        co_await closed;
    }
    if (!window || window->Result() != CommonYesNoDialogResult::Yes) co_return false;

    bool result = co_await DownloadAssets(std::move(list), total);
    // The fade is awaited before the canvas is hidden. Without fadeOutOnSuccess the canvas stays
    // visible and the caller has to call HideCanvas.
    if (result && fadeOutOnSuccess) {
        auto* hub = Common::Instance();
        auto* top = hub ? hub->TopScreenLayer() : nullptr;
        if (auto* fade = top ? top->FadeInAndOut() : nullptr) co_await fade->FadeOut(true);
        HideCanvas();
    }
    co_return result;
}

// One attempt: Yes when the catalogue was swapped in, Retry or No by the button pressed in the
// error window. DownloadUrl is read anew on each attempt.
engine::Task<DownloadScene::SequenceResult> DownloadScene::LoadContentCatalogAsync()
{
    Common::TouchBlockRegion block;
    SequenceResult result = SequenceResult::No;
    auto& store = engine::assets::AssetStore::Shared();
    engine::assets::OperationHandle initialization;
    engine::assets::CatalogHandle handle;
    bool loaded = false;
    {
        // This region ends with the inner scope, before the error window can open, while the touch
        // block lasts for the whole step.
        Common::ConnectingRegion connecting;
        // The data folder may have moved since the last run: resolve the cache afresh.
        store.ClearRuntimePropertyValues();
        initialization = store.InitializeAsync();
        // The status is read only once the wait has reported the operation done; a timeout skips
        // it and counts as failure.
        bool initialized = co_await WaitDone(initialization, catalogWaitSeconds, "the asset store's initialisation") &&
                           initialization.Status() == engine::assets::OperationStatus::Succeeded;
        if (initialized) {
            handle = store.LoadContentCatalogAsync(engine::net::JoinUrl(DownloadUrl, "Android/catalog_1.0.json"));
            loaded = co_await WaitDone(handle, catalogWaitSeconds, "the asset catalogue") &&
                     handle.Status() == engine::assets::OperationStatus::Succeeded && handle.Result();
        }
    }
    if (loaded) {
        // The new remote catalogue replaces the last one; what ships with the app stays.
        store.RemoveRemoteCatalogs();
        // The catalogue is taken from the handle's result, so this has to come before the handle
        // is released. A failed load never gets here and leaves the registered catalogues alone.
        store.AddCatalog(*handle.Result());
        result = SequenceResult::Yes;
    } else {
        auto pressed = co_await Network::OpenErrorWindow(true, kErrorTitle, kErrorText);
        if (pressed == SystemWindowDialogResult::Retry) result = SequenceResult::Retry;
    }
    store.Release(initialization);
    store.Release(handle);
    co_return result;
}

engine::Task<int64_t> DownloadScene::GetDownloadSizeAsync(std::string label)
{
    Common::TouchBlockRegion block;
    // Stays -2 when the request fails and the player does not choose Retry.
    int64_t size = -2;
    auto& store = engine::assets::AssetStore::Shared();
    engine::assets::SizeHandle handle;
    bool finished = false;
    {
        Common::ConnectingRegion connecting;
        handle = store.GetDownloadSizeAsync(label);
        finished = co_await WaitDone(handle, catalogWaitSeconds, "the download size of " + label);
    }
    if (finished && handle.Status() == engine::assets::OperationStatus::Succeeded) {
        size = handle.Result();
    } else {
        auto pressed = co_await Network::OpenErrorWindow(true, kErrorTitle, kErrorText);
        if (pressed == SystemWindowDialogResult::Retry) size = -1;
    }
    store.Release(handle);
    co_return size;
}

// Downloads the labels one after another and returns true once all are done. The store's
// compression setting is saved first and put back on both ways out.
engine::Task<bool> DownloadScene::DownloadAssets(std::vector<DownloadLabelInfo> infos, int64_t totalSize)
{
    Common::TouchBlockRegion block;
    auto* hub = Common::Instance();
    if (auto* audio = hub ? hub->AudioManager() : nullptr) co_await audio->PlayBgm(bgm, 0.5f);
    auto& store = engine::assets::AssetStore::Shared();
    bool compress = store.Compress();
    UpdateDownloadPercent(0);
    if (auto* c = canvas.Get()) c->SetEnabled(true);
    bool success = false;
    auto ready = engine::WaitUntil([&store] { return store.CacheReady(); },
                                   engine::WaitBound(catalogWaitSeconds, engine::DelayType::Realtime,
                                                     "the asset cache's readiness"));
    if (!co_await ready) {
        store.SetCompress(compress);
        co_return false;
    }

    int64_t downloaded = 0;
    // i moves on only after a success, so Retry starts the same label again and downloaded still
    // counts finished labels only.
    for (size_t i = 0; i < infos.size();) {
        store.SetCompress(infos[i].Compress);
        auto handle = store.DownloadDependenciesAsync(infos[i].Label);
        // Progress each frame; a download whose fraction stands still past the bound fails.
        auto* scheduler = engine::Scheduler::Current();
        double lastMove = scheduler->Now(engine::DelayType::Realtime);
        // No real fraction is -1, so the first pass counts as movement and starts the stall clock.
        float lastFraction = -1;
        bool stalled = false;
        while (true) {
            float fraction = handle.PercentComplete();
            // The finished labels plus the running one's share: with 30 of 100 bytes done and a
            // label of 70 at 0.5, this gives 0.65. It comes before the done check, so the last
            // fraction is shown too.
            UpdateDownloadPercent((static_cast<float>(downloaded) + fraction * static_cast<float>(infos[i].Size)) /
                                  static_cast<float>(totalSize));
            if (handle.IsDone()) break;
            double now = scheduler->Now(engine::DelayType::Realtime);
            // Any change of the fraction restarts the clock, so a slow download may take longer
            // than the bound as long as it keeps moving.
            if (fraction != lastFraction) {
                lastFraction = fraction;
                lastMove = now;
            } else if (now - lastMove > downloadStallSeconds) {
                engine::Log::Error("the download of {0} made no progress for {1} s", infos[i].Label, downloadStallSeconds);
                stalled = true;
                break;
            }
            co_await engine::NextFrame();
        }
        // The status has to be taken before the handle is released. A stalled download counts as
        // failed whatever its handle says.
        auto status = stalled ? engine::assets::OperationStatus::Failed : handle.Status();
        store.Release(handle);
        if (status == engine::assets::OperationStatus::Succeeded) {
            success = true;
            downloaded += infos[i].Size;
            ++i;
            continue;
        }
        auto pressed = co_await Network::OpenErrorWindow(true, kErrorTitle, kErrorText);
        if (pressed != SystemWindowDialogResult::Retry) {
            // An earlier label may have set this to true, yet the whole download fails when one
            // label is given up.
            success = false;
            break;
        }
    }
    store.SetCompress(compress);
    co_return success;
}
