#pragma once
// InteriorCatManager: the roster of the room's cats. It loads the cat assets,
// waits until the room has been set up and its navigation mesh exists,
// creates one cat per asset (cats[i] is cat id i) and then reports itself
// ready; it answers the questions the cats, the camera and the home screen
// ask about the cats as a group, and resets every cat when edit mode begins.
//
// A cat asset that does not load leaves its place empty (logged); the roster
// becomes ready with the cats that did. The wait for the navigation data is
// bounded: without it the cats come anyway and stand.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

class InteriorCatController;
class InteriorCameraController;

class InteriorCatManager : public engine::Component {
public:
    static constexpr double kNavigationWaitSeconds = 10;

    // The roster of the current room; none once it is gone.
    static InteriorCatManager* Instance() { return instance_.Get(); }

    /* SET BY THE SCENE */
    std::vector<std::string> catAssets;  // one asset key per cat, in cat id order
    engine::Ref<InteriorCameraController> interiorCameraController;

    bool IsReady() const { return isReady_; }
    // The created cats (empty places skipped), in roster order.
    std::vector<InteriorCatController*> Cats() const;
    // No cats yet, not ready, or a cat in its gift action.
    bool IsBusy() const;
    // A cat holding an action slot, else any cat (uniformly); none without cats.
    InteriorCatController* GetFocusTarget() const;
    InteriorCatController* GetRandomCat() const;
    // One of the others, uniformly; none when self is alone.
    InteriorCatController* GetRandomOtherCat(const InteriorCatController* self) const;
    // The nearest other cat (the earlier on equal distances); none when alone.
    InteriorCatController* GetOtherNearCat(const InteriorCatController* self) const;
    // The cats in Wait or Move holding no slot, in roster order.
    std::vector<InteriorCatController*> GetFreeCats() const;
    // Cat id `index`; none (logged) outside the roster.
    InteriorCatController* GetCat(int index) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<void> CreateCats();

    static engine::Ref<InteriorCatManager> instance_;
    std::vector<engine::Ref<InteriorCatController>> cats;
    bool made_ = false;
    bool isReady_ = false;
    int editingListener_ = 0;
    engine::Ref<InteriorCameraController> subscribedCamera_;
};
