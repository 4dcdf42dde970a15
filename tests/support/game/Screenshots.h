#pragma once
// Pictures of the screen from a test: Shot(name) draws what the loaded
// scenes show, off screen, and saves <folder>/<name>.png (the folder is made
// when missing). Without a folder it does nothing, so a road test can leave
// its pictures only when asked for them. Draw() hands the picture to the test
// (with or without a folder), for checks of what the player sees.
//
//   tn_test::Screenshots shots(tn_test::Screenshots::FolderFrom("TN_HOME_SCREENSHOTS"));
//   shots.Shot("Home");
//   float ok = Screenshots::Spread(shots.Draw(), player.Find("OK")->rect);

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace tn_test {

class Screenshots {
public:
    explicit Screenshots(std::optional<std::filesystem::path> folder);
    ~Screenshots();
    Screenshots(const Screenshots&) = delete;
    Screenshots& operator=(const Screenshots&) = delete;

    // The folder an environment variable names; none when it is not set.
    static std::optional<std::filesystem::path> FolderFrom(const char* variable);

    // Draws and saves one picture (a failure fails the test).
    void Shot(const std::string& name);
    // Draws what the loaded scenes show now.
    engine::render::Picture Draw();
    // The mean colour (0..1 a channel, alpha 1) of the pixels inside `rect`
    // (screen pixels from the lower-left corner, as ScreenPlayer gives them).
    static engine::Color Mean(const engine::render::Picture& picture, engine::Rect rect);
    // How much the picture varies inside the rectangle: the standard deviation
    // of the pixels' brightness (Rec. 601), 0..0.5. A control switched off is
    // drawn faded: its caption and edges stand out less from its face.
    static float Spread(const engine::render::Picture& picture, engine::Rect rect);

private:
    bool Prepare();

    std::optional<std::filesystem::path> folder_;
    std::unique_ptr<engine::render::Renderer> renderer_;
};

}  // namespace tn_test
