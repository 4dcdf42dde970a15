#pragma once
// StoryEngineStarter: prepares and boots the scenario engine for one story.
// It turns the scenario name into addresses, downloads what the scenario's
// pack depends on, loads the common scenario file and the chapter files
// through the engine's file manager, fades out and stops the menu music,
// sets the engine's volumes from the player's settings and boots the
// engine. Clear gives the files back once the story has ended.
//
//   bool ready = co_await starter->Load("Main001");   // false: logged, the story cannot play
//   … the story plays …
//   starter->Clear();
//
// Every wait on the store or on a file is bounded (downloadTimeoutSeconds,
// fileLoadTimeoutSeconds); passing a bound, a failed download or a file
// that does not load ends Load with false.
//
// AdvChapterLoader: a chapter by index and the download size of the files
// in use, for a scene to bind to its controls.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/vn/AdvAssetFile.h"
#include "engine/vn/AdvEngine.h"

class StoryEngineStarter : public engine::Component {
public:
    static constexpr const char* kScenariosFile = "Adv.scenarios.asset";

    /* SET BY THE SCENE */
    std::string startScenario;                // the scenario to play; replaced by Load
    bool enableDownload = true;               // false: no background download of scenario files
    std::vector<std::string> chapterKeyList;  // chapter addresses to load, in order
    std::string rootResourceDir;              // root of every address; the engine's resource root
    engine::Ref<engine::vn::AdvEngine> engine;  // the first engine of the loaded scenes when empty

    double downloadTimeoutSeconds = 300;
    double fileLoadTimeoutSeconds = 60;

    const std::vector<std::string>& ChapterKeyList() const { return chapterKeyList; }
    const std::string& RootResourceDir() const { return rootResourceDir; }
    void SetRootResourceDir(std::string dir) { rootResourceDir = std::move(dir); }
    engine::vn::AdvEngine* Engine();
    const std::shared_ptr<engine::vn::AdvImportScenarios>& Scenarios() const { return scenarios_; }
    void SetScenarios(std::shared_ptr<engine::vn::AdvImportScenarios> scenarios) { scenarios_ = std::move(scenarios); }
    engine::vn::AdvAssetFile* ScenarioFile() const { return scenarioFile_; }
    const std::vector<engine::vn::AdvAssetFile*>& FileList() const { return fileList_; }

    // Prepares and boots one story; an empty name keeps startScenario.
    engine::Task<bool> Load(std::string scenario);
    engine::Task<bool> LoadEngineAsync();
    engine::Task<bool> LoadScenarioAsync();
    engine::Task<bool> LoadChapterAsync(engine::vn::AdvAssetFile* file);

    // rootResourceDir and filePath joined with one "/", backslashes turned into "/".
    std::string GetLoadPath(const std::string& filePath) const;

    // Gives back every file Load loaded. (When the scene goes, the engine's
    // file manager gives up every file itself.)
    void Clear();

private:
    // Waits for the file, within the bound; false (logged) when it did not load.
    engine::Task<bool> WaitLoaded(engine::vn::AdvAssetFile* file);

    engine::Ref<engine::vn::AdvAssetFileManager> fileManager_;  // owns the files below
    engine::vn::AdvAssetFile* scenarioFile_ = nullptr;
    std::vector<engine::vn::AdvAssetFile*> fileList_;
    std::shared_ptr<engine::vn::AdvImportScenarios> scenarios_;
};

class AdvChapterLoader : public engine::Component {
public:
    engine::Ref<engine::vn::AdvEngine> engine;  // the first engine of the loaded scenes when empty
    std::vector<std::string> chapterKeyList;
    double sizeTimeoutSeconds = 60;

    // The bytes still to download of the files in use (their sum).
    int64_t DownloadSize() const { return downloadSize_; }

    // Starts loading the chapter at the index (then the layers are remade
    // and the download size measured).
    void LoadChpater(int chapterIndex);
    engine::Task<void> LoadChaptersAsync(int chapterIndex);
    engine::Task<void> GetDownloadSizeAync();
    void DownloadResources();

    engine::vn::AdvEngine* Engine();

private:
    int64_t downloadSize_ = 0;
};

// The first scenario engine of the loaded scenes; nullptr when none.
engine::vn::AdvEngine* FindFirstAdvEngine();
