#pragma once
// WebView: the platform's embedded browser view, drawn over the app's own
// picture. On this system it is a model: it records what it was told
// (initialisation, margins, visibility, the address it loads), which is what
// the app and its tests can observe of a native view.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class WebView : public Component {
public:
    struct Margins {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool relative = false;  // fractions of the screen instead of pixels
        bool operator==(const Margins&) const = default;
    };

    // No callbacks are wired: the view has no script-to-app bridge.
    void Init(bool transparent, std::string userAgent);
    bool IsInitialized() const { return initialized_; }
    bool IsTransparent() const { return transparent_; }
    const std::string& UserAgent() const { return userAgent_; }

    void SetMargins(int left, int top, int right, int bottom, bool relative = false);
    const Margins& GetMargins() const { return margins_; }

    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }
    bool IsVisible() const { return visible_; }

    // Loads the address (the caller decides what may be loaded).
    void Load(std::string url);
    const std::string& Url() const { return url_; }
    const std::vector<std::string>& LoadedUrls() const { return loaded_; }

private:
    bool initialized_ = false;
    bool transparent_ = false;
    std::string userAgent_;
    Margins margins_;
    bool visible_ = false;
    std::string url_;
    std::vector<std::string> loaded_;
};

}  // namespace engine
