#pragma once
// The engine's own commands, by the name in a row's "Command" cell:
//
//   (empty), Text   a page: Arg1 speaker, Text, Voice (a sound label)
//   Character       Arg1 label, Arg2 pattern, Arg3 layer, Arg4 "x,y[,z]", Arg6 fade seconds (0.2)
//   CharacterOff    Arg1 label (empty: every character), Arg6 fade seconds (0.2)
//   Bg              Arg1 texture label, Arg6 fade seconds (0.5); replaces the background
//   BgOff           Arg6 fade seconds (0.5)
//   Sprite          Arg1 texture label, Arg3 layer, Arg4 "x,y[,z]", Arg6 fade seconds (0.2)
//   SpriteOff       Arg1 texture label, Arg6 fade seconds (0.2)
//   Bgm, Se, Voice  Arg1 sound label
//   StopBgm
//   Wait            Arg1 seconds
//   Jump            Arg1 label of the same scenario
//   EndScenario
//   ColorFade       Arg1 colour "r,g,b", Arg2 strength 0..1 (1), Arg6 seconds (0.5)
//
// The fading commands and Wait are waiting commands (WaitType, default Wait).
// A label, layer or sound that the settings lack refuses the row.

#include <memory>
#include <string>

#include "engine/vn/AdvCommand.h"

namespace engine::vn {

// The built-in command of the id; nullptr for an id that names none.
std::unique_ptr<AdvCommand> CreateBuiltinCommand(const std::string& id, const AdvCommandRow& row,
                                                 const AdvImportScenarios& settings);

}  // namespace engine::vn
