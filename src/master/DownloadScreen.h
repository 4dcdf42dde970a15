#pragma once
// The asset download screen as a scene builds it: a canvas (hidden until a
// download sequence shows it) with the DownloadScene component, its progress
// bar and size text, and the size confirmation dialog. The title and the
// story scene carry one each.

namespace engine {
class Scene;
}

void BuildDownloadScreen(engine::Scene& scene);
