/*
 * Drives the room camera and turns touches into panning, pinch zoom, item dragging and item
 * placement. Each frame Update follows a cat when idle, hands the touches to the finger handlers,
 * then applies the pinch. Panning writes the camera's x through ClampCameraX, while mode and tab
 * changes queue a MoveTo that runs once the earlier move has ended. The arrival of a scene group
 * switches edit mode, which swaps menus, characters and camera pivot. draggingFingerId,
 * moveUIPivot and moving_ are the state that decides whether a finger moves an item, the camera or
 * nothing.
 */
#include "home/InteriorCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/Physics.h"
#include "engine/platform/Log.h"
#include "engine/scene/Camera.h"
#include "engine/tasks/Scheduler.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "frame/Common.h"
#include "frame/SceneGroupLoader.h"
#include "frame/TutorialWindow.h"
#include "home/InteriorAssets.h"
#include "home/InteriorCatController.h"
#include "home/InteriorCatManager.h"
#include "home/InteriorCreator.h"
#include "home/InteriorRoomRangeDefines.h"
#include "home/InteriorUIController.h"
#include "home/InteriorUserItemController.h"
#include "shop/GiftItemController.h"
#include "ui/MenuRoot.h"
#include "ui/TabButtons.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundAssets.h"

namespace {

using CameraMode = InteriorCameraController::CameraMode;

// Without a running engine this is 0, so timers and camera moves stand still instead of failing.
float DeltaTime()
{
    auto* engine = engine::Engine::Current();
    return engine ? static_cast<float>(engine->GetTime().DeltaTime()) : 0.0f;
}

// With no event system no finger counts as being over the UI, so touches go on to the room.
bool IsOverUi(int fingerId)
{
    auto* events = engine::ui::EventSystem::Current();
    return events && events->IsPointerOverUi(fingerId);
}

void PlaySound(const SoundInfo& sound)
{
    auto* hub = Common::Instance();
    if (auto* audio = hub ? hub->AudioManager() : nullptr) audio->Play(sound, -1);
}

}  // namespace

/* ------------------------------------------------------------ lifecycle */

void InteriorCameraController::Awake()
{
    // Listeners capture a Ref to this controller and test it on each call, so an event that
    // outlives the controller does nothing.
    currentCamera = engine::Ref<engine::Camera>(GetComponent<engine::Camera>());
    // The room layers are defined before the lookup by name below, which depends on them.
    Interior::DefineRoomLayers();
    int frame = engine::nav::LayerMask::NameToLayer(Interior::kFrameLayerName);
    // A layer index becomes a single bit, so layer 3 gives 8. An unknown layer gives -1, which has
    // all bits set, and the drag rays then test every layer.
    frameLayerMask = frame >= 0 ? 1 << frame : -1;
    engine::Ref<InteriorCameraController> self(this);
    if (auto* creator = interiorCreator.Get()) {
        // The creator is remembered next to its listener ids, so OnDestroy removes them from the
        // object they were added to.
        subscribedCreator_ = interiorCreator;
        editingItemListener_ = creator->OnEditingItemChanged.Add([self](InteriorUserItemController* item) {
            if (auto* c = self.Get()) c->OnEditingItemChanged(item);
        });
    }
    if (auto* ui = interiorUIController.Get()) {
        subscribedUI_ = interiorUIController;
        placeListener_ = ui->OnPlaceButtonClicked.Add([self](std::uint32_t id) {
            if (auto* c = self.Get()) c->Spawn(c->PlaceItem(id));
        });
        if (auto* tabs = ui->AreaTabButtonGroup()) {
            engine::Ref<TabButtonGroup> group(tabs);
            tabs->AddTabChangedAction(
                [self, group] {
                    auto* c = self.Get();
                    auto* g = group.Get();
                    if (!c || !g) return;
                    auto* cam = c->Owner();
                    engine::Vec3 p = cam->GetTransform().localPosition;
                    // Tab 2 means x = 2 * AreaWidth, the centre of the third area. Height, depth
                    // and rotation stay as they are, and the empty mode lets MoveTo use this x and
                    // leaves cameraMode alone.
                    p.x = static_cast<float>(g->CurrentTabIndex()) * InteriorRoomRangeDefines::AreaWidth;
                    c->Spawn(c->MoveTo(p, cam->GetTransform().localRotation, std::nullopt));
                },
                false);
        }
    }
    if (auto* creator = interiorCreator.Get())
        areaSizeListener_ = creator->OnAreaSizeChanged.Add([self](int count) {
            if (auto* c = self.Get()) c->SetAreaNum(count);
        });
}

