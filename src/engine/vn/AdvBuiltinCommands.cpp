/*
 * Turns a scenario row into the built-in command its id names and carries out what that command
 * does. Constructors read the cells and look up settings, so a bad row throws while its chapter is
 * parsed. CollectFiles then names the files to load, and OnStart or DoCommand finds them again by
 * the same path. Commands that take time spawn a CompleteWhen task on the scenario thread, which
 * calls OnComplete once its test holds and so ends the wait in AdvScenarioThread::RunWait.
 * Settings are held as raw pointers, so the AdvImportScenarios passed in must outlive the
 * commands.
 */
#include "engine/vn/AdvBuiltinCommands.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/vn/AdvEngine.h"

namespace engine::vn {
namespace {

constexpr float kCharacterFade = 0.2f;
constexpr float kBgFade = 0.5f;
constexpr float kColorFadeTime = 0.5f;

// Completes the command once `done` holds (tested each frame).
Task<void> CompleteWhen(AdvCommandWaitBase* command, AdvScenarioThread* thread, std::function<bool()> done)
{
    auto wait = WaitUntil(std::move(done));
    co_await wait;
    // Command and thread are raw pointers, so both must still exist when the test holds.
    command->OnComplete(*thread);
}

// Completes at once without a fade, else when the object's fade is over.
void CompleteAfterFade(AdvCommandWaitBase& command, AdvScenarioThread& thread, AdvGraphicObject* object)
{
    // Without a fade, OnComplete runs inside OnStart, and the wait that RunWait sets up afterwards
    // finds the command already complete. A null object counts as not fading.
    if (!object || !object->IsFading()) {
        command.OnComplete(thread);
        return;
    }
    // The object may be destroyed while it fades. The captured Ref is empty then, and the test
    // takes that as done, so the thread is not left waiting.
    Ref<AdvGraphicObject> ref(object);
    thread.Spawn(CompleteWhen(&command, &thread, [ref] { return !ref || !ref->IsFading(); }));
}

// Reads Arg4 as a local position. An empty cell gives nullopt, which the callers take as "leave
// the position alone" rather than as the origin. "10,20" gives {10, 20, 0}; one number or four
// throw.
std::optional<Vec3> Position(const AdvCommandRow& row)
{
    std::string_view cell = row.Cell("Arg4");
    if (cell.empty()) return std::nullopt;
    std::vector<float> v;
    try {
        // This is a free function without AdvCommand::InCell, so it puts the row and column in
        // front of the parse error itself.
        v = ParseFloatListCell(cell);
    } catch (const ScenarioFormatError& e) {
        throw ScenarioFormatError(fmt::format("{}: Arg4: {}", row.Where(), e.what()));
    }
    if (v.size() < 2 || v.size() > 3) throw ScenarioFormatError(fmt::format("{}: Arg4: \"{}\" is not x,y or x,y,z", row.Where(), cell));
    return Vec3{v[0], v[1], v.size() == 3 ? v[2] : 0.0f};
}

// Refuses a row whose layer is missing or of another kind. An empty name passes, because OnStart
// then takes the group's default layer. Both callers here use only the throw and ignore the
// pointer.
const AdvLayerSetting* RequireLayer(const AdvImportScenarios& settings, const AdvCommandRow& row, std::string_view name,
                                    AdvLayerType type)
{
    if (name.empty()) return nullptr;
    const auto* layer = settings.FindLayer(name);
    if (!layer || layer->type != type)
        throw ScenarioFormatError(fmt::format("{}: Arg3: no layer \"{}\" of this kind", row.Where(), name));
    return layer;
}

// Shows a character, or changes the pattern, place or scale of one already on screen. The label
// identifies the object, so a second row with the same label and another pattern reuses it instead
// of adding a second figure.
class CharacterCommand : public AdvCommandWaitBase {
public:
    CharacterCommand(const AdvCommandRow& row, const AdvImportScenarios& settings)
        : AdvCommandWaitBase(row),
          label_(ParseCell("Arg1")),
          pattern_(ParseCellOptional("Arg2", std::string())),
          layer_(ParseCellOptional("Arg3", std::string())),
          position_(Position(row)),
          fade_(ParseCellOptional("Arg6", kCharacterFade))
    {
        setting_ = settings.FindCharacter(label_, pattern_);
        if (!setting_)
            throw ScenarioFormatError(fmt::format("{}: no character \"{}\" with pattern \"{}\"", row.Where(), label_, pattern_));
        // A layer in the row wins over the one in the character's setting. If both are empty,
        // layer_ stays empty and OnStart uses the default layer. The check below runs on the
        // result, so it covers a layer that came from the setting too.
        if (layer_.empty()) layer_ = setting_->layer;
        RequireLayer(settings, row, layer_, AdvLayerType::Character);
    }

