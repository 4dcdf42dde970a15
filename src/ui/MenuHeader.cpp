/*
 * Writes the header's counts and animates the fan-rank gauge in a coroutine. AddFanrankPoint
 * spawns the routine, which waits for a fade, looks up the ranks, starts the pop and the sound,
 * then moves the gauge frame by frame. The pop's begin and end events come back through listeners
 * added in Awake and hide or show the count groups, so the routine does not touch those groups
 * itself.
 */
#include "ui/MenuHeader.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frame/Common.h"
#include "master/FanranksMaster.h"
#include "savedata/UserData.h"
#include "shop/FrpAdditionPop.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"

namespace {

constexpr engine::Color kFlashRed{1, 0, 0, 1};

float ScaledDelta()
{
    auto* engine = engine::Engine::Current();
    return engine ? static_cast<float>(engine->GetTime().DeltaTime()) : 0.0f;
}

void SetText(const engine::Ref<engine::ui::Text>& text, std::string value)
{
    if (auto* t = text.Get()) t->SetText(std::move(value));
}

}  // namespace

/* ------------------------------------------------------------ texts */

void MenuHeader::UpdateInfo(const TN::Data::UserInfo& info, bool updateFanrank)
{
    SetText(dokidokiText, fmt::format("{0}/{1}", info.currentDokidoki, info.maxDokidoki));
    SetText(shopPointText, fmt::format("{0}", info.shopPoint));
    if (updateFanrank) SetText(fanrankText, fmt::format("{0}", info.fanrank));
    SetText(nTicketText, fmt::format("{0}", info.nTicket));
}

void MenuHeader::UpdateDokidokiInfo()
{
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    if (!data) return;
    SetText(dokidokiText, fmt::format("{0}/{1}", data->Info.currentDokidoki, data->Info.maxDokidoki));
}

/* ------------------------------------------------------------ gauge */

void MenuHeader::SetFanrankPoint(int currentFanrankPoint, int nextFanrankPoint)
{
    auto* image = fanrankFillImage.Get();
    if (!image) return;
    // The casts keep the division from truncating: 30 of 120 gives 0.25, where integers would give
    // 0. The zero test comes first, so nothing is divided by 0, and 150 of 120 is clamped to 1.
    float fill = nextFanrankPoint == 0
                     ? 0.0f
                     : std::clamp(static_cast<float>(currentFanrankPoint) / static_cast<float>(nextFanrankPoint), 0.0f, 1.0f);
    image->SetFillAmount(fill);
}

void MenuHeader::AddFanrankPoint(int prevFanrank, int prevFanrankPoint, int currentFanrankPoint)
{
    Spawn(AddFanrankPointRoutine(prevFanrank, prevFanrankPoint, currentFanrankPoint));
}

engine::Task<void> MenuHeader::AddFanrankPointRoutine(int prevFanrank, int prevFanrankPoint, int currentFanrankPoint)
{
    // The gauge runs only on a visible, settled screen.
    // A named awaiter: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto settled = engine::WaitUntil([] { return !TopScreenLayer::ScreenIsFading(); },
                                     {kFadeWaitSeconds, engine::DelayType::Unscaled, "MenuHeader: the fade"});
    co_await settled;  // past the bound the gauge runs anyway

    const auto& master = FanranksMaster::Instance();
    auto rows = master.Items;
    if (!rows || rows->empty()) {
        engine::Log::Error("MenuHeader: ファンランクのマスターデータがありません");
        co_return;
    }
    auto thresholdOf = [&master](int rank) {
        return static_cast<float>(master.GetItemFromFanrank(static_cast<std::uint32_t>(rank)).Threshold);
    };
    // The last row is taken as the highest rank, so the rows must be in ascending order. Capping
    // at it keeps the lookups from asking for a rank beyond the table.
    const int lastRank = rows->back().Rank;
    float threshold = 0, nextThreshold = 0;
    int nextRank = 0;
    try {
        threshold = thresholdOf(prevFanrank);
        nextRank = std::min(prevFanrank + 1, lastRank);
        nextThreshold = thresholdOf(nextRank);
    } catch (const MasterLookupError& e) {
        engine::Log::Error("MenuHeader: {0}", e.what());
        co_return;
    }

    // Started only after both lookups succeeded: a missing rank ends the routine before the pop or
    // the sound. From 200 to 300 points the pop gets 100.
    if (auto* pop = frpAdditionPop.Get()) pop->AddFanrankPoint(currentFanrankPoint - prevFanrankPoint);
    if (auto* hub = Common::Instance())
        if (auto* audio = hub->AudioManager()) audio->Play(getFrpSoundInfo, -1);

    try {
        float timer = 0;
        while (timer < AdditionTime) {
            // The cap makes the last step land on t = 1, so the gauge finishes on
            // currentFanrankPoint even after a long frame.
            timer = std::min(timer + ScaledDelta(), AdditionTime);
            float t = timer / AdditionTime;
            float value = static_cast<float>(prevFanrankPoint) +
                          static_cast<float>(currentFanrankPoint - prevFanrankPoint) * t;
            // Every rank the points passed, also several in one long frame.
            while (value >= nextThreshold) {
                // With thresholds 100, 250 and 400 for ranks 2 to 4, going from rank 2 with 200
                // points to 300: at t = 0.25 the value 225 fills 125/150; at t = 0.5 the value 250
                // shows rank 3, moves the span to 250..400 and fills 0; the end fills 50/150.
                SetText(fanrankText, fmt::format("{0}", nextRank));
                threshold = nextThreshold;
                int following = std::min(nextRank + 1, lastRank);
                if (following == nextRank) break;  // the highest rank
                nextRank = following;
                nextThreshold = thresholdOf(nextRank);
            }
            if (auto* image = fanrankFillImage.Get()) {
                // At the highest rank both thresholds are equal; 0 is used instead of dividing by
                // zero.
                float fill = threshold == nextThreshold
                                 ? 0.0f
                                 : std::clamp((value - threshold) / (nextThreshold - threshold), 0.0f, 1.0f);
                image->SetFillAmount(fill);
                image->SetColor(image->GetColor() == engine::Color::White() ? kFlashRed : engine::Color::White());
            }
            co_await engine::NextFrame();
        }
    } catch (const MasterLookupError& e) {
        engine::Log::Error("MenuHeader: {0}", e.what());
    }
    // Reached after a full run and after a lookup error in the loop alike, since either may stop
    // on a red frame.
    if (auto* image = fanrankFillImage.Get()) image->SetColor(engine::Color::White());
}

/* ------------------------------------------------------------ pop events */

void MenuHeader::SetGroupsShown(bool shown)
{
    for (auto* ref : {&staminaRoot, &shopPointRoot, &nTicketRoot})
        if (auto* rect = ref->Get()) rect->Owner()->SetActive(shown);
}

void MenuHeader::Awake()
{
    auto* pop = frpAdditionPop.Get();
    if (!pop) return;
    // The ids are kept for OnDestroy: the lambdas capture this header, so they must not outlive it
    // in the pop's events.
    popBeginId_ = pop->OnBeginAnimation().Add([this] { SetGroupsShown(false); });
    popEndId_ = pop->OnEndAnimation().Add([this] { SetGroupsShown(true); });
}

void MenuHeader::OnDestroy()
{
    auto* pop = frpAdditionPop.Get();
    if (!pop) return;
    pop->OnBeginAnimation().Remove(popBeginId_);
    pop->OnEndAnimation().Remove(popEndId_);
}