void InteriorCameraController::Start() { Spawn(StartRoutine()); }

engine::Task<void> InteriorCameraController::StartRoutine()
{
    engine::Ref<InteriorCameraController> self(this);
    // The loader is reached through Common, so nothing can be subscribed until that exists. The
    // subscription comes before the wait for the scene, so a completion during that wait is still
    // heard.
    co_await engine::WaitUntil([] { return Common::Instance() != nullptr; });
    if (auto* loader = Common::Instance()->SceneGroupLoader())
        loaderListener_ = loader->Completed.Add([self](const std::string& previous, const std::string& next) {
            if (auto* c = self.Get()) c->SceneGroupLoader_Completed(previous, next);
        });
    co_await Common::WaitForSceneReady(true, true);
    // Until this is set, Touch_onFingerDown doesn't look for the move handle.
    pointerReady_ = true;
}

void InteriorCameraController::OnDestroy()
{
    OnBeginEditingModeChanged.Clear();
    if (auto* creator = subscribedCreator_.Get()) {
        creator->OnEditingItemChanged.Remove(editingItemListener_);
        creator->OnAreaSizeChanged.Remove(areaSizeListener_);
    }
    if (auto* ui = subscribedUI_.Get()) ui->OnPlaceButtonClicked.Remove(placeListener_);
    // Common may already be gone at teardown, and then there is no loader left to unsubscribe
    // from.
    if (auto* hub = Common::Instance())
        if (auto* loader = hub->SceneGroupLoader()) loader->Completed.Remove(loaderListener_);
    // The grab sound loops, so it would play on if the controller went away in the middle of a
    // drag.
    if (auto* source = grabSoundAudioSource.Get()) source->Stop();
}

/* ------------------------------------------------------------ per frame */

InteriorCatController* InteriorCameraController::FocusTarget() const { return focusTarget.Get(); }

float InteriorCameraController::ScreenWidth() const { return engine::ui::Screen::Size().x; }

void InteriorCameraController::Update()
{
    auto* engine = engine::Engine::Current();
    // Both branches yield a temporary list that lives until the end of this call, so the handlers
    // below can't change the list being walked.
    const auto& touches = engine ? engine->GetInput().Touches() : std::vector<engine::input::Touch>{};
    if (!m_IsEditingMode) {
        // The timer counts down from kFocusSeconds and picks a cat when it runs out. Once negative
        // it stays there, so no new pick happens until ResetFocus starts it again, even if the
        // manager had no cat to give.
        if (focusTimer >= 0) {
            focusTimer -= DeltaTime();
            if (focusTimer <= 0) {
                auto* manager = interiorCatManager.Get();
                focusTarget = engine::Ref<InteriorCatController>(manager ? manager->GetFocusTarget() : nullptr);
            }
        }
        if (auto* cat = focusTarget.Get()) ClampCameraX(cat->Owner()->WorldPosition().x);
        // Any touch outside edit mode drops the followed cat. Otherwise the next frame would pull
        // the camera back from where the player panned it.
        if (!touches.empty()) ResetFocus();
    }
    for (const auto& touch : touches) {
        switch (touch.phase) {
        case engine::input::TouchPhase::Began: Touch_onFingerDown(touch); break;
        case engine::input::TouchPhase::Moved:
        case engine::input::TouchPhase::Stationary: Touch_onFingerMove(touch); break;
        default: Touch_onFingerUp(touch); break;
        }
    }
    if (touches.size() >= 2) {
        const auto& a = touches[0];
        const auto& b = touches[1];
        // The first frame with two fingers stores the base values, and later frames measure
        // against them. The base distance comes from the start positions, so movement made before
        // the second finger landed counts too.
        if (!pinchStart) {
            pinchStart = true;
            engine::Vec2 d = a.startPosition - b.startPosition;
            pinchStartSqrMag = d.x * d.x + d.y * d.y;
            pinchStartZOffsetRate = zOffsetRate;
        }
        engine::Vec2 d = a.position - b.position;
        // Squared distances are compared, which saves a root but makes the zoom faster the wider
        // the fingers are. Going from 100 to 300 pixels apart adds (90000 - 10000) / kPinchDivisor
        // to the starting rate, held within 0 to 1.
        zOffsetRate = std::clamp(pinchStartZOffsetRate + (d.x * d.x + d.y * d.y - pinchStartSqrMag) / kPinchDivisor, 0.0f, 1.0f);
        if (auto* pivot = GetTransformFromCameraMode(cameraMode)) {
            auto& local = Owner()->GetTransform().localPosition;
            engine::Vec3 target = GetLocalPosWithZOffset(*pivot);
            // Zoom changes height and depth only; x belongs to panning and to the area limits.
            local = {local.x, target.y, target.z};
        }
    } else {
        pinchStart = false;
    }
    // The selection UI is hidden while the item itself is dragged. It stays visible when the drag
    // goes through the move handle, which the player is holding.
    if (auto* ui = interiorUIController.Get()) ui->SetIsShowSelectUI(draggingFingerId == -1 ? true : moveUIPivot);
}

