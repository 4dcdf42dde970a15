#pragma once
// Commands of the scenario engine: what a row of a scenario table does.
//
// The engine makes one command per row when it boots, through its command
// parser: the custom-command creators are asked first (a game adds its own
// commands there), then the built-in commands (AdvBuiltinCommands.h). A row
// no creator knows, or whose cells do not parse, is a ScenarioFormatError:
// the engine logs it and leaves the row out. Nothing in a row runs but the
// command made for it.
//
// Three kinds:
//   AdvCommand          runs at once (DoCommand) and the thread goes on
//   AdvCommandText      shows a page (speaker, text, voice); the thread goes
//                       on when the page ends
//   AdvCommandWaitBase  starts (OnStart) and completes later (OnComplete);
//                       its wait type says what the thread waits for
//
// Sections: WAIT TYPES, COMMANDS, THE PARSER.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/tasks/Task.h"
#include "engine/vn/AdvAssetFile.h"
#include "engine/vn/AdvScenarioData.h"

namespace engine::vn {

class AdvEngine;
class AdvScenarioThread;

/* WAIT TYPES */

enum class AdvCommandWaitType {
    Wait = 0,        // wait for this command and those added with it
    WaitThread = 1,  // wait for this command only
    WaitAll = 2,     // wait for this command and every command still running
    Add = 3,         // go on at once; the next Wait waits for it too
    NoWait = 4,      // go on at once; only WaitAll waits for it
};

// An integer 0..4 or the name ("Wait", "NoWait", …).
AdvCommandWaitType ParseWaitTypeCell(std::string_view text);

/* COMMANDS */

// A file a command needs; the engine loads these before the scenario plays.
struct AdvFileRequest {
    std::string path;
    AdvAssetFileType type = AdvAssetFileType::Texture;
    AdvSettingData settingData;
};

class AdvCommand {
public:
    explicit AdvCommand(const AdvCommandRow& row) : row_(row) {}
    virtual ~AdvCommand() = default;
    AdvCommand(const AdvCommand&) = delete;
    AdvCommand& operator=(const AdvCommand&) = delete;

    const AdvCommandRow& Row() const { return row_; }

    // Runs the command (commands that complete at once).
    virtual void DoCommand(AdvEngine& /*engine*/) {}
    // The files it needs, asked for when the engine boots.
    virtual void CollectFiles(const AdvEngine& /*engine*/, std::vector<AdvFileRequest>& /*out*/) const {}
    // The label a jump goes to; none for other commands.
    virtual std::optional<std::string> JumpLabel() const { return std::nullopt; }
    // True for the command that ends the scenario.
    virtual bool IsEndScenario() const { return false; }

protected:
    /* CELLS (throw ScenarioFormatError naming the row and column) */
    std::string ParseCell(std::string_view column) const;  // required, not empty
    std::string ParseCellOptional(std::string_view column, std::string defaultValue) const;
    bool ParseCellOptional(std::string_view column, bool defaultValue) const;
    float ParseCellOptional(std::string_view column, float defaultValue) const;
    Vec3 ParseCellOptional(std::string_view column, Vec3 defaultValue) const;
    std::vector<float> ParseCellOptionalList(std::string_view column, std::vector<float> defaultValue) const;
    AdvCommandWaitType ParseCellOptional(std::string_view column, AdvCommandWaitType defaultValue) const;

    // Runs a cell parse and names the cell when it throws.
    template <typename F>
    auto InCell(std::string_view column, F parse) const -> decltype(parse())
    {
        try {
            return parse();
        } catch (const ScenarioFormatError& e) {
            ThrowCellError(column, e.what());
        }
    }
    [[noreturn]] void ThrowCellError(std::string_view column, std::string_view reason) const;

private:
    AdvCommandRow row_;
};

// A page: the row's speaker (Arg1), its text (Text) and its voice (Voice).
// A row without text shows no page.
class AdvCommandText : public AdvCommand {
public:
    explicit AdvCommandText(const AdvCommandRow& row);

    // Shows the page; the thread then waits for its end.
    void DoCommand(AdvEngine& engine) override;
    void CollectFiles(const AdvEngine& engine, std::vector<AdvFileRequest>& out) const override;

    const std::string& CharacterLabel() const { return characterLabel_; }
    const std::string& Text() const { return text_; }
    const std::string& VoiceLabel() const { return voiceLabel_; }

private:
    std::string characterLabel_;
    std::string text_;
    std::string voiceLabel_;
};

class AdvCommandWaitBase : public AdvCommand {
public:
    AdvCommandWaitBase(const AdvCommandRow& row, AdvCommandWaitType defaultWaitType = AdvCommandWaitType::Wait);

    AdvCommandWaitType WaitType() const { return waitType_; }
    void SetWaitType(AdvCommandWaitType type) { waitType_ = type; }

    // The engine calls this when the thread reaches the row; the command
    // calls OnComplete once it is done (at once or later).
    virtual void OnStart(AdvEngine& engine, AdvScenarioThread& thread) = 0;
    // Done: the thread may go on as far as this command is concerned.
    virtual void OnComplete(AdvScenarioThread& thread);
    bool IsComplete() const { return complete_; }

private:
    friend class AdvScenarioThread;
    void BeginRun() { complete_ = false; }

    AdvCommandWaitType waitType_;
    bool complete_ = true;
};

/* THE PARSER */

class AdvCommandParser {
public:
    // (id, row, settings, command): a creator sets command when it knows the
    // id and leaves it otherwise. Throwing ScenarioFormatError refuses the row.
    using CreatorEvent =
        Event<const std::string&, const AdvCommandRow&, const AdvImportScenarios&, std::unique_ptr<AdvCommand>&>;

    // The custom-command creators, asked before the built-in commands. They
    // belong to this engine: a manager adds its creator when the engine
    // boots and removes it when it is destroyed.
    CreatorEvent& CustomCommandCreators() { return creators_; }

    // The command of a row. Throws ScenarioFormatError for a row no creator
    // knows or whose cells do not parse.
    std::unique_ptr<AdvCommand> CreateCommand(const AdvCommandRow& row, const AdvImportScenarios& settings);

private:
    CreatorEvent creators_;
};

}  // namespace engine::vn
