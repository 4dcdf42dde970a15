#pragma once
// The room's geometry: a row of equal areas along x, area i centred on
// x = 30·i, with partition walls between them (partition j at x = 30·j − 15).
// Inside an area, objects stand within ItemAreaMin..ItemAreaMax of its
// centre: 0.5 inside its side edges, between the floor (y 0) and the ceiling
// (y 14.4), between the front limit (z −3) and the back wall (z 11.2).

#include "engine/core/Math.h"

struct InteriorRoomRangeDefines {
    static constexpr engine::Vec3 ItemAreaMin{-14.5f, 0, -3};
    static constexpr engine::Vec3 ItemAreaMax{14.5f, 14.4f, 11.2f};
    static constexpr float AreaWidth = 30;
    static constexpr float AreaWidthHalf() { return AreaWidth / 2; }
    // How far the camera may go beyond the centres of the first and last area.
    static constexpr float CameraAreaRange = 13;
};

namespace Interior {
// The layers of the room: the areas' floor, wall and ceiling surfaces that
// dragged items are put onto, and the placed items themselves.
inline constexpr int kFrameLayer = 8;
inline constexpr const char* kFrameLayerName = "Frame";
inline constexpr int kInteriorItemLayer = 9;
inline constexpr const char* kInteriorItemLayerName = "InteriorItem";
// Names both layers (idempotent).
void DefineRoomLayers();
}  // namespace Interior
