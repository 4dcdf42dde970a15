/*
 * Fills the window from the song's table row, then starts the jacket load and suspends until one
 * of its two callbacks sets a shared flag. The text is set before the wait, so a slow jacket does
 * not hold it back.
 */
#include "live/NewLiveDialog.h"

#include <memory>

#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "frame/Common.h"
#include "master/LivesMaster.h"
#include "ui/assets/InteriorAssetLoader.h"

engine::Task<bool> NewLiveDialog::Initialize(int liveId)
{
    auto row = LivesMaster::Instance().FindItem(static_cast<std::uint32_t>(liveId));
    if (!row) co_return false;
    // The song's name and part exactly as the table holds them.
    if (auto* text = descriptionText.Get()) text->SetSupportRichText(false);
    SetDescription(row->Name + "\n" + row->Category_Name);
    Common::TouchBlockRegion block;
    // The flag is shared and the image is held by its own Ref, so a callback that arrives after
    // this coroutine has ended touches neither its frame nor the dialog.
    auto done = std::make_shared<bool>(false);
    engine::Ref<engine::ui::Image> jacket = jacketImage;
    InteriorAssetLoader::Load<engine::ui::Sprite>(
        row->AssetImageName,
        [done, jacket](std::shared_ptr<const engine::ui::Sprite> sprite) {
            if (auto* image = jacket.Get()) image->SetSprite(std::move(sprite));
            *done = true;
        },
        [done] { *done = true; });
    auto loaded = engine::WaitUntil([done] { return *done; },
                                    engine::WaitBound(kJacketWaitSeconds, engine::DelayType::Unscaled, "新曲のジャケット"));
    co_await loaded;
    co_return true;
}
