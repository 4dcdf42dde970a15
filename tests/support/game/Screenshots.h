#pragma once
// Pictures of the screen from a test: Shot(name) draws what the loaded
// scenes show, off screen, and saves <folder>/<name>.png (the folder is made
// when missing). Without a folder it does nothing, so a road test can leave
// its pictures only when asked for them. Take(name) always draws and gives
// the picture for a test to compare, and saves it as Shot does.
//
//   tn_test::Screenshots shots(tn_test::Screenshots::FolderFrom("TN_HOME_SCREENSHOTS"));
//   shots.Shot("Home");
//   engine::render::Picture before = shots.Take("Countdown-1");
//   float ok = Screenshots::Spread(before, player.Find("OK")->rect);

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
    // Draws one picture and gives it; saved as by Shot when there is a folder.
    engine::render::Picture Take(const std::string& name);
    // The mean colour (0..1 a channel, alpha 1) of the pixels inside `rect`
    // (screen pixels from the lower-left corner, as ScreenPlayer gives them).
    static engine::Color Mean(const engine::render::Picture& picture, engine::Rect rect);
    // How much the picture varies inside the rectangle: the standard deviation
    // of the pixels' brightness (Rec. 601), 0..0.5. A control switched off is
    // drawn faded: its caption and edges stand out less from its face.
    static float Spread(const engine::render::Picture& picture, engine::Rect rect);
    // The number of pixels of exactly this colour (0xRRGGBB).
    static int CountOf(const engine::render::Picture& picture, uint32_t rgb);

    // How many pixels of `area` (screen pixels from the lower-left corner, as
    // a RectTransform's WorldRect gives them) differ between two pictures.
    static int Differing(const engine::render::Picture& a, const engine::render::Picture& b, engine::Rect area);

private:
    engine::render::Renderer& Renderer();

    std::optional<std::filesystem::path> folder_;
    std::unique_ptr<engine::render::Renderer> renderer_;
};

}  // namespace tn_test
