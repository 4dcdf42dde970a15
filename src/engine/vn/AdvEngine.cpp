/*
 * Boots scenario data into commands, loads the files they need and plays one scenario at a time.
 * Boot parses the chapters into commands_, keyed by the address of each scenario, and waits for
 * the start scenario's files. StartGame then creates an AdvScenarioThread, whose Run walks the
 * labels and rows and hands waiting commands to RunWait. Update steps the page and, when the
 * thread has ended, calls FinishScenario to clear up. Commands and tables point into scenarios_,
 * so they have to be replaced together with it.
 */
#include "engine/vn/AdvEngine.h"

#include <algorithm>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Scheduler.h"
#include "engine/vn/AdvColorFadeShader.h"

namespace engine::vn {
namespace {

// Rows run without a suspension before the thread yields a frame, so that
// a scenario that jumps in a circle never freezes the frame loop.
constexpr int kRowsPerFrame = 10'000;

}  // namespace

/* DATA MANAGER */

const AdvScenarioData* AdvDataManager::FindScenarioData(std::string_view key) const
{
    auto it = table_.find(key);
    return it == table_.end() ? nullptr : it->second;
}

const std::vector<AdvLayerSetting>& AdvDataManager::LayerSettings() const
{
    // A static empty list lets the method return a reference even before a boot has supplied
    // settings.
    static const std::vector<AdvLayerSetting> kNone;
    const auto* s = engine_.Scenarios();
    return s ? s->layers : kNone;
}

std::vector<AdvAssetFile*> AdvDataManager::AllFilesInUse() const { return engine_.FileManager().AllFilesInUse(); }

void AdvDataManager::DownloadAll()
{
    auto& files = engine_.FileManager();
    for (auto* f : files.AllFilesInUse()) files.Download(f->FileName(), &engine_, f->FileType(), f->SettingData());
}

/* SCENARIO THREAD */

AdvScenarioThread::AdvScenarioThread(AdvEngine& engine, const AdvScenarioData& scenario)
    : engine_(engine), scenario_(scenario)
{
}

// The row loop and the command tasks work on this thread's members, so both are ended before the
// members go.
AdvScenarioThread::~AdvScenarioThread()
{
    task_.Reset();
    commandTasks_.CancelAll();
}

void AdvScenarioThread::Start() { task_ = Run(); }

// labelIndex_ and rowIndex_ name the next row to run. The end of one label leads into the next,
// and the loop ends after the last label, at an end command or on a stop request.
Task<void> AdvScenarioThread::Run()
{
    int rowsThisFrame = 0;
    const int labelCount = static_cast<int>(scenario_.labels.size());
    while (labelIndex_ >= 0 && labelIndex_ < labelCount && !stopRequested_) {
        const auto* commands = engine_.Commands(scenario_, labelIndex_);
        if (!commands || rowIndex_ >= static_cast<int>(commands->size())) {
            ++labelIndex_;
            rowIndex_ = 0;
            continue;
        }
        // The row is not taken yet at this point, so after the frame the loop comes back to the
        // same one. The count also restarts at each wait for a command or page, since those give
        // up the frame themselves.
        if (++rowsThisFrame > kRowsPerFrame) {
            rowsThisFrame = 0;
            co_await NextFrame();
            continue;
        }
        // The index moves on before the command runs. A jump can then set it to 0 without the
        // first row of its target being stepped over.
        AdvCommand* command = (*commands)[static_cast<size_t>(rowIndex_++)].get();
        if (!command) continue;  // a row that did not parse
        if (command->IsEndScenario()) break;
        if (auto label = command->JumpLabel()) {
            labelIndex_ = scenario_.FindLabelIndex(*label);  // checked at boot
            rowIndex_ = 0;
            continue;
        }
        // Waiting commands are started through OnStart in RunWait; their DoCommand is not called.
        if (auto* waiting = dynamic_cast<AdvCommandWaitBase*>(command)) {
            rowsThisFrame = 0;
            co_await RunWait(*waiting);
            continue;
        }
        // EndScenario reads this flag to tell that it was called from inside a command.
        executing_ = true;
        command->DoCommand(engine_);
        executing_ = false;
        // Both tests are needed: a command without text does not wait on a page, and a text row
        // waits only if its page is actually open.
        if (command->Row().IsPage() && engine_.Page().IsInPage()) {
            rowsThisFrame = 0;
            AdvPage* page = &engine_.Page();
            auto wait = WaitWhile([page] { return page->IsInPage(); });
            co_await wait;
        }
    }
}

// Starts a waiting command and holds the row loop as its wait type asks. running_ lists started
// commands that may be unfinished, for WaitAll; group_ lists those the next Wait has to cover.
Task<void> AdvScenarioThread::RunWait(AdvCommandWaitBase& command)
{
    std::erase_if(running_, [](auto* c) { return c->IsComplete(); });
    // This must come before OnStart. A command may complete inside OnStart, and clearing the flag
    // afterwards would lose that and leave the thread waiting.
    command.BeginRun();
    running_.push_back(&command);
    const auto type = command.WaitType();
    // With rows Add A, Add B and Wait C, the group is A, B, C, and the thread goes on when all
    // three are complete. WaitThread and NoWait commands stay out of it.
    if (type == AdvCommandWaitType::Wait || type == AdvCommandWaitType::Add) group_.push_back(&command);
    executing_ = true;
    command.OnStart(engine_, *this);
    executing_ = false;
    auto allDone = [](const std::vector<AdvCommandWaitBase*>& list) {
        return std::all_of(list.begin(), list.end(), [](auto* c) { return c->IsComplete(); });
    };
    switch (type) {
    case AdvCommandWaitType::Wait: {
        // Each of the three waits also ends on a stop request, so Run can see it and leave its
        // loop even if a command is unfinished.
        auto wait = WaitUntil([this, allDone] { return stopRequested_ || allDone(group_); });
        co_await wait;
        group_.clear();
        break;
    }
    case AdvCommandWaitType::WaitThread: {
        auto wait = WaitUntil([this, &command] { return stopRequested_ || command.IsComplete(); });
        co_await wait;
        break;
    }
    case AdvCommandWaitType::WaitAll: {
        // NoWait commands are in running_ too, so this is the wait that covers them. The group is
        // cleared afterwards because its members have been waited for as well.
        auto wait = WaitUntil([this, allDone] { return stopRequested_ || allDone(running_); });
        co_await wait;
        group_.clear();
        break;
    }
    case AdvCommandWaitType::Add:
    case AdvCommandWaitType::NoWait:
        break;
    }
}

/* ENGINE */

AdvEngine::AdvEngine() = default;
AdvEngine::~AdvEngine() = default;

AdvPage& AdvEngine::Page() const
{
    // A reference cannot stand for a missing page, so this throws. Code that can do without the
    // page tests the field instead, as FinishScenario does.
    if (!page) throw std::logic_error("the scenario engine has no page");
    return *page;
}

AdvAssetFileManager& AdvEngine::FileManager() const
{
    if (!fileManager) throw std::logic_error("the scenario engine has no asset-file manager");
    return *fileManager;
}

AdvGraphicManager& AdvEngine::GraphicManager() const
{
    if (!graphicManager) throw std::logic_error("the scenario engine has no graphic manager");
    return *graphicManager;
}

// For each helper, one already set is kept, then one on the same object is used, and only then is
// a new one added. Afterwards all three are set and the throwing getters can be used.
void AdvEngine::Awake()
{
    RegisterColorFadeShader();
    if (!page) page = Ref<AdvPage>(GetComponent<AdvPage>());
    if (!page) page = Ref<AdvPage>(Owner()->AddComponent<AdvPage>());
    if (!fileManager) fileManager = Ref<AdvAssetFileManager>(GetComponent<AdvAssetFileManager>());
    if (!fileManager) fileManager = Ref<AdvAssetFileManager>(Owner()->AddComponent<AdvAssetFileManager>());
    if (!graphicManager) graphicManager = Ref<AdvGraphicManager>(GetComponent<AdvGraphicManager>());
    if (!graphicManager) graphicManager = Ref<AdvGraphicManager>(Owner()->AddComponent<AdvGraphicManager>());
    auto* sound = Owner()->CreateChild("Sound");
    // Music, effects and voice have a source each, so stopping one or changing its volume leaves
    // the others alone.
    bgm_ = Ref<audio::AudioSource>(sound->CreateChild("Bgm")->AddComponent<audio::AudioSource>());
    se_ = Ref<audio::AudioSource>(sound->CreateChild("Se")->AddComponent<audio::AudioSource>());
    voice_ = Ref<audio::AudioSource>(sound->CreateChild("Voice")->AddComponent<audio::AudioSource>());
}

void AdvEngine::BootFromExportData(std::shared_ptr<AdvImportScenarios> scenarios, std::string resourceDir)
{
    if (isPlaying_) EndScenario();
    // The cancel has to come before isLoading_ is set: a cancelled boot clears that flag through
    // its LoadingEnd guard and would otherwise undo the new boot's value.
    bootTasks_.CancelAll();
    resourceDir_ = std::move(resourceDir);
    isLoading_ = true;
    isBooted_ = false;
    bootError_.clear();
    bootTasks_.Spawn(Boot(std::move(scenarios)));
}

Task<void> AdvEngine::Boot(std::shared_ptr<AdvImportScenarios> scenarios)
{
    // The engine stops loading however the boot ends (a cancelled one too).
    struct LoadingEnd {
        bool& flag;
        ~LoadingEnd() { flag = false; }
    } loadingEnd{isLoading_};
    co_await NextFrame();  // a boot always takes a frame, as every load does

    if (!scenarios) {
        bootError_ = "no scenario data to boot from";
        Log::Error("scenario engine: {}", bootError_);
        co_return;
    }
    FileManager().UnuseAll(this);
    // Commands keep raw pointers to settings, and table_ points at scenario data. Both are emptied
    // before the old scenarios_ is released by the assignment below.
    commands_.clear();
    dataManager_.table_.clear();
    scenarios_ = std::move(scenarios);
    // The managers come before the chapters are parsed, so that creators they add here are asked
    // about the rows.
    for (auto* manager : CustomCommandManagers()) manager->OnBootInit(*this);
    GraphicManager().Remake(scenarios_->layers);
    if (auto* w = MessageWindow()) w->SetPage(&Page());
    for (const auto& chapter : scenarios_->Chapters()) ParseChapter(*chapter);

    const AdvScenarioData* start = dataManager_.FindScenarioData(startScenarioLabel_);
    // isBooted_ stays false on this path, so StartGame refuses to play although the chapters have
    // been parsed.
    if (!start) {
        bootError_ = "no scenario \"" + startScenarioLabel_ + "\" to start";
        Log::Error("scenario engine: {}", bootError_);
        co_return;
    }
    // Only the start scenario's files are waited for. A file that fails or times out does not fail
    // the boot; the commands that need it leave it out later.
    std::vector<AdvFileRequest> requests;
    CollectFiles(*start, requests);
    auto loads = LoadFiles(std::move(requests));
    co_await loads;
    if (dataManager_.IsBackgroundDownload()) {
        // The remaining files are requested without a wait. The start scenario's files turn up in
        // this list again, and the Find test skips those the manager already knows.
        std::vector<AdvFileRequest> all;
        for (const auto& [key, scenario] : dataManager_.table_) CollectFiles(*scenario, all);
        for (const auto& r : all)
            if (!FileManager().Find(r.path)) FileManager().Download(r.path, this, r.type, r.settingData);
    }
    isBooted_ = true;
}

// Makes the commands of a chapter, with one entry per label and per row. The chapter must live on
// in scenarios_, since table_ and commands_ keep the addresses of its scenarios.
void AdvEngine::ParseChapter(const AdvChapterData& chapter)
{
    for (const auto& scenario : chapter.scenarios) {
        // A scenario with a key that is already in the table takes the place of the earlier one.
        dataManager_.table_[scenario.key] = &scenario;
        auto& labels = commands_[&scenario];
        labels.clear();
        labels.resize(scenario.labels.size());
        for (size_t l = 0; l < scenario.labels.size(); ++l) {
            for (const auto& row : scenario.labels[l].rows) {
                std::unique_ptr<AdvCommand> command;
                try {
                    command = parser_.CreateCommand(row, *scenarios_);
                    // Checked here so that Run can use the label's index without a test of its
                    // own.
                    if (auto label = command->JumpLabel(); label && scenario.FindLabelIndex(*label) < 0)
                        throw ScenarioFormatError(row.Where() + ": no label \"" + *label + "\" to jump to");
                } catch (const ScenarioFormatError& e) {
                    Log::Error("scenario row left out: {}", e.what());
                    // The command may already exist when the jump check throws. The null entry
                    // keeps the indices in line with the rows, and Run skips it.
                    command.reset();
                }
                labels[l].push_back(std::move(command));
            }
        }
    }
}

bool AdvEngine::HasChapter(std::string_view name) const { return scenarios_ && scenarios_->HasChapter(name); }

// Loads one more chapter into a booted engine. The result is false if there are no scenarios yet,
// the file does not arrive in time or its text does not parse.
Task<bool> AdvEngine::LoadChapter(std::string address)
{
    if (!scenarios_) {
        Log::Error("scenario engine: chapter {} asked for before boot", address);
        co_return false;
    }
    AdvAssetFile* file = FileManager().Load(address, this, AdvAssetFileType::Text);
    // Unscaled time keeps the limit in real seconds when the game's time is slowed or paused.
    double start = Now(DelayType::Unscaled);
    double bound = config_.fileLoadTimeoutSeconds;
    auto wait = WaitUntil([file, start, bound] {
        return file->IsLoadEnd() || file->IsLoadFailed() || Now(DelayType::Unscaled) - start >= bound;
    });
    co_await wait;
    if (!file->IsLoadEnd() || !file->Text()) {
        Log::Error("scenario engine: chapter {} did not load", address);
        co_return false;
    }
    try {
        AdvChapterData chapter = ReadChapter(file->Text()->text);
        std::string name = chapter.name;
        // If AddChapter takes nothing in, the call still succeeds and nothing is parsed again.
        if (!scenarios_->AddChapter(std::move(chapter))) co_return true;
        // The stored chapter is parsed, not the local one, which has been moved from and ends with
        // this coroutine.
        ParseChapter(*scenarios_->Chapters().back());
    } catch (const ScenarioFormatError& e) {
        Log::Error("scenario engine: chapter {}: {}", address, e.what());
        co_return false;
    }
    co_return true;
}

// Appends the scenario's requests to out without repeating a path, also against what out already
// holds. Boot relies on this when it gathers several scenarios into one list. For a repeated path
// the first request stays, so ten rows showing one picture ask for it once.
void AdvEngine::CollectFiles(const AdvScenarioData& scenario, std::vector<AdvFileRequest>& out) const
{
    std::set<std::string> seen;
    for (const auto& r : out) seen.insert(r.path);
    auto it = commands_.find(&scenario);
    if (it == commands_.end()) return;
    std::vector<AdvFileRequest> found;
    for (const auto& label : it->second)
        for (const auto& command : label)
            if (command) command->CollectFiles(*this, found);
    for (auto& r : found)
        if (seen.insert(r.path).second) out.push_back(std::move(r));
}

// Starts all the loads together and waits under one time limit shared by the whole list, not one
// per file. An empty list is done at the first test.
Task<void> AdvEngine::LoadFiles(std::vector<AdvFileRequest> requests)
{
    std::vector<AdvAssetFile*> files;
    for (const auto& r : requests) files.push_back(FileManager().Load(r.path, this, r.type, r.settingData));
    double start = Now(DelayType::Unscaled);
    double bound = config_.fileLoadTimeoutSeconds;
    auto wait = WaitUntil([&files, start, bound] {
        return Now(DelayType::Unscaled) - start >= bound ||
               std::all_of(files.begin(), files.end(), [](auto* f) { return f->IsLoadEnd() || f->IsLoadFailed(); });
    });
    co_await wait;
    // Names only files still pending at the limit; a load that failed outright is not reported
    // here.
    for (auto* f : files)
        if (!f->IsLoadEnd() && !f->IsLoadFailed())
            Log::Error("scenario engine: {} did not load within {} seconds; it is left out", f->FileName(), bound);
}

void AdvEngine::StartGame()
{
    if (isPlaying_) EndScenario();
    // An engine that is unbooted or still loading gives no scenario, just as an unknown label
    // does, and both take the error path below.
    const AdvScenarioData* scenario = isBooted_ && !isLoading_ ? dataManager_.FindScenarioData(startScenarioLabel_) : nullptr;
    Page().Reset();
    if (!scenario) {
        Log::Error("scenario engine: nothing to play ({})", isBooted_ ? "no scenario \"" + startScenarioLabel_ + "\""
                                                                       : "the engine has not booted");
        // Marks the scenario as ended, so code that watches for the end does not wait for a play
        // that never began.
        isEndScenario_ = true;
        return;
    }
    // The flags are set before Start so that an EndScenario call from the first commands gets past
    // its isPlaying_ test.
    isEndScenario_ = false;
    isPlaying_ = true;
    mainThread_ = std::make_unique<AdvScenarioThread>(*this, *scenario);
    mainThread_->Start();
}

void AdvEngine::EndScenario()
{
    if (!isPlaying_) return;
    // While executing_ is set, the thread's own coroutine is on the call stack, and finishing now
    // would destroy it underneath the running command.
    if (mainThread_ && mainThread_->executing_) {
        // Asked from inside one of the thread's commands: the thread stops
        // after it, and the next update finishes the scenario.
        mainThread_->stopRequested_ = true;
        return;
    }
    FinishScenario();
}

void AdvEngine::FinishScenario()
{
    // The exception is held by the thread's task, so it has to be read before the thread is reset.
    if (mainThread_ && mainThread_->task_.IsFaulted()) {
        try {
            std::rethrow_exception(mainThread_->task_.Exception());
        } catch (const std::exception& e) {
            Log::Error("scenario engine: the scenario stopped: {}", e.what());
        }
    }
    // The thread goes first, so that none of its tasks acts on the page or the sounds while they
    // are being cleared.
    mainThread_.reset();
    isPlaying_ = false;
    isEndScenario_ = true;
    if (page) page->Reset();
    if (auto* w = MessageWindow()) w->OnTextChanged({});
    for (auto* s : {bgm_.Get(), se_.Get(), voice_.Get()})
        if (s) s->Stop();
    for (auto* manager : CustomCommandManagers()) manager->OnClear(*this);
}

double AdvEngine::DeltaTime() const
{
    Engine* e = Engine::Current();
    // Without a current engine no time passes, and timed commands make no progress.
    return e ? e->GetTime().DeltaTime() : 0.0;
}

void AdvEngine::Update()
{
    // The volumes are applied on each update, even when no scenario plays, so a changed setting
    // takes effect on sounds already running.
    if (auto* s = bgm_.Get()) s->SetVolume(config_.bgmVolume);
    if (auto* s = se_.Get()) s->SetVolume(config_.seVolume);
    if (auto* s = voice_.Get()) s->SetVolume(config_.voiceVolume);
    if (!isPlaying_) return;
    Page().Step(DeltaTime(), config_, IsVoicePlaying());
    if (auto* w = MessageWindow()) w->UpdateCurrent();
    // The end is noticed here, outside the thread's own code, where destroying the thread is
    // possible.
    if (mainThread_ && mainThread_->IsEnd()) FinishScenario();
}

void AdvEngine::OnDestroy()
{
    bootTasks_.CancelAll();
    mainThread_.reset();
    // The file manager is a separate component and may already be gone, hence the test.
    if (auto* files = fileManager.Get()) files->UnuseAll(this);
}

// Looked up anew on each call and not stored, so managers that come or go between calls leave no
// stale pointers.
std::vector<AdvCustomCommandManager*> AdvEngine::CustomCommandManagers() const
{
    auto* scene = Owner() ? Owner()->GetScene() : nullptr;
    return scene ? scene->FindComponents<AdvCustomCommandManager>(true) : std::vector<AdvCustomCommandManager*>{};
}

const std::vector<std::unique_ptr<AdvCommand>>* AdvEngine::Commands(const AdvScenarioData& scenario, int label) const
{
    auto it = commands_.find(&scenario);
    // Run treats a null result like a finished label and moves on to the next.
    if (it == commands_.end() || label < 0 || label >= static_cast<int>(it->second.size())) return nullptr;
    return &it->second[static_cast<size_t>(label)];
}

/* FILES OF THE SETTINGS */

std::string AdvEngine::CharacterFilePath(const AdvCharacterSetting& setting) const
{
    std::string root = resourceDir_;
    // Callbacks receive a copy of the resource directory and may replace it for this file type;
    // resourceDir_ itself is unchanged.
    if (!setting.fileType.empty()) rootDirCallbacks_.Invoke(setting.fileType, root);
    return JoinAssetPath(root, setting.file);
}

std::string AdvEngine::TextureFilePath(const AdvTextureSetting& setting) const
{
    return JoinAssetPath(resourceDir_, setting.file);
}

std::string AdvEngine::SoundFilePath(const AdvSoundSetting& setting) const
{
    return JoinAssetPath(resourceDir_, setting.file);
}

AdvAssetFileType AdvEngine::CharacterFileType(const AdvCharacterSetting& setting)
{
    // Any file type other than empty or "Texture" is loaded as an object.
    return setting.fileType.empty() || setting.fileType == "Texture" ? AdvAssetFileType::Texture
                                                                      : AdvAssetFileType::Object;
}

const AdvAssetFile* AdvEngine::LoadedFile(const std::string& path) const
{
    const AdvAssetFile* f = fileManager ? fileManager->Find(path) : nullptr;
    // A file still loading counts as missing, so commands never wait for a file while playing;
    // they leave it out.
    if (!f || !f->IsLoadEnd()) {
        Log::Warning("scenario engine: {} is not loaded; it is left out", path);
        return nullptr;
    }
    return f;
}

/* SOUND */

void AdvEngine::PlaySound(const AdvSoundSetting& sound)
{
    const AdvAssetFile* file = LoadedFile(SoundFilePath(sound));
    auto clip = file ? file->Sound() : nullptr;
    // Returns before any source is touched, so music that is playing goes on when its replacement
    // is missing.
    if (!clip) return;
    switch (sound.type) {
    case AdvSoundType::Bgm:
        if (auto* s = bgm_.Get()) {
            s->Stop();
            s->SetClip(clip);
            s->SetLoop(sound.loop);
            s->SetVolume(config_.bgmVolume);
            s->Play();
        }
        break;
    case AdvSoundType::Se:
        if (auto* s = se_.Get()) {
            s->SetVolume(config_.seVolume);
            // Effects are played as one-shots, so a new one does not cut off the last. Music and
            // voice replace what their source was playing.
            s->PlayOneShot(clip);
        }
        break;
    case AdvSoundType::Voice:
        if (auto* s = voice_.Get()) {
            s->Stop();
            s->SetClip(clip);
            s->SetLoop(false);
            s->SetVolume(config_.voiceVolume);
            s->Play();
        }
        break;
    }
}

void AdvEngine::StopBgm()
{
    if (auto* s = bgm_.Get()) s->Stop();
}

// Update passes this to the page's Step on each frame of play.
bool AdvEngine::IsVoicePlaying() const
{
    auto* s = voice_.Get();
    return s && s->IsPlaying();
}

void AdvEngine::SetColorFade(Color color, float strength)
{
    colorFadeColor_ = color;
    // The strength is kept because the next ColorFade row starts from it.
    colorFadeStrength_ = strength;
    onColorFade_.Invoke(color, strength);
}

}  // namespace engine::vn
