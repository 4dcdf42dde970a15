/*
 * Registers nothing: the body is empty and the templates stay unchanged.
 */
#include "training/debug/MiniGameDebugScenes.h"

namespace Training {
void RegisterMiniGameDebugTemplates(engine::assets::ObjectTemplates&) {}
}  // namespace Training
