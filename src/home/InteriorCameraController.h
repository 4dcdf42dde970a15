#pragma once
// InteriorCameraController: the room camera and every touch over the room.
// One finger pans along the row of areas, two fingers zoom, and in edit mode
// a finger selects and drags a placed item (scrolling when it nears the
// screen's edge, with the grab loop sounding meanwhile). After 30 seconds
// without a touch it follows a cat. Edit mode is on exactly while the scene
// group "Interior" is loaded: the camera watches the loader and switches the
// room over. It moves between five pivots (CameraMode) by the type of the
// item being edited, places a new item for the edit screen (where the camera
// looks, or beside the items already there), jumps to an area when its tab
// is chosen, and spawns a gift next to a cat for the gift scene.
//
// A finger that goes down on the screen's controls (the stock list, a banner)
// stays theirs: leaving them it neither pans the room nor drags an item; only
// the edit screen's move handle drags the item it sits on.
//
// Moves: at most one camera move runs at a time (mode changes and tab jumps
// wait for it; an item drag ignores the finger while it runs). Pinch and pan
// set the position directly.
//
// Waits of the place request and the edit-mode switch are bounded: a new item
// whose asset does not load is removed and nothing is placed; a gift whose
// asset does not load completes the spawn with false (both logged).

#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "master/GiftItemMaster.h"
#include "ui/audio/SoundInfo.h"

namespace engine {
class Camera;
namespace input {
struct Touch;
}
namespace audio {
class AudioSource;
}
}  // namespace engine
struct HomeBgms;
class InteriorUIController;
class InteriorCreator;
class InteriorCatManager;
class InteriorCatController;
class InteriorUserItemController;

class InteriorCameraController : public engine::Component {
public:
    enum class CameraMode : std::int32_t {
        Normal = 0,
        Edit = 1,
        EditFloor = 2,
        EditWall = 3,
        EditCeil = 4,
    };
    using EditingModeChangedEvent = engine::Event<bool>;

    static constexpr float kFocusSeconds = 30;
    static constexpr float kFrameRayLength = 100;
    static constexpr float kPinchDivisor = 1000000;
    static constexpr double kPlaceWaitSeconds = 10;

    /* SET BY THE SCENE */
    engine::Ref<InteriorUIController> interiorUIController;
    engine::Ref<InteriorCreator> interiorCreator;
    float cameraMoveRate = 0.001f;
    engine::Ref<engine::SceneObject> characterRoot;
    engine::Ref<engine::SceneObject> normalCameraPivot, editCameraPivot, editFloorCameraPivot, editWallCameraPivot,
        editCeilCameraPivot;
    float cameraMoveTime = 0.1f;
    // Normalised move time (0..1) to the interpolation factor.
    std::function<float(float)> moveCurve;
    engine::Ref<InteriorCatManager> interiorCatManager;
    std::optional<SoundInfo> grabSoundInfo;
    std::shared_ptr<const HomeBgms> homeBgms;
    engine::assets::TemplateReference tutorialTemplate;

    /* STATE */
    float minX = -100;
    float maxX = 100;
    float zOffsetRate = 0.5f;
    float zOffsetMin = -10;
    float zOffsetMax = 10;
    EditingModeChangedEvent OnBeginEditingModeChanged;

    bool isEditingMode() const { return m_IsEditingMode; }
    void SetIsEditingMode(bool value);
    CameraMode CurrentCameraMode() const { return cameraMode; }
    int DraggingFingerId() const { return draggingFingerId; }
    bool MoveUIPivot() const { return moveUIPivot; }
    engine::Vec2 LastTouchScreenPoint() const { return lastTouchScreenPoint_; }
    InteriorCatController* FocusTarget() const;
    float FocusTimer() const { return focusTimer; }
    bool IsCameraMoving() const { return moving_; }
    engine::Camera* CurrentCamera() const { return currentCamera.Get(); }
    engine::audio::AudioSource* GrabSoundAudioSource() const { return grabSoundAudioSource.Get(); }

    /* OPERATIONS */
    void SetAreaNum(int areaNum);
    void ClampCameraX(float localPosX);
    void ChangeCameraMode(CameraMode nextCameraMode);
    engine::SceneObject* GetTransformFromCameraMode(CameraMode mode) const;
    engine::Vec3 GetLocalPosWithZOffset(const engine::SceneObject& t) const;
    // True in the gap between two areas' camera ranges (13 to 17 right of a centre).
    static bool IsAreaBetweenX(float x);
    void Touch_onFingerDown(const engine::input::Touch& touch);
    void Touch_onFingerMove(const engine::input::Touch& touch);
    void Touch_onFingerUp(const engine::input::Touch& touch);
    void SetDraggingFingerId(int fingerId);
    void UpdateDragSE();
    void SceneGroupLoader_Completed(const std::string& previous, const std::string& next);
    void ResetFocus();
    // A gift object next to cat catIndex, whose gift action starts; false
    // (logged) when the gift's asset or the cat is missing.
    engine::Task<bool> SpawnGiftItem(GiftItem giftItem, int catIndex);
    // The running place request, for callers that wait for it (tests).
    engine::Task<void> PlaceItem(std::uint32_t mstItemId);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Task<void> StartRoutine();
    engine::Task<void> EditingModeChanged();
    engine::Task<void> MoveTo(engine::Vec3 toLocalPos, engine::Quat toLocalRot, std::optional<CameraMode> mode);
    engine::Task<void> CameraMoveRoutine(engine::Vec3 fromLocalPos, engine::Vec3 toLocalPos, engine::Quat fromLocalRot,
                                         engine::Quat toLocalRot);
    void OnEditingItemChanged(InteriorUserItemController* item);
    // A new item at `at` in its area, or, where it would overlap a placed
    // item there, at the nearest spot on its surface where it overlaps none.
    void MoveToFreeSpot(InteriorUserItemController& item, engine::Vec3 at, int areaIndex) const;
    float ScreenWidth() const;

    bool m_IsEditingMode = false;
    engine::Ref<engine::Camera> currentCamera;
    int frameLayerMask = -1;
    int draggingFingerId = -1;
    engine::Vec2 lastTouchScreenPoint_;
    CameraMode cameraMode = CameraMode::Normal;
    bool moving_ = false;
    bool moveUIPivot = false;
    std::set<int> uiFingers_;  // fingers whose touch began over the screen's controls
    engine::Vec2 diffScreenPoint;
    bool pointerReady_ = false;
    engine::Ref<InteriorCatController> focusTarget;
    float focusTimer = 0;
    float pinchStartZOffsetRate = 0;
    float pinchStartSqrMag = 0;
    bool pinchStart = false;
    engine::Ref<engine::audio::AudioSource> grabSoundAudioSource;

    // Listeners to take off again.
    int editingItemListener_ = 0, placeListener_ = 0, areaSizeListener_ = 0, loaderListener_ = 0;
    engine::Ref<InteriorCreator> subscribedCreator_;
    engine::Ref<InteriorUIController> subscribedUI_;
    bool tabListener_ = false;
};