    void CollectFiles(const AdvEngine& engine, std::vector<AdvFileRequest>& out) const override
    {
        // The path has to be the one OnStart builds, since OnStart looks the loaded file up by it.
        out.push_back({engine.CharacterFilePath(*setting_), AdvEngine::CharacterFileType(*setting_), {setting_}});
    }

    void OnStart(AdvEngine& engine, AdvScenarioThread& thread) override
    {
        auto& group = engine.GraphicManager().CharacterManager();
        AdvGraphicLayer* layer = layer_.empty() ? group.DefaultLayer() : group.FindLayer(layer_);
        // The whole group is searched, not just the target layer, so a character standing on
        // another layer is found.
        AdvGraphicObject* object = group.FindObject(label_);
        // A change of layer is done by destroying the old object and making a new one below. The
        // new one counts as new and therefore fades in.
        if (object && layer && object->Layer() != layer) {
            Destroy(object->Owner());
            object = nullptr;
        }
        const std::string path = engine.CharacterFilePath(*setting_);
        const AdvAssetFile* file = engine.LoadedFile(path);
        // The command must complete here as well, or a thread waiting for it would never go on.
        // LoadedFile has already logged a missing file, so only the missing layer is logged.
        if (!layer || !file) {
            if (!layer) Log::Error("{}: no character layer to show \"{}\" on", Row().Where(), label_);
            OnComplete(thread);
            return;
        }
        bool isNew = !object;
        if (!object) object = layer->GetOrCreateObject(label_);
        object->SetResource({label_, pattern_, path, AdvEngine::CharacterFileType(*setting_)}, *file);
        auto& t = object->Owner()->GetTransform();
        // Without Arg4 an object that is already shown keeps its place. The scale is set from the
        // setting on each run.
        if (position_) t.localPosition = *position_;
        t.localScale = {setting_->scale, setting_->scale, setting_->scale};
        object->NotifyCommand(*this);
        // An object already at full alpha gets no new fade, so changing the pattern of a visible
        // character normally completes at once. One caught partway through a fade-out, at alpha
        // 0.4 for example, is faded in again.
        if (isNew || object->Alpha() < 1) {
            object->FadeIn(fade_);
        }
        CompleteAfterFade(*this, thread, object);
    }

private:
    std::string label_;
    std::string pattern_;
    std::string layer_;
    std::optional<Vec3> position_;
    float fade_;
    // Borrowed from the settings. The constructor throws when the lookup fails, so the other
    // methods use it without a null test.
    const AdvCharacterSetting* setting_ = nullptr;
};

// Fades out the characters with the label on every layer of the character group, or all of them
// when the label is empty, and completes when the last of them is done.
class CharacterOffCommand : public AdvCommandWaitBase {
public:
    explicit CharacterOffCommand(const AdvCommandRow& row)
        : AdvCommandWaitBase(row), label_(ParseCellOptional("Arg1", std::string())), fade_(ParseCellOptional("Arg6", kCharacterFade))
    {
    }

