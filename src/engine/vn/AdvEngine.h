#pragma once
// AdvEngine: the visual-novel scenario engine of a scene.
//
// It plays scenarios: tables of command rows (AdvScenarioData.h) whose text
// rows are pages, with pictures on layers (AdvGraphic.h), sounds, waits,
// jumps and colour fades. A scene puts the engine and its parts on one
// object (the parts are found there when not wired), boots it from the
// scenario data and plays one scenario:
//
//   engine->BootFromExportData(scenarios, "Story");   // loads what the start scenario needs
//   co_await engine::WaitWhile([engine] { return engine->IsLoading(); });
//   engine->StartGame();                               // from the start label
//   co_await engine::WaitUntil([engine] { return engine->IsEndScenario(); });
//
// Playing: a scenario thread runs the rows of the start scenario's labels in
// order; a text row shows a page and waits for its end (taps or the
// automatic advance, AdvPage.h); a waiting command holds the thread as its
// wait type says (AdvCommand.h); a jump moves to a label of the same
// scenario; the last row, the command EndScenario or EndScenario() ends the
// scenario. The engine's own time is the frame's scaled time.
//
// Files: every file goes through the asset-file manager (AdvAssetFile.h)
// with the engine as its user. Paths are the resource directory joined with
// the settings' file names; a character file of a file type other than the
// default asks the root-directory hooks for its root first.
//
// Sections: PARTS, CONFIGURATION, DATA, BOOT, PLAY, SOUND, HOOKS.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScope.h"
#include "engine/vn/AdvAssetFile.h"
#include "engine/vn/AdvCommand.h"
#include "engine/vn/AdvGraphic.h"
#include "engine/vn/AdvPage.h"
#include "engine/vn/AdvScenarioData.h"

namespace engine::audio {
class AudioSource;
}

namespace engine::vn {

class AdvEngine;

struct AdvConfig {
    bool isAutoPage = false;     // pages end by themselves once read
    float bgmVolume = 1;         // 0..1
    float seVolume = 1;          // 0..1
    float voiceVolume = 1;       // 0..1
    float messageSpeed = 30;     // characters a second; 0 or less: at once
    float autoPageDelay = 1.0f;  // seconds after the text and its voice are done
    double fileLoadTimeoutSeconds = 60;  // bound of each file wait at boot
};

// The scenario data the engine plays from and the files it uses.
class AdvDataManager {
public:
    explicit AdvDataManager(AdvEngine& engine) : engine_(engine) {}

    // Scenario data by key (every chapter added so far).
    const std::map<std::string, const AdvScenarioData*, std::less<>>& ScenarioDataTable() const { return table_; }
    const AdvScenarioData* FindScenarioData(std::string_view key) const;
    // Background download: after boot, every file the scenarios name is
    // brought into the asset cache (download-only). On by default.
    bool IsBackgroundDownload() const { return isBackgroundDownload_; }
    void SetIsBackgroundDownload(bool value) { isBackgroundDownload_ = value; }
    const std::vector<AdvLayerSetting>& LayerSettings() const;
    // The files in use (of any user).
    std::vector<AdvAssetFile*> AllFilesInUse() const;
    // Brings every file in use into the asset cache.
    void DownloadAll();

private:
    friend class AdvEngine;
    AdvEngine& engine_;
    std::map<std::string, const AdvScenarioData*, std::less<>> table_;
    bool isBackgroundDownload_ = true;
};

// A component of the scene that adds commands of its own: the engine calls
// OnBootInit on each one in its scene when it boots and OnClear when a
// scenario ends.
class AdvCustomCommandManager : public Component {
public:
    virtual void OnBootInit(AdvEngine& engine) = 0;
    virtual void OnClear(AdvEngine& /*engine*/) {}
};

// Runs the rows of one scenario.
class AdvScenarioThread {
public:
    AdvScenarioThread(AdvEngine& engine, const AdvScenarioData& scenario);
    ~AdvScenarioThread();
    AdvScenarioThread(const AdvScenarioThread&) = delete;
    AdvScenarioThread& operator=(const AdvScenarioThread&) = delete;

    AdvEngine& Engine() const { return engine_; }
    const AdvScenarioData& Scenario() const { return scenario_; }
    bool IsEnd() const { return !task_.IsValid() || task_.IsDone(); }
    // The label now running and the next row in it.
    int LabelIndex() const { return labelIndex_; }
    int RowIndex() const { return rowIndex_; }
    // Work of the thread's commands; cancelled with the thread.
    void Spawn(Task<void> task) { commandTasks_.Spawn(std::move(task)); }

private:
    friend class AdvEngine;
    void Start();
    Task<void> Run();
    Task<void> RunWait(AdvCommandWaitBase& command);

    AdvEngine& engine_;
    const AdvScenarioData& scenario_;
    int labelIndex_ = 0;
    int rowIndex_ = 0;
    std::vector<AdvCommandWaitBase*> group_;    // Wait and Add since the last Wait
    std::vector<AdvCommandWaitBase*> running_;  // every started command
    bool executing_ = false;      // inside a command's DoCommand or OnStart
    bool stopRequested_ = false;  // EndScenario from inside a command
    TaskScope commandTasks_;
    Task<void> task_;
};

class AdvEngine : public Component {
public:
    AdvEngine();
    ~AdvEngine() override;
    AdvEngine(const AdvEngine&) = delete;  // it owns its commands and threads
    AdvEngine& operator=(const AdvEngine&) = delete;