/* ------------------------------------------------------------ limits and modes */

void InteriorCameraController::SetAreaNum(int areaNum)
{
    // Area 0 is centred on x = 0 and each further area lies one AreaWidth to the right. With 3
    // areas the camera may go from -CameraAreaRange to 2 * AreaWidth + CameraAreaRange.
    minX = -InteriorRoomRangeDefines::CameraAreaRange;
    maxX = InteriorRoomRangeDefines::CameraAreaRange + static_cast<float>(areaNum - 1) * InteriorRoomRangeDefines::AreaWidth;
    // Clamping at once brings the camera back if the room shrank while it stood in a removed area.
    ClampCameraX(Owner()->GetTransform().localPosition.x);
}

void InteriorCameraController::ClampCameraX(float localPosX)
{
    auto& local = Owner()->GetTransform().localPosition;
    // std::clamp needs its upper bound to be no lower than its lower one. An area count of 0 can
    // put maxX below minX, and the inner max then pins the camera to minX.
    local.x = std::clamp(localPosX, minX, std::max(minX, maxX));
    auto* creator = interiorCreator.Get();
    auto* ui = interiorUIController.Get();
    // The area tab follows the camera, so panning across a border or following a cat also changes
    // the highlighted tab.
    if (creator && ui)
        if (auto* tabs = ui->AreaTabButtonGroup()) tabs->ChangeTab(creator->GetAreaIndexFromPosX(local.x), false, false);
}

engine::SceneObject* InteriorCameraController::GetTransformFromCameraMode(CameraMode mode) const
{
    switch (mode) {
    case CameraMode::Normal: return normalCameraPivot.Get();
    case CameraMode::Edit: return editCameraPivot.Get();
    case CameraMode::EditFloor: return editFloorCameraPivot.Get();
    case CameraMode::EditWall: return editWallCameraPivot.Get();
    case CameraMode::EditCeil: return editCeilCameraPivot.Get();
    }
    // Reached only by a value outside the enum; the normal pivot stands in for it.
    engine::Log::Warning("未実装CameraMode:{}", static_cast<int>(mode));
    return normalCameraPivot.Get();
}

engine::Vec3 InteriorCameraController::GetLocalPosWithZOffset(const engine::SceneObject& t) const
{
    // Rotating the unit z axis gives the direction the pivot looks in, and the zoom slides along
    // it. With offsets from -2 to 4 and a rate of 0.5, the camera stands 1 unit ahead of the
    // pivot.
    engine::Vec3 forward = t.GetTransform().localRotation * engine::Vec3{0, 0, 1};
    return t.GetTransform().localPosition + forward * engine::Lerp(zOffsetMin, zOffsetMax, zOffsetRate);
}

void InteriorCameraController::ChangeCameraMode(CameraMode nextCameraMode)
{
    // cameraMode changes when a move starts, not when it is requested, so this compares with the
    // mode of the last move that began.
    if (nextCameraMode == cameraMode) return;
    if (auto* creator = interiorCreator.Get()) {
        // Floor editing turns off the third frame collider and ceiling editing the first. The
        // other modes keep all three on.
        switch (nextCameraMode) {
        case CameraMode::EditFloor: creator->SetAreaFrameColliderEnabled(true, true, false); break;
        case CameraMode::EditCeil: creator->SetAreaFrameColliderEnabled(false, true, true); break;
        case CameraMode::Normal:
        case CameraMode::Edit:
        case CameraMode::EditWall: creator->SetAreaFrameColliderEnabled(true, true, true); break;
        }
    }
    auto* pivot = GetTransformFromCameraMode(nextCameraMode);
    // Without a pivot there is no pose to go to, so the camera and cameraMode stay as they were.
    if (!pivot) return;
    engine::Vec3 target = GetLocalPosWithZOffset(*pivot);
    Spawn(MoveTo(target, pivot->GetTransform().localRotation, nextCameraMode));
}

