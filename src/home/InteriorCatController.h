#pragma once
// A cat walking about the room, and the swap of its sprite set while it
// faces the other way.
//
//   InteriorCatController           seven states over a navigation agent:
//                                   random waits, three ways of choosing a
//                                   walking target, furniture probed along the
//                                   way, slots claimed and acted on alone or
//                                   with other cats, and the gift action
//   InteriorCatInversionController  the sprite set follows the facing
//
// States: Wait → (0..15 s) → Move → arrival → Wait, or, holding a slot,
// GotoAction (a slide onto the slot's pivot) → WaitAction → DoAction
// (20..60 s) → EndAction → the item's animator back in "Reset" → Wait. A
// gift action interrupts any of them. ChangeState is the only writer of the
// state. Every random draw goes through InteriorRandom.
//
// A roster of one cat has no other cat to approach or leave: such a cat
// chooses a random target instead.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace engine {
class Animator;
namespace nav {
class NavMeshAgent;
}
namespace media {
class SpriteLibrary;
class SpriteLibraryAsset;
}  // namespace media
}  // namespace engine
namespace Interior {
struct InteriorItemActionContext;
}
class InteriorCatManager;
class InteriorUserItemController;
class GiftItemController;
class SpriteSwapper;

class InteriorCatController : public engine::Component {
public:
    enum class CatState {
        Wait = 0,
        Move = 1,
        GotoAction = 2,
        WaitAction = 3,
        DoAction = 4,
        EndAction = 5,
        GiftItemAction = 6,
    };
    enum class MoveType {
        Approach = 0,  // around another cat
        Leave = 1,     // away from the nearest cat
        Random = 2,    // anywhere in the walking volume
    };
    enum class MoveMotionType {
        Wait = -1,
        Walk = 0,
        Run = 1,
        Skip = 2,
    };

    static constexpr float waitIntervalMin = 0;
    static constexpr float waitIntervalMax = 15;
    static constexpr float actionIntervalMin = 20;
    static constexpr float actionIntervalMax = 60;
    static constexpr float offsetY = 0.2f;  // the height of every walking target and probe ray
    static constexpr std::array<int, 3> moveTypeRates{10, 60, 30};        // by MoveType
    static constexpr std::array<int, 3> moveMotionTypeRates{60, 30, 10};  // by MoveMotionType
    static constexpr int actionPreparationRate = 100;
    static constexpr float navMeshSampleRange = 100;

    /* SET BY THE ASSET */
    engine::Ref<engine::Animator> animator;  // the body's: ints "MoveType" and "FaceType"
    float walkSpeed = 0.1f;
    float runSpeed = 0.2f;
    float remainingDistance = 0.02f;  // arrival threshold
    engine::Ref<engine::nav::NavMeshAgent> agent;  // the object's own when not set
    engine::Ref<engine::SceneObject> animRoot;
    int charaIndex = 0;
    float pivotMoveTime = 0.1f;

    /* STATE */
    CatState CurrentState() const { return currentState; }
    int ActionContextIndex() const { return actionContextIndex; }
    InteriorUserItemController* ActionItem() const;
    engine::Animator* ActionContextAnimator() const;
    // The held slot; none without an item or slot.
    const Interior::InteriorItemActionContext* ActionContext() const;
    InteriorCatManager* CatManager() const;
    void SetCatManager(InteriorCatManager* manager);
    float WaitInterval() const { return waitInterval; }
    void SetWaitInterval(float value) { waitInterval = value; }
    bool IsRight() const { return isRight; }
    bool PrepareAction() const { return prepareAction; }
    // True while a slide or a gift animation runs.
    bool IsRunningCancellable() const { return cts.has_value(); }
    // States GotoAction to GiftItemAction, or a slot held.
    bool IsBusy() const;

    /* OPERATIONS */
    void ChangeState(CatState newState);
    void NextAction();
    void UpdateMoving();
    void ResetAction(bool syncReset);
    void ResetInterval();
    void FillSlot(InteriorUserItemController* controller, int index);
    void MovePoint(engine::Ref<engine::SceneObject> start, engine::Ref<engine::SceneObject> end);
    void SetMoveMotionType(int type);
    void UpdateRandomMoveType();
    engine::Vec3 GetRandomMoveTargetPos();
    engine::Vec3 GetRandomPos(engine::Vec3 targetPos, float minRange, float maxRange);
    engine::Vec3 GetCurrentAreaRandomPos();
    // The walking volume: the first navigation surface's box.
    engine::Bounds GetRoomBounds() const;
    float GetFront() const;
    // (x + 15) / 30 truncated toward zero; not clamped.
    static int GetAreaIndex(float x);
    void WarpWalkablePoint(engine::Vec3 position);
    void SetGiftItem(GiftItemController* giftItemController);
    // The mode of a draw 0..99 by moveTypeRates, and the motion by moveMotionTypeRates.
    static MoveType MoveTypeOfDraw(int r);
    static int MotionOfDraw(int r);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::Task<void> MovePointRun(engine::Ref<engine::SceneObject> start, engine::Ref<engine::SceneObject> end);
    engine::Task<void> GiftRun(engine::Ref<GiftItemController> gift);
    void StartAction();
    void SetDestinationNear(engine::Vec3 target);
    void SetStopped(bool stopped);

    CatState currentState = CatState::Wait;
    int actionContextIndex = -1;
    engine::Ref<engine::Animator> actionContextAnimator;
    engine::Ref<InteriorUserItemController> actionInteriorItemController;
    float waitInterval = 0;
    bool isRight = false;
    bool prepareAction = false;
    std::optional<engine::CancellationSource> cts;
    engine::Ref<InteriorCatManager> catManager;
};

class InteriorCatInversionController : public engine::Component {
public:
    /* SET BY THE ASSET */
    engine::Ref<engine::media::SpriteLibrary> spriteLibrary;
    // Element 0 the normal set, element 1 the mirrored one.
    std::vector<std::shared_ptr<const engine::media::SpriteLibraryAsset>> spriteLibraryAssets;
    engine::Ref<SpriteSwapper> spriteSwapper;

    bool IsInversion() const { return isInversion; }

protected:
    void Awake() override;
    void Update() override;

private:
    bool Inverted() const;
    void Apply();

    bool isInversion = false;
    bool prevInversion = false;
};
