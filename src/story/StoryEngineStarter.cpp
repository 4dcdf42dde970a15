/*
 * Takes one story from its name to a booted scenario engine as a chain of coroutines: Load fetches
 * the pack, LoadEngineAsync prepares the engine, and LoadScenarioAsync parses the common file and
 * then the chapters into scenarios_, which the boot consumes. A false from an awaited step travels
 * up the chain and ends it before the boot. The chapter loader works apart from that chain, on an
 * engine it looks up itself: it loads one chapter by index, then adds up the bytes still to
 * download.
 */
#include "story/StoryEngineStarter.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Scheduler.h"
#include "frame/Common.h"
#include "profile/GameSettings.h"
#include "savedata/ConfigData.h"
#include "savedata/UserData.h"
#include "story/AdvCustomFileManager.h"
#include "ui/audio/AudioManager.h"

using engine::assets::AssetStore;
using engine::assets::OperationStatus;

namespace {

// Waits per frame until the operation is done or the bound passed; false (logged) on the bound.
engine::Task<bool> WaitOperation(engine::assets::OperationHandle handle, double seconds, std::string what)
{
    // Unscaled time keeps the bound running even while game time is slowed or stopped.
    double start = engine::Now(engine::DelayType::Unscaled);
    auto wait = engine::WaitUntil([handle, start, seconds] { return handle.IsDone() || engine::Now(engine::DelayType::Unscaled) - start >= seconds; });
    co_await wait;
    // The wait ends for either reason, so the handle is asked again: an operation that finishes in
    // the very frame the bound passes still counts as done. Done says nothing about success;
    // callers check Status themselves.
    if (!handle.IsDone()) engine::Log::Error("{}: no answer within {} seconds", what, seconds);
    co_return handle.IsDone();
}

}  // namespace

engine::vn::AdvEngine* FindFirstAdvEngine()
{
    auto* e = engine::Engine::Current();
    if (!e) return nullptr;
    for (auto* scene : e->GetSceneManager().LoadedScenes())
        if (auto* adv = scene->FindComponent<engine::vn::AdvEngine>(true)) return adv;
    return nullptr;
}

/* STARTER */

engine::vn::AdvEngine* StoryEngineStarter::Engine()
{
    // The search result is kept, and the search is repeated as long as the reference is empty, so
    // a call made before the engine's scene is loaded does no lasting harm.
    if (!engine) engine = engine::Ref<engine::vn::AdvEngine>(FindFirstAdvEngine());
    return engine.Get();
}

std::string StoryEngineStarter::GetLoadPath(const std::string& filePath) const
{
    return engine::vn::JoinAssetPath(rootResourceDir, filePath);
}

engine::Task<bool> StoryEngineStarter::Load(std::string scenario)
{
    if (!scenario.empty()) startScenario = scenario;
    // The story's own chapter goes behind the chapters the scene has set, so it is loaded and
    // added last. With root "Story" and scenario "Main001" this appends
    // "Story/Main001.chapter.asset", and the pack below is "Story/Main001.asset".
    chapterKeyList.push_back(GetLoadPath(startScenario + ".chapter.asset"));
    const std::string assetPack = GetLoadPath(startScenario + ".asset");
    auto& store = AssetStore::Shared();
    auto size = store.GetDownloadSizeAsync(assetPack);
    auto sizeWait = WaitOperation(size, downloadTimeoutSeconds, "download size of " + assetPack);
    bool answered = co_await sizeWait;
    // A size query that fails or gets no answer counts as 0 bytes: the download is skipped and the
    // start goes on, leaving it to the file loads to show whether the content is there.
    int64_t bytes = answered && size.Status() == OperationStatus::Succeeded ? size.Result() : 0;
    if (answered && size.Status() == OperationStatus::Failed)
        engine::Log::Warning("StoryEngineStarter: {} is in no catalogue ({})", assetPack, size.Error());
    // Released only after the result and the error text have been read from the handle.
    store.Release(size);
    if (bytes > 0) {
        auto download = store.DownloadDependenciesAsync(assetPack);
        auto downloadWait = WaitOperation(download, downloadTimeoutSeconds, "download of " + assetPack);
        bool done = co_await downloadWait;
        bool ok = done && download.Status() == OperationStatus::Succeeded;
        // A passed bound was already logged by WaitOperation, so only a download that finished
        // badly is logged here.
        if (done && !ok) engine::Log::Error("StoryEngineStarter: download of {} failed: {}", assetPack, download.Error());
        // Comes before the early return so that the handle is given back on failure too.
        store.Release(download);
        if (!ok) co_return false;
    }
    co_return co_await LoadEngineAsync();
}