    void OnStart(AdvEngine& engine, AdvScenarioThread& thread) override
    {
        // The objects are gathered before the first FadeOut, so the loops over the layers do not
        // depend on what FadeOut changes.
        std::vector<AdvGraphicObject*> off;
        for (auto* layer : engine.GraphicManager().CharacterManager().Layers())
            for (auto* o : layer->Objects())
                if (label_.empty() || o->Label() == label_) off.push_back(o);
        for (auto* o : off) o->FadeOut(fade_, true);
        // With no match or no fade time there is nothing to wait for. Returning here also means
        // the raw pointers in the list are not used again after an instant fade-out.
        if (off.empty() || fade_ <= 0) {
            OnComplete(thread);
            return;
        }
        // Refs let the test survive objects that are destroyed during the wait: an empty one
        // counts as finished.
        std::vector<Ref<AdvGraphicObject>> refs(off.begin(), off.end());
        thread.Spawn(CompleteWhen(this, &thread, [refs] {
            return std::all_of(refs.begin(), refs.end(), [](const auto& r) { return !r || !r->IsFading(); });
        }));
    }

private:
    std::string label_;
    float fade_;
};

// Bg and Sprite: a texture on a layer of its kind.
class TextureCommand : public AdvCommandWaitBase {
public:
    // For a background, Arg3 and Arg4 are not read at all: layer_ stays empty, which selects the
    // default layer, and position_ stays unset. The kind also picks the default fade, 0.5 seconds
    // for a background and 0.2 for a sprite.
    TextureCommand(const AdvCommandRow& row, const AdvImportScenarios& settings, AdvLayerType type)
        : AdvCommandWaitBase(row),
          type_(type),
          label_(ParseCell("Arg1")),
          layer_(type == AdvLayerType::Sprite ? ParseCellOptional("Arg3", std::string()) : std::string()),
          position_(type == AdvLayerType::Sprite ? Position(row) : std::nullopt),
          fade_(ParseCellOptional("Arg6", type == AdvLayerType::Bg ? kBgFade : kCharacterFade))
    {
        setting_ = settings.FindTexture(label_);
        // The kind must match too, so a Sprite row that names a background texture is refused.
        if (!setting_ || setting_->type != type)
            throw ScenarioFormatError(fmt::format("{}: no texture \"{}\" of this kind", row.Where(), label_));
        RequireLayer(settings, row, layer_, type);
    }

    void CollectFiles(const AdvEngine& engine, std::vector<AdvFileRequest>& out) const override
    {
        out.push_back({engine.TextureFilePath(*setting_), AdvAssetFileType::Texture, {}});
    }

    void OnStart(AdvEngine& engine, AdvScenarioThread& thread) override
    {
        auto& group = engine.GraphicManager().Group(type_);
        AdvGraphicLayer* layer = layer_.empty() ? group.DefaultLayer() : group.FindLayer(layer_);
        const std::string path = engine.TextureFilePath(*setting_);
        const AdvAssetFile* file = engine.LoadedFile(path);
        if (!layer || !file) {
            if (!layer) Log::Error("{}: no layer to show \"{}\" on", Row().Where(), label_);
            OnComplete(thread);
            return;
        }
        // Other backgrounds on the layer fade out over the same time as the new one fades in. The
        // label test spares the named picture, so repeating the current background does not make
        // it vanish. The command waits for the new picture's fade, not for the old ones.
        if (type_ == AdvLayerType::Bg)
            for (auto* other : layer->Objects())
                if (other->Label() != label_) other->FadeOut(fade_, true);
        // This has to be asked before GetOrCreateObject, after which the label is found in either
        // case.
        bool isNew = !layer->FindObject(label_);
        AdvGraphicObject* object = layer->GetOrCreateObject(label_);
        object->SetResource({label_, {}, path, AdvAssetFileType::Texture}, *file);
        auto& t = object->Owner()->GetTransform();
        if (position_) t.localPosition = *position_;
        t.localScale = {setting_->scale, setting_->scale, setting_->scale};
        object->NotifyCommand(*this);
        if (isNew || object->Alpha() < 1) object->FadeIn(fade_);
        CompleteAfterFade(*this, thread, object);
    }

private:
    AdvLayerType type_;
    std::string label_;
    std::string layer_;
    std::optional<Vec3> position_;
    float fade_;
    const AdvTextureSetting* setting_ = nullptr;
};

// Fades out textures of one kind. A background row reads no label, so label_ stays empty and
// matches everything in the group. A sprite row must name its label: an empty Arg1 throws, unlike
// in CharacterOffCommand.
class TextureOffCommand : public AdvCommandWaitBase {
public:
    TextureOffCommand(const AdvCommandRow& row, AdvLayerType type)
        : AdvCommandWaitBase(row),
          type_(type),
          label_(type == AdvLayerType::Sprite ? ParseCell("Arg1") : std::string()),
          fade_(ParseCellOptional("Arg6", type == AdvLayerType::Bg ? kBgFade : kCharacterFade))
    {
    }

