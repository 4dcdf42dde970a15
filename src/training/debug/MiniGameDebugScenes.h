#pragma once
// The debug overlays of the mini-games (debug builds only).

namespace engine::assets {
class ObjectTemplates;
}

namespace Training {
void RegisterMiniGameDebugTemplates(engine::assets::ObjectTemplates& templates);
}