engine::Task<bool> StoryEngineStarter::LoadEngineAsync()
{
    auto* adv = Engine();
    if (!adv) {
        engine::Log::Error("StoryEngineStarter: no scenario engine in the loaded scenes");
        co_return false;
    }
    // The load type has to be in place before LoadScenarioAsync requests its first file.
    adv->FileManager().SetLoadType(engine::vn::AdvAssetFileLoadType::Local);
    // Only switches background download off; with enableDownload true the data manager keeps the
    // setting it has.
    if (!enableDownload) adv->DataManager().SetIsBackgroundDownload(false);
    if (!startScenario.empty()) adv->SetStartScenarioLabel(startScenario);
    // Loading comes before the music is touched, so a story that cannot load leaves the menu music
    // playing.
    if (!co_await LoadScenarioAsync()) co_return false;

    auto* hub = Common::Instance();
    if (auto* audio = hub ? hub->AudioManager() : nullptr) {
        audio->MenuFadeOut(0.5f);
        // 500 ms matches the 0.5 second fade, so StopAll cuts the music only once it is silent.
        // The zero-length fade-in must follow the stop, or the music would be heard again. Without
        // an audio manager the same pause is kept.
        co_await engine::Delay(500);
        audio->StopAll(AudioManager::AudioSourceName_BgmMenu);
        audio->MenuFadeIn(0);
    } else {
        co_await engine::Delay(500);
    }
    // The volumes are set before the boot so the story starts with them; without user data the
    // engine keeps its own configuration.
    if (auto* data = hub ? hub->UserData() : nullptr) {
        const auto& config = data->Config;
        const auto max = static_cast<float>(TN::Data::ConfigData::VolumeMax);
        adv->Config().bgmVolume = GameSettings::VolumeValueConversion(static_cast<float>(config.bgmVolume), max);
        adv->Config().seVolume = GameSettings::VolumeValueConversion(static_cast<float>(config.seVolume), max);
        adv->Config().voiceVolume = GameSettings::VolumeValueConversion(static_cast<float>(config.voiceVolume), max);
    }
    adv->BootFromExportData(scenarios_, rootResourceDir);
    co_return true;
}

engine::Task<bool> StoryEngineStarter::WaitLoaded(engine::vn::AdvAssetFile* file)
{
    double start = engine::Now(engine::DelayType::Unscaled);
    double bound = fileLoadTimeoutSeconds;
    // A reported failure ends the wait at once instead of using up the whole bound.
    auto wait = engine::WaitUntil(
        [file, start, bound] { return file->IsLoadEnd() || file->IsLoadFailed() || engine::Now(engine::DelayType::Unscaled) - start >= bound; });
    co_await wait;
    if (file->IsLoadEnd()) co_return true;
    engine::Log::Error("StoryEngineStarter: {} did not load{}", file->FileName(),
                       file->IsLoadFailed() ? "" : " within the bound");
    co_return false;
}

engine::Task<bool> StoryEngineStarter::LoadScenarioAsync()
{
    // Needs an engine: LoadEngineAsync has checked for one before it calls this, and a direct
    // caller must do the same.
    auto& files = Engine()->FileManager();
    // Kept so that Clear can tell whether the manager, and with it the files, still exists.
    fileManager_ = engine::Ref<engine::vn::AdvAssetFileManager>(&files);
    scenarioFile_ = files.Load(GetLoadPath(kScenariosFile), this, engine::vn::AdvAssetFileType::Text);
    if (!co_await WaitLoaded(scenarioFile_)) co_return false;
    // Dropped first, so a file without text or with a bad format cannot leave an earlier story's
    // scenarios in place.
    scenarios_.reset();
    if (auto text = scenarioFile_->Text()) {
        try {
            scenarios_ = std::make_shared<engine::vn::AdvImportScenarios>(engine::vn::ReadScenarios(text->text));
        } catch (const engine::vn::ScenarioFormatError& e) {
            engine::Log::Error("StoryEngineStarter: {} holds no scenario settings: {}", scenarioFile_->FileName(), e.what());
        }
    }
    fileList_.clear();
    // Every chapter is requested before the first is awaited, so later ones can load while earlier
    // ones are waited for. The loop below still adds them in list order.
    for (const auto& address : chapterKeyList)
        fileList_.push_back(files.Load(address, this, engine::vn::AdvAssetFileType::Text));
    // The loop's iterator lives across the suspensions, so fileList_ must not be changed until
    // this coroutine has finished.
    for (auto* file : fileList_)
        if (!co_await LoadChapterAsync(file)) co_return false;
    co_return true;
}