    /* PARTS (found on the same object when not set) */
    Ref<AdvPage> page;
    Ref<AdvAssetFileManager> fileManager;
    Ref<AdvGraphicManager> graphicManager;
    Ref<AdvUiMessageWindow> messageWindow;  // may stay empty

    AdvPage& Page() const;
    AdvAssetFileManager& FileManager() const;
    AdvGraphicManager& GraphicManager() const;
    AdvUiMessageWindow* MessageWindow() const { return messageWindow.Get(); }

    /* CONFIGURATION */
    AdvConfig& Config() { return config_; }
    const AdvConfig& Config() const { return config_; }
    // The scenario StartGame plays (its key).
    const std::string& StartScenarioLabel() const { return startScenarioLabel_; }
    void SetStartScenarioLabel(std::string label) { startScenarioLabel_ = std::move(label); }

    /* DATA */
    AdvDataManager& DataManager() { return dataManager_; }
    const AdvDataManager& DataManager() const { return dataManager_; }
    AdvCommandParser& CommandParser() { return parser_; }
    // The settings and chapters booted from; nullptr before boot.
    const AdvImportScenarios* Scenarios() const { return scenarios_.get(); }
    const std::string& ResourceDir() const { return resourceDir_; }

    /* BOOT */
    // Boots from the scenario data (loading the start scenario's files); the
    // engine is loading until that is done. A null container, or a start
    // label with no scenario, boots to an error (BootError), logged.
    void BootFromExportData(std::shared_ptr<AdvImportScenarios> scenarios, std::string resourceDir);
    bool IsLoading() const { return isLoading_; }
    bool IsBooted() const { return isBooted_; }
    // Why the last boot failed; empty after a good one.
    const std::string& BootError() const { return bootError_; }
    bool HasChapter(std::string_view name) const;
    // Loads a chapter file by address and adds it; false (logged) when it
    // does not load or is no chapter.
    Task<bool> LoadChapter(std::string address);

    /* PLAY */
    // Plays the start scenario from its first label. Before a good boot, or
    // for a start label with no scenario, the scenario ends at once (logged).
    void StartGame();
    // Ends the scenario now.
    void EndScenario();
    bool IsPlaying() const { return isPlaying_; }
    // The scenario has ended (after StartGame: its last row, EndScenario).
    bool IsEndScenario() const { return isEndScenario_; }
    // The frame's scaled time (what the engine's fades and waits count).
    double DeltaTime() const;
    const AdvScenarioThread* MainThread() const { return mainThread_.get(); }

    /* FILES OF THE SETTINGS */
    std::string CharacterFilePath(const AdvCharacterSetting& setting) const;
    std::string TextureFilePath(const AdvTextureSetting& setting) const;
    std::string SoundFilePath(const AdvSoundSetting& setting) const;
    static AdvAssetFileType CharacterFileType(const AdvCharacterSetting& setting);
    // The loaded file of a path; nullptr (logged) when it is not loaded.
    const AdvAssetFile* LoadedFile(const std::string& path) const;

    /* SOUND */
    void PlaySound(const AdvSoundSetting& sound);
    void StopBgm();
    bool IsVoicePlaying() const;
    audio::AudioSource* BgmSource() const { return bgm_.Get(); }
    audio::AudioSource* SeSource() const { return se_.Get(); }
    audio::AudioSource* VoiceSource() const { return voice_.Get(); }

    /* HOOKS */
    // (fileType, rootDir): the root directory of a character file of that
    // type; a hook changes rootDir or leaves it (the default: the resource
    // directory).
    Event<const std::string&, std::string&>& CustomFileTypeRootDirCallbacks() { return rootDirCallbacks_; }
    // Raised by the colour fade with the colour and strength to show now.
    Event<Color, float>& OnColorFade() { return onColorFade_; }
    float ColorFadeStrength() const { return colorFadeStrength_; }
    Color ColorFadeColor() const { return colorFadeColor_; }
    void SetColorFade(Color color, float strength);

    /* COMMANDS (the parsed rows; a row that did not parse is null) */
    const std::vector<std::unique_ptr<AdvCommand>>* Commands(const AdvScenarioData& scenario, int label) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Task<void> Boot(std::shared_ptr<AdvImportScenarios> scenarios);
    void ParseChapter(const AdvChapterData& chapter);
    void CollectFiles(const AdvScenarioData& scenario, std::vector<AdvFileRequest>& out) const;
    Task<void> LoadFiles(std::vector<AdvFileRequest> requests);
    void FinishScenario();
    std::vector<AdvCustomCommandManager*> CustomCommandManagers() const;

    AdvConfig config_;
    AdvDataManager dataManager_{*this};
    AdvCommandParser parser_;
    std::shared_ptr<AdvImportScenarios> scenarios_;
    std::string resourceDir_;
    std::string startScenarioLabel_;
    std::map<const AdvScenarioData*, std::vector<std::vector<std::unique_ptr<AdvCommand>>>> commands_;
    bool isLoading_ = false;
    bool isBooted_ = false;
    std::string bootError_;
    bool isPlaying_ = false;
    bool isEndScenario_ = false;
    std::unique_ptr<AdvScenarioThread> mainThread_;
    mutable Event<const std::string&, std::string&> rootDirCallbacks_;
    Event<Color, float> onColorFade_;
    float colorFadeStrength_ = 0;
    Color colorFadeColor_ = Color::Black();
    Ref<audio::AudioSource> bgm_;
    Ref<audio::AudioSource> se_;
    Ref<audio::AudioSource> voice_;
    TaskScope bootTasks_;
};

}  // namespace engine::vn
