/*
 * Compares the player's saved status levels with the five target levels of one main-story row and
 * switches the status window between the list of targets and the all-met object. SetLevelText
 * makes that choice for the whole row, then hands each target to LevelText, which reads the
 * player's values again for its own label. Nothing is cached, so a call shows the user data as it
 * stands at that moment.
 */
#include "training/TrainingNextQuota.h"

#include <string>
#include <vector>

#include "frame/Common.h"
#include "master/MainStoryConditionsMaster.h"
#include "savedata/UserData.h"
#include "training/NextQuotaJudgment.h"

namespace {

std::vector<TN::Network::StatusValue> CurrentStatusValues()
{
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    return data ? data->TrainingInfo.statusValues : std::vector<TN::Network::StatusValue>{};
}

void Show(const engine::Ref<engine::SceneObject>& object, bool shown)
{
    if (auto* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void TrainingNextQuota::SetLevelText(int masterNum)
{
    auto items = MainStoryConditionsMaster::Instance().Items;
    bool missing = false;
    std::array<int, NextQuotaJudgment::kStatusCount> levels{};
    // A table that is not loaded takes the same path as a row outside it: missing stays false and
    // no levels are compared.
    if (items && masterNum >= 0 && static_cast<size_t>(masterNum) < items->size()) {
        levels = NextQuotaJudgment::LevelsOf((*items)[static_cast<size_t>(masterNum)]);
        auto values = CurrentStatusValues();
        for (int s = 0; s < NextQuotaJudgment::kStatusCount; ++s) {
            if (NextQuotaJudgment::CurrentLevel(values, s) < levels[static_cast<size_t>(s)]) missing = true;
        }
    }
    if (!missing) {
        Show(nextStatusObj, false);
        Show(achievementObj, true);
        return;
    }
    Show(nextStatusObj, true);
    Show(achievementObj, false);
    for (int s = 0; s < NextQuotaJudgment::kStatusCount; ++s) LevelText(levels[static_cast<size_t>(s)], s);
}

void TrainingNextQuota::LevelText(int targetLv, int statusNum)
{
    if (statusNum < 0 || statusNum >= static_cast<int>(levelTexts.size())) return;
    auto* label = levelTexts[static_cast<size_t>(statusNum)].Get();
    if (!label) return;
    int current = NextQuotaJudgment::CurrentLevel(CurrentStatusValues(), statusNum);
    label->SetText(current >= targetLv ? "-" : std::to_string(targetLv));
}
