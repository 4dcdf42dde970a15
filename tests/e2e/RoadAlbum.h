#pragma once
// RoadAlbum: pictures of the screens of a road. Each Shoot draws the running
// engine off screen and writes "<NN>-<name>.png" into the folder; at the end
// the contact sheet, every picture small with its name under it, is laid out
// as a screen of its own, drawn by the same renderer and written as
// "contact-sheet.png".

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {
class Engine;
class SceneObject;
}

namespace tn_test {

class RoadAlbum {
public:
    explicit RoadAlbum(std::filesystem::path folder);
    ~RoadAlbum();

    // Empty when it worked, else what went wrong.
    std::string Shoot(const std::string& name);
    std::string WriteContactSheet(engine::Engine& engine);
    // The texts of `window` that cannot be read on the screen as it is
    // (support/game/Legibility.h), one a line; empty when all can.
    std::string IllegibleTexts(engine::SceneObject& window);
    const std::filesystem::path& Folder() const { return folder_; }
    size_t Count() const { return pages_.size(); }

private:
    struct Page {
        std::string name;
        engine::render::Picture small;
    };
    std::filesystem::path folder_;
    std::unique_ptr<engine::render::Renderer> renderer_;
    std::vector<Page> pages_;
};

}  // namespace tn_test