engine::Task<bool> StoryEngineStarter::LoadChapterAsync(engine::vn::AdvAssetFile* file)
{
    if (!co_await WaitLoaded(file)) co_return false;
    auto text = file->Text();
    // Only a file that does not load stops the story. A chapter without text, or without common
    // scenarios to add it to, is passed over with true, as is one with a format error below.
    if (!text || !scenarios_) co_return true;
    try {
        scenarios_->AddChapter(engine::vn::ReadChapter(text->text));
    } catch (const engine::vn::ScenarioFormatError& e) {
        engine::Log::Error("StoryEngineStarter: {} is skipped: {}", file->FileName(), e.what());
    }
    co_return true;
}

// Each Unuse matches a Load that named this component as the user. The pointers are dropped in
// either case, so a second call finds nothing to give back; scenarios_ and chapterKeyList stay as
// they are.
void StoryEngineStarter::Clear()
{
    // The files belong to the engine's file manager: gone with it (when the
    // scene is destroyed), they need no giving back.
    if (fileManager_) {
        if (scenarioFile_) scenarioFile_->Unuse(this);
        for (auto* file : fileList_) file->Unuse(this);
    }
    scenarioFile_ = nullptr;
    fileList_.clear();
}

/* CHAPTER LOADER */

engine::vn::AdvEngine* AdvChapterLoader::Engine()
{
    if (!engine) engine = engine::Ref<engine::vn::AdvEngine>(FindFirstAdvEngine());
    return engine.Get();
}

// Returns without waiting for the chapter; await LoadChaptersAsync instead to know when it has
// finished.
void AdvChapterLoader::LoadChpater(int chapterIndex) { Spawn(LoadChaptersAsync(chapterIndex)); }

engine::Task<void> AdvChapterLoader::LoadChaptersAsync(int chapterIndex)
{
    auto* adv = Engine();
    if (!adv || chapterIndex < 0 || chapterIndex >= static_cast<int>(chapterKeyList.size())) {
        engine::Log::Error("AdvChapterLoader: no chapter {} to load", chapterIndex);
        co_return;
    }
    // A copy, because the list can change while the coroutine is suspended.
    const std::string address = chapterKeyList[static_cast<size_t>(chapterIndex)];
    // "Story/Main001.chapter.asset" becomes "Main001.chapter.asset" and then "Main001". Without a
    // slash, npos + 1 wraps to 0 and the whole address is kept.
    std::string name = address.substr(address.find_last_of('/') + 1);
    if (auto dot = name.find(".chapter.asset"); dot != std::string::npos) name.resize(dot);
    // A chapter the engine already has is not loaded again, but its layers are still remade and
    // the size measured.
    if (!adv->HasChapter(name)) co_await adv->LoadChapter(address);
    adv->GraphicManager().Remake(adv->DataManager().LayerSettings());
    co_await GetDownloadSizeAync();
}

engine::Task<void> AdvChapterLoader::GetDownloadSizeAync()
{
    // The sum grows as the answers come in, so DownloadSize is partial until this coroutine ends.
    downloadSize_ = 0;
    auto* adv = Engine();
    if (!adv) co_return;
    auto& store = AssetStore::Shared();
    std::vector<engine::assets::SizeHandle> handles;
    for (auto* file : adv->DataManager().AllFilesInUse()) {
        if (auto* custom = dynamic_cast<AdvCustomFile*>(file)) {
            // All queries start before the first wait. Files of another type have no address to
            // ask for and are left out of the sum.
            handles.push_back(store.GetDownloadSizeAsync(custom->GetAdress()));
        } else {
            engine::Log::Error("Not Support Type");
        }
    }
    // The total over every file (each query gives one file's bytes).
    for (const auto& handle : handles) {
        auto wait = WaitOperation(handle, sizeTimeoutSeconds, "download size");
        // The bound applies to each wait separately. A query that fails or passes it adds nothing,
        // and its handle is released all the same.
        if (co_await wait && handle.Status() == OperationStatus::Succeeded) downloadSize_ += handle.Result();
        store.Release(handle);
    }
}

void AdvChapterLoader::DownloadResources()
{
    if (auto* adv = Engine()) adv->DataManager().DownloadAll();
}
