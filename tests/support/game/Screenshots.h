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

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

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

private:
    engine::render::Renderer& Renderer();

    std::optional<std::filesystem::path> folder_;
    std::unique_ptr<engine::render::Renderer> renderer_;
};

}  // namespace tn_test
