/*
 * Reads the cells of a row into typed values, shows text pages and chooses the command object for
 * a row. The cell helpers run in command constructors, so a bad cell throws out of
 * AdvCommandParser::CreateCommand and no command is made. When a page is played, AdvCommandText
 * gives it to the message window and to AdvPage, on which the scenario thread then waits. A
 * waiting command is finished by the flag that OnComplete sets, which the thread polls.
 */
#include "engine/vn/AdvCommand.h"

#include <fmt/format.h>

#include "engine/vn/AdvBuiltinCommands.h"
#include "engine/vn/AdvEngine.h"

namespace engine::vn {

// Names are tried first and must match exactly; other text is read as a number. "WaitAll" and "2"
// give the same type.
AdvCommandWaitType ParseWaitTypeCell(std::string_view text)
{
    static constexpr std::pair<std::string_view, AdvCommandWaitType> kNames[] = {
        {"Wait", AdvCommandWaitType::Wait},       {"WaitThread", AdvCommandWaitType::WaitThread},
        {"WaitAll", AdvCommandWaitType::WaitAll}, {"Add", AdvCommandWaitType::Add},
        {"NoWait", AdvCommandWaitType::NoWait},
    };
    for (auto [name, type] : kNames)
        if (text == name) return type;
    int value = ParseIntCell(text);
    // The cast below would accept any integer, so a value such as 5 has to be stopped here.
    if (value < 0 || value > 4) throw ScenarioFormatError(fmt::format("\"{}\" is no wait type (0 to 4)", text));
    return static_cast<AdvCommandWaitType>(value);
}

/* CELLS */

void AdvCommand::ThrowCellError(std::string_view column, std::string_view reason) const
{
    throw ScenarioFormatError(fmt::format("{}: {}: {}", row_.Where(), column, reason));
}

std::string AdvCommand::ParseCell(std::string_view column) const
{
    std::string_view cell = row_.Cell(column);
    if (cell.empty()) ThrowCellError(column, "required, but empty");
    return std::string(cell);
}

std::string AdvCommand::ParseCellOptional(std::string_view column, std::string defaultValue) const
{
    std::string_view cell = row_.Cell(column);
    return cell.empty() ? defaultValue : std::string(cell);
}

bool AdvCommand::ParseCellOptional(std::string_view column, bool defaultValue) const
{
    std::string_view cell = row_.Cell(column);
    return cell.empty() ? defaultValue : InCell(column, [&] { return ParseBoolCell(cell); });
}

// As in the other overloads, the default stands in only for an empty cell. A filled cell that does
// not parse still throws, with the row and column named by InCell.
float AdvCommand::ParseCellOptional(std::string_view column, float defaultValue) const
{
    std::string_view cell = row_.Cell(column);
    return cell.empty() ? defaultValue : InCell(column, [&] { return ParseFloatCell(cell); });
}

Vec3 AdvCommand::ParseCellOptional(std::string_view column, Vec3 defaultValue) const
{
    std::string_view cell = row_.Cell(column);
    return cell.empty() ? defaultValue : InCell(column, [&] { return ParseVec3Cell(cell); });
}

std::vector<float> AdvCommand::ParseCellOptionalList(std::string_view column, std::vector<float> defaultValue) const
{
    std::string_view cell = row_.Cell(column);
    return cell.empty() ? defaultValue : InCell(column, [&] { return ParseFloatListCell(cell); });
}

AdvCommandWaitType AdvCommand::ParseCellOptional(std::string_view column, AdvCommandWaitType defaultValue) const
{
    std::string_view cell = row_.Cell(column);
    return cell.empty() ? defaultValue : InCell(column, [&] { return ParseWaitTypeCell(cell); });
}

/* TEXT */

AdvCommandText::AdvCommandText(const AdvCommandRow& row)
    : AdvCommand(row),
      characterLabel_(ParseCellOptional("Arg1", std::string())),
      text_(ParseCellOptional("Text", std::string())),
      voiceLabel_(ParseCellOptional("Voice", std::string()))
{
}

void AdvCommandText::DoCommand(AdvEngine& engine)
{
    if (text_.empty()) return;  // no page without text
    // The label itself is the fallback name, so a speaker without a character setting, or with no
    // name text in it, is shown as written in the row.
    std::string nameText = characterLabel_;
    if (const auto* settings = engine.Scenarios())
        if (const auto* c = settings->FindCharacter(characterLabel_, {}); c && !c->nameText.empty())
            nameText = c->nameText;
    // A voice label that finds no sound is passed over and the page still appears.
    if (!voiceLabel_.empty())
        if (const auto* settings = engine.Scenarios())
            if (const auto* sound = settings->FindSound(voiceLabel_)) engine.PlaySound(*sound);
    AdvMessageWindow window{characterLabel_, nameText, text_};
    if (auto* w = engine.MessageWindow()) w->OnTextChanged(window);
    // This opens the page that AdvScenarioThread::Run checks for right after DoCommand returns.
    engine.Page().BeginPage(characterLabel_, nameText, text_, engine.Config().messageSpeed <= 0);
}

void AdvCommandText::CollectFiles(const AdvEngine& engine, std::vector<AdvFileRequest>& out) const
{
    if (voiceLabel_.empty() || !engine.Scenarios()) return;
    if (const auto* sound = engine.Scenarios()->FindSound(voiceLabel_))
        out.push_back({engine.SoundFilePath(*sound), AdvAssetFileType::Sound, {}});
}

/* WAITING COMMANDS */

AdvCommandWaitBase::AdvCommandWaitBase(const AdvCommandRow& row, AdvCommandWaitType defaultWaitType)
    : AdvCommand(row), waitType_(ParseCellOptional("WaitType", defaultWaitType))
{
}

// Nothing is resumed from here; RunWait polls the flag. An override has to call this one, or waits
// on the command do not end.
void AdvCommandWaitBase::OnComplete(AdvScenarioThread& /*thread*/) { complete_ = true; }

/* THE PARSER */

std::unique_ptr<AdvCommand> AdvCommandParser::CreateCommand(const AdvCommandRow& row, const AdvImportScenarios& settings)
{
    std::string id(row.Command());
    std::unique_ptr<AdvCommand> command;
    // Custom creators are asked first, so they can take over a built-in id. They are not asked
    // about rows without an id, which stay text pages.
    if (!id.empty()) creators_.Invoke(id, row, settings, command);
    if (!command) command = CreateBuiltinCommand(id, row, settings);
    if (!command) throw ScenarioFormatError(fmt::format("{}: no command \"{}\"", row.Where(), id));
    // Run waits for a page only after a command's DoCommand, so text beside another kind of
    // command would be lost. A custom command derived from AdvCommandText passes.
    if (row.IsPage() && !dynamic_cast<AdvCommandText*>(command.get()))
        throw ScenarioFormatError(fmt::format("{}: command \"{}\" shows no text, but the row has some", row.Where(), id));
    return command;
}

}  // namespace engine::vn
