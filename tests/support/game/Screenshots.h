#pragma once
// Pictures of the screen from a test: Shot(name) draws what the loaded
// scenes show, off screen, and saves <folder>/<name>.png (the folder is made
// when missing). Without a folder it does nothing, so a road test can leave
// its pictures only when asked for them.
//
//   tn_test::Screenshots shots(tn_test::Screenshots::FolderFrom("TN_HOME_SCREENSHOTS"));
//   shots.Shot("Home");

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine::render {
class Renderer;
}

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

private:
    std::optional<std::filesystem::path> folder_;
    std::unique_ptr<engine::render::Renderer> renderer_;
};

}  // namespace tn_test