engine::Task<void> InteriorCameraController::MoveTo(engine::Vec3 toLocalPos, engine::Quat toLocalRot,
                                                    std::optional<CameraMode> mode)
{
    engine::Ref<InteriorCameraController> self(this);
    // Moves wait for each other, since two running at once would both write the camera's pose
    // every frame. A destroyed controller also ends the wait.
    auto idle = engine::WaitUntil([self] { return !self || !self->moving_; });
    co_await idle;
    // The start pose is read after the wait, so a queued move begins where the earlier one ended.
    auto& t = Owner()->GetTransform();
    if (mode) {
        // A mode move keeps the camera's place along the room.
        toLocalPos.x = t.localPosition.x;
        cameraMode = *mode;
    }
    co_await CameraMoveRoutine(t.localPosition, toLocalPos, t.localRotation, toLocalRot);
}

engine::Task<void> InteriorCameraController::CameraMoveRoutine(engine::Vec3 fromLocalPos, engine::Vec3 toLocalPos,
                                                               engine::Quat fromLocalRot, engine::Quat toLocalRot)
{
    // While this is set, new moves wait and Touch_onFingerMove leaves a dragged item where it is.
    moving_ = true;
    float elapsed = 0;
    while (elapsed < cameraMoveTime) {
        elapsed += DeltaTime();
        // The last step usually overshoots the duration, so progress is capped at 1. With 0.5
        // seconds and frames of 0.2, it runs 0.4, 0.8, 1. Without a curve the motion is linear.
        float x = cameraMoveTime > 0 ? std::clamp(elapsed / cameraMoveTime, 0.0f, 1.0f) : 1.0f;
        float f = moveCurve ? moveCurve(x) : x;
        auto& t = Owner()->GetTransform();
        // Each step is computed from the fixed start pose, so a pan made during the move is
        // overwritten on the next frame.
        t.localPosition = engine::Vec3::Slerp(fromLocalPos, toLocalPos, f);
        t.localRotation = engine::Quat::Slerp(fromLocalRot, toLocalRot, f);
        co_await engine::NextFrame();
    }
    // The exact target is written at the end because a curve need not finish at 1. A duration of 0
    // skips the loop and jumps straight here.
    auto& t = Owner()->GetTransform();
    t.localPosition = toLocalPos;
    t.localRotation = toLocalRot;
    moving_ = false;
}

// True when x lies in the gap between the camera ranges of two neighbouring areas. If the range
// were 5 and the width 30, x = 3 gives 8, within 10, so false; x = 15 gives 20, so true.
bool InteriorCameraController::IsAreaBetweenX(float x)
{
    if (x < -InteriorRoomRangeDefines::CameraAreaRange) return false;
    return std::fmod(x + InteriorRoomRangeDefines::CameraAreaRange, InteriorRoomRangeDefines::AreaWidth) >
           2 * InteriorRoomRangeDefines::CameraAreaRange;
}

void InteriorCameraController::OnEditingItemChanged(InteriorUserItemController* item)
{
    // No item being edited means going back to the general edit view.
    if (!item) {
        ChangeCameraMode(CameraMode::Edit);
        return;
    }
    switch (item->ItemInfo().InteriorType) {
    case InteriorType::Floor:
    case InteriorType::Rug:
    case InteriorType::FloorPaper: ChangeCameraMode(CameraMode::EditFloor); break;
    case InteriorType::Wall:
    case InteriorType::WallPaper: ChangeCameraMode(CameraMode::EditWall); break;
    case InteriorType::Ceiling:
    case InteriorType::CeilPaper: ChangeCameraMode(CameraMode::EditCeil); break;
    default: break;  // a type past the papers keeps the mode
    }
}

/* ------------------------------------------------------------ touches */

