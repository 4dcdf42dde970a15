#pragma once
// DownloadScene: the asset download screen. DownloadSequence loads the
// remote asset catalogue from DownloadUrl, totals the missing bytes of the
// labels "RemoteAssets" and "UncompressedRemoteAssets", asks the player to
// confirm the size and downloads them with a progress bar.
//
//   auto* scene = FindDownloadScene();
//   bool present = co_await scene->DownloadSequence(true);   // false: back to the title
//
// The base address is set by the master data download from the server's
// table list. Every catalogue load first clears the asset store's resolved
// values and initialises it (a cache that cannot be made fails like the
// catalogue). A catalogue that does not load, a failed size request or a
// failed download shows the retryable error window (it takes taps over the
// touch block the steps hold). Each label downloads under its own
// compression setting; the earlier setting is restored afterwards.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

namespace engine::ui {
class Canvas;
class Slider;
class Text;
}  // namespace engine::ui
namespace engine::assets {
class OperationHandle;
}
class DownloadConfirmDialog;

class DownloadScene : public engine::Component {
public:
    // The remote assets' base address; "UrlMisettei" until a master data download sets it.
    static inline std::string DownloadUrl = "UrlMisettei";

    static constexpr int64_t KB = 1024;
    static constexpr int64_t MB = 1048576;
    static constexpr int64_t GB = 1073741824;

    enum class SequenceResult { No = 0, Yes = 1, Retry = 2 };

    struct DownloadLabelInfo {
        std::string Label;
        bool Compress = false;
        int64_t Size = 0;
    };

    /* EDITOR VALUES */
    engine::Ref<engine::ui::Text> currentSize;
    engine::Ref<engine::ui::Slider> downloadBar;
    engine::Ref<DownloadConfirmDialog> downloadConfirmDialog;
    engine::audio::AudioClipPtr bgm;
    engine::Ref<engine::ui::Canvas> canvas;  // the own object's when empty

    // Bounds of the waits on the store; passing one is logged and counts as a failure.
    double catalogWaitSeconds = 120;
    double downloadStallSeconds = 120;
    double dialogOpenWaitSeconds = 30;

    // True when the assets are present (nothing to fetch, or fetched).
    engine::Task<bool> DownloadSequence(bool fadeOutOnSuccess);
    void HideCanvas();

    // Size text of the confirmation: "9.5MB", "10MB", "1.2GB", "10GB".
    static std::string ConvertDownloadSizeForText(int64_t downloadSize);
    const std::vector<int64_t>& DownloadSizeThresholds() const { return downloadSizeThresholds; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Task<SequenceResult> LoadContentCatalogAsync();
    engine::Task<int64_t> GetDownloadSizeAsync(std::string label);
    engine::Task<bool> DownloadAssets(std::vector<DownloadLabelInfo> infos, int64_t totalSize);
    void UpdateDownloadPercent(float percent);
    engine::Task<void> StartRun();
    // Waits per frame until the operation is done; false when the bound passed.
    static engine::Task<bool> WaitDone(const engine::assets::OperationHandle& handle, double seconds, std::string what);

    const std::vector<int64_t> downloadSizeThresholds{10485760, 1073741824, 10737418240};
};
