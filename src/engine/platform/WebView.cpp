/*
 * Stores what the view is told, keeping both the current address and the history of loads.
 */
#include "engine/platform/WebView.h"

namespace engine {

void WebView::Init(bool transparent, std::string userAgent)
{
    initialized_ = true;
    transparent_ = transparent;
    userAgent_ = std::move(userAgent);
}

void WebView::SetMargins(int left, int top, int right, int bottom, bool relative)
{
    margins_ = {left, top, right, bottom, relative};
}

void WebView::Load(std::string url)
{
    url_ = std::move(url);
    // Copied from url_, because the parameter has just been moved from.
    loaded_.push_back(url_);
}

}  // namespace engine