void InteriorCameraController::Touch_onFingerDown(const engine::input::Touch& touch)
{
    // The handle is looked for before the general UI test below, because that test returns early
    // and the handle is itself a UI object. Hits on its children count as the handle.
    auto* ui = interiorUIController.Get();
    if (pointerReady_ && ui) {
        auto* handle = ui->MovePivotUIObject();
        for (const auto& hit : engine::ui::RaycastAll(touch.startPosition)) {
            if (!handle || !hit.object || (hit.object != handle && !hit.object->IsChildOf(handle))) continue;
            moveUIPivot = true;
            draggingFingerId = touch.fingerId;
            UpdateDragSE();
            auto* editing = InteriorCreator::EditingItem();
            if (editing && currentCamera) {
                engine::Vec3 s = currentCamera->WorldToScreenPoint(editing->Owner()->WorldPosition());
                // The gap between finger and item is kept so the item doesn't jump to the finger.
                // With the finger at (300, 200) and the item at (340, 260) it is (-40, -60);
                // moving to (350, 210) then aims at (390, 270).
                diffScreenPoint = touch.position - engine::Vec2{s.x, s.y};
            }
            break;
        }
    }
    if (IsOverUi(touch.fingerId)) {
        // A finger that went down on the screen's controls (a list, a banner)
        // belongs to them: it never drags the room when it leaves them.
        uiFingers_.insert(touch.fingerId);
        return;
    }
    lastTouchScreenPoint_ = touch.position;
    // Outside edit mode a finger only pans, which Touch_onFingerMove handles without any grab.
    if (!m_IsEditingMode || !currentCamera) return;
    engine::Ray ray = currentCamera->ScreenPointToRay(touch.startPosition);
    // With an item already being edited, every hit along the ray is examined, so it can be grabbed
    // even behind another one. A finger that misses it grabs nothing and pans the camera instead.
    if (auto* editing = InteriorCreator::EditingItem()) {
        bool grabbed = false;
        for (const auto& hit : engine::nav::Physics::RaycastAll(ray))
            if (hit.collider->Owner() && hit.collider->Owner()->GetComponentInParent<InteriorUserItemController>() == editing)
                grabbed = true;
        if (!grabbed) return;
    } else {
        // With nothing being edited, the single hit of the ray decides: if it belongs to an item,
        // that item is selected and dragged by the same touch.
        auto hit = engine::nav::Physics::Raycast(ray);
        auto* item = hit && hit->collider->Owner() ? hit->collider->Owner()->GetComponentInParent<InteriorUserItemController>()
                                                   : nullptr;
        if (!item) return;
        if (auto* creator = interiorCreator.Get()) creator->SelectEditingItem(item);
    }
    draggingFingerId = touch.fingerId;
    UpdateDragSE();
}

void InteriorCameraController::Touch_onFingerMove(const engine::input::Touch& touch)
{
    // A finger holding the move handle is exempt from the UI test, since it stays over the UI for
    // the whole drag.
    const bool handle = moveUIPivot && touch.fingerId == draggingFingerId;
    if (!handle && (IsOverUi(touch.fingerId) || uiFingers_.contains(touch.fingerId))) return;
    const float width = ScreenWidth();
    auto& local = Owner()->GetTransform().localPosition;
    auto* editing = InteriorCreator::EditingItem();
    if (editing && draggingFingerId != -1) {
        // During a drag the other fingers are ignored, so they can't pan the camera under the
        // item.
        if (touch.fingerId != draggingFingerId || moving_) return;
        engine::Vec2 point = moveUIPivot ? touch.position - diffScreenPoint : touch.position;
        // The ray tests only the frame layer, so furniture in the way doesn't catch the dragged
        // item. A miss leaves the item in place, but the edge scrolling below still runs.
        if (currentCamera)
            if (auto hit = engine::nav::Physics::Raycast(currentCamera->ScreenPointToRay(point), kFrameRayLength,
                                                         frameLayerMask)) {
                int area = interiorCreator ? interiorCreator->GetAreaIndexFromPosX(hit->point.x) : 0;
                editing->SetPosition(hit->point, area);
            }
        // The band is taken from the screen as it is now.
        const float padding = width * 0.2f;
        // Scrolling speeds up towards the edge. At a width of 1000 the bands are 200 wide: a
        // finger at 50 shifts x by -150 * cameraMoveRate, and one at 950 by +150 * cameraMoveRate.
        float x = touch.position.x;
        if (x <= padding)
            ClampCameraX(local.x - cameraMoveRate * (padding - x));
        else if (x >= width - padding)
            ClampCameraX(local.x - cameraMoveRate * ((width - padding) - x));
        return;
    }
    // Two fingers zoom, so they must not pan as well.
    if (pinchStart) return;
    // The divisor is a whole tenth of the width, at least 1.
    int tenth = std::max(1, static_cast<int>(width) / 10);
    // The room follows the finger, so the camera moves the opposite way. At a width of 1080 the
    // divisor is 108, and a swipe of 108 pixels moves the camera one unit.
    ClampCameraX(local.x - touch.delta.x / static_cast<float>(tenth));
}