    void OnStart(AdvEngine& engine, AdvScenarioThread& thread) override
    {
        std::vector<Ref<AdvGraphicObject>> off;
        for (auto* layer : engine.GraphicManager().Group(type_).Layers())
            for (auto* o : layer->Objects())
                if (label_.empty() || o->Label() == label_) {
                    o->FadeOut(fade_, true);
                    off.emplace_back(o);
                }
        // Objects were found but the time is zero or less: the fade-outs have been asked for, and
        // the command completes without a task.
        if (off.empty() || fade_ <= 0) {
            OnComplete(thread);
            return;
        }
        thread.Spawn(CompleteWhen(this, &thread, [off] {
            return std::all_of(off.begin(), off.end(), [](const auto& r) { return !r || !r->IsFading(); });
        }));
    }

private:
    AdvLayerType type_;
    std::string label_;
    float fade_;
};

// Starts a sound and lets the thread go on without waiting for its end. The id fixes the kind and
// the setting must agree, because AdvEngine::PlaySound chooses the audio source by the setting's
// type. A Bgm row that names an effect is refused.
class SoundCommand : public AdvCommand {
public:
    SoundCommand(const AdvCommandRow& row, const AdvImportScenarios& settings, AdvSoundType type)
        : AdvCommand(row), label_(ParseCell("Arg1"))
    {
        setting_ = settings.FindSound(label_);
        if (!setting_ || setting_->type != type)
            throw ScenarioFormatError(fmt::format("{}: no sound \"{}\" of this kind", row.Where(), label_));
    }

    void CollectFiles(const AdvEngine& engine, std::vector<AdvFileRequest>& out) const override
    {
        out.push_back({engine.SoundFilePath(*setting_), AdvAssetFileType::Sound, {}});
    }
    void DoCommand(AdvEngine& engine) override { engine.PlaySound(*setting_); }

private:
    std::string label_;
    const AdvSoundSetting* setting_ = nullptr;
};

class StopBgmCommand : public AdvCommand {
public:
    using AdvCommand::AdvCommand;
    void DoCommand(AdvEngine& engine) override { engine.StopBgm(); }
};

// Holds the thread for a time summed from the engine's frame deltas, not read from a clock.
class WaitCommand : public AdvCommandWaitBase {
public:
    explicit WaitCommand(const AdvCommandRow& row)
        : AdvCommandWaitBase(row), seconds_(InCell("Arg1", [&] { return ParseFloatCell(ParseCell("Arg1")); }))
    {
        // Zero is allowed and makes OnStart complete at once.
        if (seconds_ < 0) ThrowCellError("Arg1", "a wait is not negative");
    }

    void OnStart(AdvEngine& engine, AdvScenarioThread& thread) override
    {
        if (seconds_ <= 0) {
            OnComplete(thread);
            return;
        }
        // The sum sits behind a shared pointer because the test is a const lambda that may be
        // copied. Each run makes its own sum, so a row reached again through a jump starts from 0.
        auto elapsed = std::make_shared<double>(0);
        AdvEngine* e = &engine;
        double seconds = seconds_;
        // Each test adds one frame's delta before comparing. A wait of 0.1 seconds with frames of
        // 0.04 sums to 0.04, 0.08 and 0.12, and completes on the third test.
        thread.Spawn(CompleteWhen(this, &thread, [elapsed, e, seconds] {
            *elapsed += e->DeltaTime();
            return *elapsed >= seconds;
        }));
    }

private:
    float seconds_;
};

// Does nothing by itself. AdvScenarioThread::Run reads JumpLabel and moves to the label, which
// AdvEngine::ParseChapter has already found in the same scenario.
class JumpCommand : public AdvCommand {
public:
    explicit JumpCommand(const AdvCommandRow& row) : AdvCommand(row), label_(ParseCell("Arg1")) {}
    std::optional<std::string> JumpLabel() const override { return label_; }

private:
    std::string label_;
};

// Only a marker: Run leaves its loop on it and DoCommand is not called.
class EndScenarioCommand : public AdvCommand {
public:
    using AdvCommand::AdvCommand;
    bool IsEndScenario() const override { return true; }
};

// Moves the engine's colour-fade strength from its present value to the row's. Only the strength
// is interpolated; the colour switches to the new one with the first step.
class ColorFadeCommand : public AdvCommandWaitBase {
public:
    explicit ColorFadeCommand(const AdvCommandRow& row)
        : AdvCommandWaitBase(row),
          color_(InCell("Arg1", [&] { return ParseColorCell(ParseCell("Arg1")); })),
          strength_(ParseCellOptional("Arg2", 1.0f)),
          seconds_(ParseCellOptional("Arg6", kColorFadeTime))
    {
        if (strength_ < 0 || strength_ > 1) ThrowCellError("Arg2", "a strength lies in 0..1");
        if (seconds_ < 0) ThrowCellError("Arg6", "a fade time is not negative");
    }

