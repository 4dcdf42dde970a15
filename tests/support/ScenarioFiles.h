#pragma once
// Scenario-engine files served from memory, for tests: a find-asset hook
// that makes the files of the listed paths load from the map (after some
// frames, or fail, or never end) and leaves every other path to the hooks
// before it.
//
//   std::map<std::string, tn_test::MemoryContent> files{{"Story/x.chapter.asset", tn_test::Words(chapterJson)}};
//   tn_test::ServeFromMemory(*engineObject->GetComponent<engine::vn::AdvAssetFileManager>(), files);

#include <map>
#include <memory>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/vn/AdvAssetFile.h"

namespace tn_test {

struct MemoryContent {
    std::string text;     // a text file's content
    bool texture = false;  // a 64 × 64 picture
    bool object = false;   // a template reference to the path
    bool fail = false;     // the load fails
    bool silent = false;   // the load ends calling neither callback
    bool never = false;    // the load never ends
    int frames = 1;        // frames until it ends
};

inline MemoryContent Words(std::string text, int frames = 1)
{
    MemoryContent c;
    c.text = std::move(text);
    c.frames = frames;
    return c;
}
inline MemoryContent Picture(int frames = 1)
{
    MemoryContent c;
    c.texture = true;
    c.frames = frames;
    return c;
}
inline MemoryContent Failing(bool silent = false)
{
    MemoryContent c;
    c.fail = !silent;
    c.silent = silent;
    return c;
}
inline MemoryContent Never()
{
    MemoryContent c;
    c.never = true;
    return c;
}

class MemoryFile : public engine::vn::AdvAssetFile {
public:
    MemoryFile(engine::vn::AdvAssetFileManager& manager, const engine::vn::AdvAssetFileInfo& info,
               const engine::vn::AdvSettingData& data, const MemoryContent* content, int* loads)
        : AdvAssetFile(manager, info, data), content_(content), loads_(loads)
    {
    }

    engine::Task<void> LoadAsync(OnComplete onComplete, OnFailed onFailed) override
    {
        if (loads_) ++*loads_;
        if (content_ && content_->never) {
            auto forever = engine::WaitUntil([] { return false; });
            co_await forever;
        }
        co_await engine::DelayFrame(content_ ? content_->frames : 1);
        if (!content_ || content_->fail) {
            onFailed(*this);
            co_return;
        }
        if (content_->silent) co_return;
        if (Priority() == engine::vn::AdvAssetFilePriority::DownloadOnly) {
            onComplete(*this);
            co_return;
        }
        if (content_->texture) SetTexture(std::make_shared<const engine::ui::Sprite>(FileName(), engine::Vec2{64, 64}));
        if (content_->object)
            SetObject(std::make_shared<const engine::assets::TemplateReference>(engine::assets::TemplateReference{FileName()}));
        if (!content_->texture && !content_->object)
            SetText(std::make_shared<const engine::assets::TextAsset>(engine::assets::TextAsset{FileName(), content_->text}));
        SetIsLoadEnd(true);
        onComplete(*this);
    }

private:
    const MemoryContent* content_;
    int* loads_;
};

// Serves the map's paths from memory (the map must outlive the manager's
// loads); with `all`, every other path too (as a failing file).
inline void ServeFromMemory(engine::vn::AdvAssetFileManager& manager, const std::map<std::string, MemoryContent>& files,
                            int* loads = nullptr, bool all = false)
{
    manager.FindAssetCallbacks().Add([&files, loads, all](engine::vn::AdvAssetFileManager& m,
                                                          const engine::vn::AdvAssetFileInfo& info,
                                                          const engine::vn::AdvSettingData& data,
                                                          std::unique_ptr<engine::vn::AdvAssetFile>& file) {
        auto it = files.find(info.fileName);
        if (it == files.end() && !all) return;
        file = std::make_unique<MemoryFile>(m, info, data, it == files.end() ? nullptr : &it->second, loads);
    });
}

}  // namespace tn_test