void InteriorCameraController::Touch_onFingerUp(const engine::input::Touch& touch)
{
    // Lifting another finger doesn't end the drag or its sound.
    if (touch.fingerId == draggingFingerId) SetDraggingFingerId(-1);
    uiFingers_.erase(touch.fingerId);
    moveUIPivot = false;
}

void InteriorCameraController::SetDraggingFingerId(int fingerId)
{
    draggingFingerId = fingerId;
    UpdateDragSE();
}

// Brings the grab loop in line with draggingFingerId, so it must be called after each change of
// that field.
void InteriorCameraController::UpdateDragSE()
{
    auto* hub = Common::Instance();
    auto* audio = hub ? hub->AudioManager() : nullptr;
    if (draggingFingerId != -1) {
        if (!audio || !grabSoundInfo) return;
        auto* source = audio->GetAudioSource(grabSoundInfo->TypeName(), 0);
        if (!source) return;
        // The source is remembered so that the end of the drag stops this one and doesn't ask the
        // audio manager for another.
        grabSoundAudioSource = engine::Ref<engine::audio::AudioSource>(source);
        source->SetLoop(true);
        source->SetClip(grabSoundInfo->clip);
        source->Play();
        return;
    }
    if (auto* source = grabSoundAudioSource.Get()) {
        // Only the grab loop is stopped: the source may play another sound by now.
        if (grabSoundInfo && source->Clip() == grabSoundInfo->clip) {
            source->SetLoop(false);
            source->Stop();
        }
    }
    grabSoundAudioSource.Reset();
}

void InteriorCameraController::ResetFocus()
{
    focusTarget.Reset();
    focusTimer = kFocusSeconds;
}

/* ------------------------------------------------------------ edit mode */

void InteriorCameraController::SetIsEditingMode(bool value)
{
    // A repeated value is ignored, so the transition with its saving and rebuilding runs once per
    // real change.
    if (value == m_IsEditingMode) return;
    m_IsEditingMode = value;
    Spawn(EditingModeChanged());
}

void InteriorCameraController::SceneGroupLoader_Completed(const std::string&, const std::string& next)
{
    // Any scene group other than this one ends editing.
    SetIsEditingMode(next == "Interior");
}

engine::Task<void> InteriorCameraController::EditingModeChanged()
{
    // The mode is copied because the field may change while this routine is suspended; each run
    // finishes the transition it was started for.
    const bool editing = m_IsEditingMode;
    // The block is held in an optional so it can be lifted before the routine ends.
    std::optional<Common::TouchBlockRegion> block;
    block.emplace();
    auto* ui = interiorUIController.Get();
    engine::Ref<InteriorUIController> uiRef(ui);
    if (editing && ui) {
        bool made = co_await ui->CreateUserStockItemsUI();
        if (!made) co_return;
    }
    OnBeginEditingModeChanged.Invoke(editing);
    if (auto* menu = Common::Instance() ? Common::Instance()->MenuLayerRoot() : nullptr)
        editing ? menu->DisableMenuLayer() : menu->EnableMenuLayer();
    // Entering stores the room's state before any edit. Leaving rebuilds the walkable surfaces,
    // since furniture may have moved, and does so before the characters are activated again below.
    if (auto* creator = interiorCreator.Get()) {
        if (editing)
            creator->SaveBeforeEditing();
        else
            for (auto* surface : engine::nav::NavMeshSurface::ActiveSurfaces()) surface->BuildNavMesh();
    }
    if (auto* root = characterRoot.Get()) root->SetActive(!editing);
    // The UI may have been destroyed during the wait above, so it is reached through the Ref and
    // not the earlier pointer.
    if (auto* u = uiRef.Get()) {
        for (auto* o : {u->ReturnMenuButtonObject(), u->EnterMenuButtonObject(), u->PlaceMenuRoot()})
            if (o) o->SetActive(editing);
    }
    if (auto* hub = Common::Instance()) {
        if (auto* audio = hub->AudioManager(); audio && homeBgms) co_await audio->PlayBgm(homeBgms->GetCurrentTimeBgmClip(), 0.5f);
        auto* layer = hub->TopScreenLayer();
        if (auto* fade = layer ? layer->FadeInAndOut() : nullptr) co_await fade->FadeIn();
    }
    ChangeCameraMode(editing ? CameraMode::Edit : CameraMode::Normal);
    ResetFocus();
    // Touches are released before the tutorial is awaited; otherwise they would stay blocked for
    // as long as that wait lasts.
    block.reset();
    if (editing) co_await TutorialWindowManager::OpenTutorialWindow(tutorialTemplate, TN::Data::TutorialStepType::Interior);
}