    void OnStart(AdvEngine& engine, AdvScenarioThread& thread) override
    {
        // Setting the end value directly also keeps the division by seconds below away from zero.
        if (seconds_ <= 0) {
            engine.SetColorFade(color_, strength_);
            OnComplete(thread);
            return;
        }
        struct State {
            double elapsed = 0;
            float from = 0;
        };
        auto state = std::make_shared<State>();
        // The start value is read when the row runs, so the fade continues from the strength in
        // force at that moment. A later row with strength 0 therefore fades back out.
        state->from = engine.ColorFadeStrength();
        AdvEngine* e = &engine;
        Color color = color_;
        float to = strength_;
        double seconds = seconds_;
        thread.Spawn(CompleteWhen(this, &thread, [state, e, color, to, seconds] {
            state->elapsed += e->DeltaTime();
            // Capped at 1, so a long last frame does not carry the strength past its target.
            float t = static_cast<float>(std::min(1.0, state->elapsed / seconds));
            // From 0.25 to 1 over 0.5 seconds, 0.2 seconds in: t is 0.4 and the strength is 0.25 +
            // 0.75 * 0.4 = 0.55.
            e->SetColorFade(color, state->from + (to - state->from) * t);
            return t >= 1;
        }));
    }

private:
    Color color_;
    float strength_;
    float seconds_;
};

}  // namespace

// Ids are compared exactly, case included. The constructors may throw ScenarioFormatError, which
// passes through to the caller.
std::unique_ptr<AdvCommand> CreateBuiltinCommand(const std::string& id, const AdvCommandRow& row,
                                                 const AdvImportScenarios& settings)
{
    // A row without a command name is a page, so plain dialogue needs no id.
    if (id.empty() || id == "Text") return std::make_unique<AdvCommandText>(row);
    if (id == "Character") return std::make_unique<CharacterCommand>(row, settings);
    if (id == "CharacterOff") return std::make_unique<CharacterOffCommand>(row);
    if (id == "Bg") return std::make_unique<TextureCommand>(row, settings, AdvLayerType::Bg);
    if (id == "BgOff") return std::make_unique<TextureOffCommand>(row, AdvLayerType::Bg);
    if (id == "Sprite") return std::make_unique<TextureCommand>(row, settings, AdvLayerType::Sprite);
    if (id == "SpriteOff") return std::make_unique<TextureOffCommand>(row, AdvLayerType::Sprite);
    if (id == "Bgm") return std::make_unique<SoundCommand>(row, settings, AdvSoundType::Bgm);
    if (id == "Se") return std::make_unique<SoundCommand>(row, settings, AdvSoundType::Se);
    if (id == "Voice") return std::make_unique<SoundCommand>(row, settings, AdvSoundType::Voice);
    if (id == "StopBgm") return std::make_unique<StopBgmCommand>(row);
    if (id == "Wait") return std::make_unique<WaitCommand>(row);
    if (id == "Jump") return std::make_unique<JumpCommand>(row);
    if (id == "EndScenario") return std::make_unique<EndScenarioCommand>(row);
    if (id == "ColorFade") return std::make_unique<ColorFadeCommand>(row);
    // AdvCommandParser::CreateCommand turns this into an error that names the row and the id.
    return nullptr;
}

}  // namespace engine::vn
