/*
 * Creation runs as one coroutine from Start: it waits for the builder and then for navigation
 * data, and fills the places of cats one asset at a time. The vector keeps its empty places, so an
 * index into it stays a cat id, while Cats() drops them and feeds the group queries below. Until
 * the coroutine reaches its end IsBusy answers true, even when some cats already walk about. Apart
 * from creation, the one action on the cats is the reset sent when the camera reports edit mode.
 */
#include "home/InteriorCatManager.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "home/InteriorAssets.h"
#include "home/InteriorCameraController.h"
#include "home/InteriorCatController.h"
#include "home/InteriorCreator.h"
#include "home/InteriorRandom.h"

engine::Ref<InteriorCatManager> InteriorCatManager::instance_;

void InteriorCatManager::Awake()
{
    if (!instance_) instance_ = engine::Ref<InteriorCatManager>(this);
}

void InteriorCatManager::Start()
{
    if (auto* camera = interiorCameraController.Get()) {
        // Remembers the camera the listener was added to, so OnDestroy removes it from that one
        // even if interiorCameraController is set to another meanwhile.
        subscribedCamera_ = interiorCameraController;
        // The listener holds a Ref and tests it, because the camera can outlive this roster and a
        // captured this would then dangle.
        engine::Ref<InteriorCatManager> self(this);
        editingListener_ = camera->OnBeginEditingModeChanged.Add([self](bool editing) {
            if (!editing || !self) return;
            for (auto* cat : self->Cats()) cat->ResetAction(false);
        });
    }
    Spawn(CreateCats());
}

void InteriorCatManager::OnDestroy()
{
    if (auto* camera = subscribedCamera_.Get()) camera->OnBeginEditingModeChanged.Remove(editingListener_);
}

engine::Task<void> InteriorCatManager::CreateCats()
{
    co_await engine::NextFrame();  // the assets load
    // The builder is ready once its areas stand. The mesh is built only after the room objects
    // have loaded, so it needs the second wait.
    co_await engine::WaitUntil([] { return InteriorCreator::Instance() && InteriorCreator::Instance()->IsReady(); });
    auto bounded = engine::WaitUntil([] { return engine::nav::NavMesh::HasAnyData(); },
        engine::WaitBound(kNavigationWaitSeconds, engine::DelayType::Unscaled, "部屋の経路データ"));
    co_await bounded;
    // All places are made before the first load, so a failure leaves a gap and does not shift
    // later ids. If the second of three assets fails, GetCat(2) still gives the third cat, and
    // Cats() has two entries.
    cats.assign(catAssets.size(), {});
    for (size_t i = 0; i < catAssets.size(); ++i) {
        auto* made = co_await InstantiateInteriorAsset(catAssets[i], engine::Ref<engine::SceneObject>(Owner()));
        auto* cat = made ? made->GetComponent<InteriorCatController>() : nullptr;
        if (!cat) {
            engine::Log::Warning("部屋: 猫 {} ({}) を出せません", i, catAssets[i]);
            continue;
        }
        cats[i] = engine::Ref<InteriorCatController>(cat);
        cat->SetCatManager(this);
    }
    made_ = true;
    isReady_ = true;
}

std::vector<InteriorCatController*> InteriorCatManager::Cats() const
{
    std::vector<InteriorCatController*> out;
    for (auto& r : cats)
        if (auto* c = r.Get()) out.push_back(c);
    return out;
}

bool InteriorCatManager::IsBusy() const
{
    if (!made_ || !isReady_) return true;
    for (auto* cat : Cats())
        if (cat->CurrentState() == InteriorCatController::CatState::GiftItemAction) return true;
    return false;
}

InteriorCatController* InteriorCatManager::GetFocusTarget() const
{
    auto all = Cats();
    if (all.empty()) return nullptr;
    std::vector<InteriorCatController*> acting;
    for (auto* c : all)
        if (c->ActionContext()) acting.push_back(c);
    // Cats holding a slot displace the others completely: with one such cat among three, the draw
    // has a single candidate.
    auto& from = acting.empty() ? all : acting;
    return from[static_cast<size_t>(InteriorRandom::Range(0, static_cast<int>(from.size())))];
}

InteriorCatController* InteriorCatManager::GetRandomCat() const
{
    auto all = Cats();
    if (all.empty()) return nullptr;
    return all[static_cast<size_t>(InteriorRandom::Range(0, static_cast<int>(all.size())))];
}

InteriorCatController* InteriorCatManager::GetRandomOtherCat(const InteriorCatController* self) const
{
    std::vector<InteriorCatController*> others;
    for (auto* c : Cats())
        if (c != self) others.push_back(c);
    if (others.empty()) return nullptr;
    // With self in the roster this equals the size of others: three cats leave two, and the draw
    // picks between them. The min below keeps the index inside others.
    int count = static_cast<int>(Cats().size()) - 1;
    int index = InteriorRandom::Range(0, count);
    return others[static_cast<size_t>(std::min(index, static_cast<int>(others.size()) - 1))];
}

InteriorCatController* InteriorCatManager::GetOtherNearCat(const InteriorCatController* self) const
{
    InteriorCatController* best = nullptr;
    float bestSq = 0;
    // Without self the distance is measured from the origin, and no cat is left out.
    engine::Vec3 at = self ? self->Owner()->WorldPosition() : engine::Vec3{};
    for (auto* c : Cats()) {
        if (c == self) continue;
        float sq = (c->Owner()->WorldPosition() - at).SqrMagnitude();
        // Squared distances order the same as real ones and need no root. The strict comparison
        // keeps the earlier cat on a tie.
        if (!best || sq < bestSq) {
            best = c;
            bestSq = sq;
        }
    }
    return best;
}

std::vector<InteriorCatController*> InteriorCatManager::GetFreeCats() const
{
    std::vector<InteriorCatController*> out;
    for (auto* c : Cats()) {
        auto s = c->CurrentState();
        // The state alone is not enough: a cat can still be in Move while it heads for a slot it
        // has claimed.
        if ((s == InteriorCatController::CatState::Wait || s == InteriorCatController::CatState::Move) &&
            c->ActionContextIndex() == -1)
            out.push_back(c);
    }
    return out;
}

InteriorCatController* InteriorCatManager::GetCat(int index) const
{
    // The bounds are tested before the cast to size_t, which would turn a negative index into a
    // huge one. The place of a cat that failed to load is reported the same way.
    if (index < 0 || index >= static_cast<int>(cats.size()) || !cats[static_cast<size_t>(index)]) {
        engine::Log::Warning("部屋: 猫 {} はいません", index);
        return nullptr;
    }
    return cats[static_cast<size_t>(index)].Get();
}