engine::Task<void> InteriorCameraController::PlaceItem(std::uint32_t mstItemId)
{
    Common::TouchBlockRegion block;
    auto* creator = interiorCreator.Get();
    if (!creator) co_return;
    TN::Network::ItemListInteriorsResponseBody::Item owned;
    // Only an owned copy that isn't placed yet can be put down. With none left the request ends
    // here, before the button sound.
    if (!InteriorCreator::responseUserInteriorItems().TryGetNotPlaceItem(mstItemId, owned)) co_return;
    if (auto* hub = Common::Instance(); hub && hub->ButtonSounds()) PlaySound(hub->ButtonSounds()->pushButtonSe);
    auto* made = creator->CreateInteriorObject(UserStockInteriorItemInfo::ConvertPlaceItem(owned));
    if (!made) co_return;
    engine::Ref<InteriorUserItemController> item(made);
    // The wait ends when the item is destroyed, loaded or failed, or when the time limit passes.
    // The checks after it tell these apart: a missing Context covers both failure and timeout, and
    // the half-made object is removed.
    auto bounded = engine::WaitUntil([item] { return !item || item->Context() || item->IsLoadFailed(); },
        engine::WaitBound(kPlaceWaitSeconds, engine::DelayType::Unscaled, "置くアイテムの読み込み"));
    co_await bounded;
    if (!item) co_return;
    if (!item->Context()) {
        engine::Log::Warning("部屋: {} を置けません (読み込めませんでした)", item->ItemInfo().Asset);
        engine::Destroy(item->Owner());
        co_return;
    }
    // The item's own position is the fallback when there is no camera or its forward ray hits no
    // frame.
    engine::Vec3 at = item->Owner()->WorldPosition();
    if (auto* camera = currentCamera.Get())
        if (auto hit = engine::nav::Physics::Raycast({Owner()->WorldPosition(), camera->Forward()}, kFrameRayLength,
                                                     frameLayerMask))
            at = hit->point;
    // A missed ray still puts the item inside its area by its type.
    MoveToFreeSpot(*item, at, creator->GetAreaIndexFromPosX(at.x));
    creator->SelectEditingItem(item.Get());
    creator->Commit(item.Get());
}

void InteriorCameraController::MoveToFreeSpot(InteriorUserItemController& item, engine::Vec3 at, int areaIndex) const
{
    // The wanted spot is tried first and kept if nothing overlaps there. Without a creator or a
    // collider overlaps can't be judged, so the item also stays here.
    item.SetPosition(at, areaIndex);
    auto* creator = interiorCreator.Get();
    auto* collider = item.Collider();
    if (!creator || !collider) return;
    const auto others = creator->InteriorObjects();
    // This tests the item where it stands now, so each candidate has to be applied with
    // SetPosition before asking.
    auto free = [&] {
        return std::none_of(others.begin(), others.end(), [&](auto* o) { return !o->IsDestroying() && o->Overlaps(item); });
    };
    if (free()) return;
    // The item's surface: the floor and the ceiling spread along x and z, the wall along x and y.
    const auto type = item.ItemInfo().InteriorType;
    bool wall = type == InteriorType::Wall;
    if (!wall && type != InteriorType::Floor && type != InteriorType::Rug && type != InteriorType::Ceiling) return;
    // Spots a whole item apart on that surface, the nearest first, within the area.
    const engine::Vec3 size = collider->WorldBounds().Size();
    const auto& lo = InteriorRoomRangeDefines::ItemAreaMin;
    const auto& hi = InteriorRoomRangeDefines::ItemAreaMax;
    // The floor of 0.5 keeps a very thin item from giving a zero step, which would divide by zero
    // below, or a huge grid.
    const float stepU = std::max(size.x, 0.5f);
    const float stepV = std::max(wall ? size.y : size.z, 0.5f);
    // The grid reaches a full area span both ways, so it covers the area even when the start is at
    // one edge. A span of 10 with steps of 3 gives 4, so i runs from -4 to 4.
    const int nU = static_cast<int>(std::ceil((hi.x - lo.x) / stepU));
    const int nV = static_cast<int>(std::ceil((wall ? hi.y - lo.y : hi.z - lo.z) / stepV));
    std::vector<std::pair<float, engine::Vec3>> spots;
    for (int i = -nU; i <= nU; ++i)
        for (int j = -nV; j <= nV; ++j) {
            // The centre was already tried above.
            if (i == 0 && j == 0) continue;
            float u = static_cast<float>(i) * stepU, v = static_cast<float>(j) * stepV;
            spots.emplace_back(u * u + v * v, at + (wall ? engine::Vec3{u, v, 0} : engine::Vec3{u, 0, v}));
        }
    // Squared distance sorts the same way as distance. The stable sort keeps equally distant spots
    // in grid order, so the same room gives the same choice.
    std::stable_sort(spots.begin(), spots.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // One the player sees first: on the screen and not under the place menu.
    auto* camera = currentCamera.Get();
    auto* ui = interiorUIController.Get();
    auto* menuRoot = ui ? ui->PlaceMenuRoot() : nullptr;
    auto* menu = menuRoot ? menuRoot->GetComponent<engine::ui::RectTransform>() : nullptr;
    // A positive z means the point is in front of the camera; points behind it could still project
    // into the screen's range. Without a camera every spot counts as seen.
    auto seen = [&] {
        if (!camera) return true;
        engine::Vec3 p = camera->WorldToScreenPoint(item.Owner()->WorldPosition());
        engine::Vec2 size = engine::ui::Screen::Size();
        bool onScreen = p.z > 0 && p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y;
        return onScreen && !(menu && menuRoot->IsActiveInHierarchy() && menu->ContainsScreenPoint({p.x, p.y}));
    };
    // The first pass accepts only free spots the player can see, the second any free spot. A
    // visible spot further away therefore wins over a nearer one that is off the screen.
    for (bool mustBeSeen : {true, false})
        for (auto& [distance, spot] : spots) {
            item.SetPosition(spot, areaIndex);
            if (free() && (!mustBeSeen || seen())) return;
        }
    // A full area: where the camera looks, overlapping (the player sees it and moves something).
    item.SetPosition(at, areaIndex);
}

engine::Task<bool> InteriorCameraController::SpawnGiftItem(GiftItem giftItem, int catIndex)
{
    engine::Ref<InteriorCameraController> self(this);
    auto* made = co_await InstantiateInteriorAsset(GiftItemMaster::GetPath(giftItem), characterRoot);
    // The controller may have been destroyed during the load, so no member is touched before this
    // check.
    if (!self) co_return false;
    // A template without a gift controller counts as a failed load, and its object is destroyed
    // below.
    auto* gift = made ? made->GetComponent<GiftItemController>() : nullptr;
    if (!gift) {
        engine::Log::Warning("部屋: プレゼント {} を出せません", giftItem.Asset);
        if (made) engine::Destroy(made);
        co_return false;
    }
    auto* manager = interiorCatManager.Get();
    auto* cat = manager ? manager->GetCat(catIndex) : nullptr;
    if (!cat) {
        engine::Destroy(made);
        co_return false;
    }
    // A busy cat is taken out of its current action before it is moved.
    if (cat->IsBusy()) cat->ResetAction(true);
    cat->WarpWalkablePoint(Owner()->WorldPosition());
    // The gift takes the cat's position after the warp, so the two appear together; read earlier,
    // it would be the place the cat just left.
    made->SetWorldPosition(cat->Owner()->WorldPosition());
    cat->SetGiftItem(gift);
    co_return true;
}
