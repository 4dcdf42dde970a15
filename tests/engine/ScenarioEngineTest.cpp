// The scenario engine: its files, its reader, and stories played by taps,
// automatically and skipped, over files served from memory through the
// find-asset hook.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/tasks/Scheduler.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/vn/AdvBuiltinCommands.h"
#include "engine/vn/AdvEngine.h"
#include "support/EngineFixture.h"
#include "support/ScenarioFiles.h"

using namespace engine;
using namespace engine::vn;

namespace {

using tn_test::Failing;
using tn_test::MemoryContent;
using tn_test::Picture;
using tn_test::Words;

// Boot paths are built from these files under the root "Story", so "Chara/Tove" is looked up as
// "Story/Chara/Tove" and every file named here needs an entry in the fixture's contents. Tove has
// two rows under one name, told apart by the pattern, and the row without a pattern is found with
// an empty one. The renderLayer of Chara, 6, is checked again on Tove's sprite in the playing
// test.
constexpr const char* kSettings = R"({
  "format": "adv-scenarios", "version": 1,
  "layers": [ {"name": "Bg", "type": "Bg", "order": 0, "renderLayer": 5},
              {"name": "Chara", "type": "Character", "order": 10, "renderLayer": 6} ],
  "characters": [ {"name": "Tove", "file": "Chara/Tove", "nameText": "トーヴェ"},
                  {"name": "Tove", "pattern": "smile", "file": "Chara/ToveSmile"},
                  {"name": "Orla", "file": "Orla", "fileType": "Custom"} ],
  "textures": [ {"label": "room", "file": "Bg/room", "type": "Bg"} ]
})";

// Two labels, three pages; the second label is reached by a jump over a row.
constexpr const char* kChapter = R"({
  "format": "adv-chapter", "version": 1, "name": "Test",
  "scenarios": [ { "key": "Test", "labels": [
    { "name": "Test", "rows": [
      {"Command": "Bg", "Arg1": "room", "Arg6": "0"},
      {"Command": "Character", "Arg1": "Tove", "Arg4": "100,0", "Arg6": "0"},
      {"Arg1": "Tove", "Text": "おはよう"},
      {"Command": "Jump", "Arg1": "Second"},
      {"Text": "飛ばされる行"} ] },
    { "name": "Second", "rows": [
      {"Command": "Character", "Arg1": "Orla", "Arg6": "0.5"},
      {"Arg1": "Orla", "Text": "こんにちは"},
      {"Command": "Wait", "Arg1": "0.25"},
      {"Text": "おわり"} ] } ] } ]
})";

// Builds an engine, a message window and a file manager that loads from the contents map, so a
// story plays without touching the disk. Tests fill or replace contents and set the config first,
// then boot, then drive the loop with Tap, Frames or RunUntil. What the page reports comes back
// through events, and what was asked of the files through loads.
class ScenarioEngineTest : public tn_test::EngineTest {
protected:
    // Everything set here holds before the boot, and a test may still change it until it calls
    // BootAndStart. The file manager is put on the same object as the engine, ahead of it. The two
    // page callbacks write text with a "begin " or "end " prefix into one list, so a single
    // comparison checks the texts, their order and that nothing extra was raised.
    ScenarioEngineTest()
    {
        auto* object = NewObject("Adv");
        files = object->AddComponent<AdvAssetFileManager>();
        files->SetLoadType(AdvAssetFileLoadType::Local);
        tn_test::ServeFromMemory(*files, contents, &loads, true);
        adv = object->AddComponent<AdvEngine>();
        auto* canvas = ui::CreateRootCanvas(TestScene(), "Canvas");
        auto* windowObject = ui::CreateUiObject(*canvas->Owner(), "Window")->Owner();
        window = windowObject->AddComponent<AdvUiMessageWindow>();
        window->nameText = Ref<ui::Text>(ui::CreateText(*windowObject, "Name"));
        window->messageText = Ref<ui::Text>(ui::CreateText(*windowObject, "Message"));
        adv->messageWindow = Ref<AdvUiMessageWindow>(window);
        adv->Config().messageSpeed = 60;  // one character a frame
        // The playing test compares the number of loads exactly, so background downloads are kept
        // out of the fixture.
        adv->DataManager().SetIsBackgroundDownload(false);
        contents["Story/Chara/Tove"] = Picture();
        contents["Story/Chara/ToveSmile"] = Picture();
        contents["Story/Orla"] = Picture();
        contents["Story/Bg/room"] = Picture(3);
        adv->Page().OnBeginText.Add([this](AdvPage& p) { events.push_back("begin " + p.Text()); });
        adv->Page().OnEndPage.Add([this](AdvPage& p) { events.push_back("end " + p.Text()); });
    }

    // Each call reads the JSON anew and returns a separate object, so a chapter added for one boot
    // does not show up in another. The settings come first because the chapter is added to the
    // object made from them.
    std::shared_ptr<AdvImportScenarios> Scenarios(const char* chapter = kChapter)
    {
        auto s = std::make_shared<AdvImportScenarios>(ReadScenarios(kSettings));
        s->AddChapter(ReadChapter(chapter));
        return s;
    }

    // Boots on the chapter and starts it.
    void BootAndStart(const char* chapter = kChapter, const std::string& start = "Test")
    {
        // The label has to be set before the boot, which looks it up and fails with a boot error
        // when no scenario or label has that name.
        adv->SetStartScenarioLabel(start);
        adv->BootFromExportData(Scenarios(chapter), "Story");
        // ASSERT_TRUE needs a function returning void, and when it fails it leaves only this
        // helper: StartGame is then not reached, while the test body goes on with its next line.
        ASSERT_TRUE(adv->IsLoading());
        ASSERT_TRUE(RunUntil([&] { return !adv->IsLoading(); }, 120));
        ASSERT_TRUE(adv->IsBooted()) << adv->BootError();
        // Rows that take no time run inside this call. With the fades of the first two rows of
        // kChapter at 0, the first page is already open when it returns, and tests check that
        // without running a frame.
        adv->StartGame();
    }

    // The page acts on the message in the frame that follows, so the two belong together. A page
    // that is still typing takes two taps: one shows the whole text, the next ends the page.
    void Tap()
    {
        adv->Page().InputSendMessage();
        Frames(1);
    }

    // Keyed by full path, root included. Entries are looked up when a load is served, so changes
    // made after the constructor still count.
    std::map<std::string, MemoryContent> contents;
    // Counts passes through the load hook, not files: under the Server load type one file adds
    // two.
    int loads = 0;
    AdvAssetFileManager* files = nullptr;
    AdvEngine* adv = nullptr;
    AdvUiMessageWindow* window = nullptr;
    std::vector<std::string> events;
};

}  // namespace

// Pages are counted from the rows that carry text, without following jumps: each label has two
// such rows, which gives 2 + 2 = 4 for the scenario.
TEST_F(ScenarioEngineTest, ReaderKeepsLabelsRowsAndPageCounts)
{
    auto s = Scenarios();
    const auto* scenario = s->FindScenario("Test");
    ASSERT_NE(scenario, nullptr);
    ASSERT_EQ(scenario->labels.size(), 2u);
    EXPECT_EQ(scenario->labels[0].PageNum(), 2);  // the skipped row still counts as a page of the label
    EXPECT_EQ(scenario->labels[1].PageNum(), 2);
    EXPECT_EQ(scenario->PageNum(), 4);
    EXPECT_EQ(scenario->labels[0].rows[2].Cell("Text"), "おはよう");
    // Where counts rows from 1, while the index into rows starts at 0, so rows[2] reports itself
    // as #3. Error messages use the same form.
    EXPECT_EQ(scenario->labels[0].rows[2].Where(), "Test/Test#3");
    EXPECT_EQ(s->FindCharacter("Tove", "")->nameText, "トーヴェ");
    EXPECT_EQ(s->FindCharacter("Tove", "smile")->file, "Chara/ToveSmile");
    // An unknown pattern gives null and does not fall back to the row without a pattern.
    EXPECT_EQ(s->FindCharacter("Tove", "angry"), nullptr);
    EXPECT_FALSE(s->AddChapter(ReadChapter(kChapter)));  // a chapter is added once
}

TEST_F(ScenarioEngineTest, ReaderRefusesMalformedFiles)
{
    // Stops right before the value of "scenarios", so each case that uses it supplies that value
    // and the closing brace.
    const std::string head = R"({"format":"adv-chapter","version":1,"name":"C","scenarios":)";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"format":"adv-scenarios","version":1})", "\"format\" is not \"adv-chapter\""},
        {R"({"format":"adv-chapter","version":2,"name":"C","scenarios":[]})", "version 2 is not supported"},
        {head + "{}}", "\"scenarios\" is not an array"},
        {head + R"([{"key":"A","labels":[]}]})", "no labels"},
        {head + R"([{"key":"A","labels":[{"name":"L","rows":[1]}]}]})", "a row is not an object"},
        {head + R"([{"key":"A","labels":[{"name":"L","rows":[{"Arg1":3}]}]}]})", "cell \"Arg1\" is not text"},
        {head + R"([{"key":"A","labels":[{"name":"L","rows":[]},{"name":"L","rows":[]}]}]})", "label \"L\" appears twice"},
        {head + R"([{"key":"A","labels":[{"name":"L\u0001","rows":[]}]}]})", "control character"},
        {head + R"([{"key":"A","labels":[{"name":"L","rows":[{"Text":")" + std::string(20000, 'x') + R"("}]}]}]})",
         "longer than"},
        {std::string(40, '[') + std::string(40, ']'), "nested deeper"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ReadChapter(text);
            // Reached only if ReadChapter did not throw. The text is cut to 80 characters to keep
            // the 20000-character case from flooding the output.
            ADD_FAILURE() << "accepted: " << text.substr(0, 80);
        } catch (const ScenarioFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    // "Ground" is no known layer type, and the next check names a layer "X" that the file does not
    // list. Both are well-formed JSON, so it is the meaning of the values that is refused.
    EXPECT_THROW(ReadScenarios(R"({"format":"adv-scenarios","version":1,"layers":[{"name":"A","type":"Ground"}]})"),
                 ScenarioFormatError);
    EXPECT_THROW(ReadScenarios(R"({"format":"adv-scenarios","version":1,"characters":[{"name":"A","file":"a","layer":"X"}]})"),
                 ScenarioFormatError);
}

// The cell parsers either return a value or throw ScenarioFormatError; none falls back to a
// default for text it cannot read.
TEST_F(ScenarioEngineTest, CellsParseOrNameWhatIsWrong)
{
    EXPECT_TRUE(ParseBoolCell(" TRUE "));
    EXPECT_FALSE(ParseBoolCell("false"));
    EXPECT_THROW(ParseBoolCell("yes"), ScenarioFormatError);
    EXPECT_FLOAT_EQ(ParseFloatCell("-1.5"), -1.5f);
    // These include text that a lenient parser would take: "1,5" and "2x" start with a number,
    // "nan" and "inf" are not finite, and 1e99 is beyond the range of a float.
    for (const char* bad : {"", "1,5", "nan", "inf", "1e99", "2x"}) EXPECT_THROW(ParseFloatCell(bad), ScenarioFormatError) << bad;
    EXPECT_EQ(ParseVec3Cell("0, 400, -1, 9"), (Vec3{0, 400, -1}));  // more than three: the first three
    EXPECT_THROW(ParseVec3Cell("1,2"), ScenarioFormatError);
    // Three components are enough for a colour, and alpha is then 1. A component of 2, as in the
    // next check, is out of range.
    EXPECT_EQ(ParseColorCell("1,0.5,0"), (Color{1, 0.5f, 0, 1}));
    EXPECT_THROW(ParseColorCell("2,0,0"), ScenarioFormatError);
    // A wait type may be written as its number or its name. 4 is still accepted and 5 is refused.
    EXPECT_EQ(ParseWaitTypeCell("4"), AdvCommandWaitType::NoWait);
    EXPECT_EQ(ParseWaitTypeCell("Add"), AdvCommandWaitType::Add);
    EXPECT_THROW(ParseWaitTypeCell("5"), ScenarioFormatError);
}

// An empty side adds no separator, a doubled one is reduced to one, and backslashes become forward
// slashes.
TEST_F(ScenarioEngineTest, PathsJoinWithOneSeparator)
{
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"Story", "Main001.chapter.asset", "Story/Main001.chapter.asset"},
        {"", "a/b", "a/b"},
        {"Story/", "x", "Story/x"},
        {"Story/", "/x", "Story/x"},
        {"A\\B", "c", "A/B/c"},
        {"Story", "", "Story"},
    };
    for (const auto& [root, path, joined] : cases) EXPECT_EQ(JoinAssetPath(root, path), joined) << root << " + " << path;
}

TEST_F(ScenarioEngineTest, AStoryPlaysToItsEndByTaps)
{
    BootAndStart();
    // Boot loaded the start scenario's three pictures once each.
    EXPECT_EQ(loads, 3);
    EXPECT_TRUE(adv->GraphicManager().CharacterManager().FindObject("Tove") != nullptr);
    ASSERT_TRUE(adv->Page().IsInPage());
    EXPECT_EQ(window->Current().nameText, "トーヴェ");
    Frames(2);
    EXPECT_TRUE(adv->Page().IsTyping());
    // The speed counts characters, not bytes: two frames show two kana, which take six bytes in
    // UTF-8.
    EXPECT_EQ(window->messageText->GetText(), "おは");  // typed character by character
    Tap();  // the first tap completes the typing
    EXPECT_TRUE(adv->Page().IsWaitInput());
    EXPECT_EQ(window->messageText->GetText(), "おはよう");
    EXPECT_EQ(events, (std::vector<std::string>{"begin おはよう"}));
    Tap();  // the second ends the page
    ASSERT_TRUE(RunUntil([&] { return adv->Page().IsInPage(); }, 120));  // Orla fades in first
    // The jump passed over the last row of the first label, so its text must not show up here or
    // in events.
    EXPECT_EQ(adv->Page().Text(), "こんにちは");
    auto* tove = adv->GraphicManager().CharacterManager().FindObject("Tove");
    auto* orla = adv->GraphicManager().CharacterManager().FindObject("Orla");
    ASSERT_TRUE(tove && orla);
    EXPECT_EQ(tove->Owner()->Name(), "Tove");
    // The cell "100,0" gives x and y only, and z stays 0.
    EXPECT_EQ(tove->Owner()->GetTransform().localPosition, (Vec3{100, 0, 0}));
    EXPECT_EQ(tove->Sprite()->Owner()->Layer(), 6);
    EXPECT_FLOAT_EQ(orla->Alpha(), 1.0f);
    // Two pages are left, so two rounds are enough: the first ends Orla's page and sits out the
    // 0.25 second Wait, the second ends the last page. The limit of 4 makes a stuck story fail the
    // check below instead of looping forever.
    for (int i = 0; i < 4 && !adv->IsEndScenario(); ++i) {
        Tap();
        Tap();
        RunUntil([&] { return adv->Page().IsInPage() || adv->IsEndScenario(); }, 120);
    }
    EXPECT_TRUE(adv->IsEndScenario());
    EXPECT_EQ(events, (std::vector<std::string>{"begin おはよう", "end おはよう", "begin こんにちは", "end こんにちは",
                                                "begin おわり", "end おわり"}));
    EXPECT_EQ(adv->Page().PageNo(), 0);  // reset with the scenario
}

TEST_F(ScenarioEngineTest, AutoPageEndsEveryPageByItself)
{
    // Auto paging is switched on before the boot so that it applies from the first page, and no
    // tap is sent in this test.
    adv->Config().isAutoPage = true;
    adv->Config().autoPageDelay = 0.5f;
    BootAndStart();
    ASSERT_TRUE(RunUntil([&] { return adv->IsEndScenario(); }, 1200));
    // Three pages with a begin and an end each.
    EXPECT_EQ(events.size(), 6u);
    EXPECT_EQ(events.back(), "end おわり");
}

TEST_F(ScenarioEngineTest, EndScenarioEndsAtOnceAndReleasesNothingTwice)
{
    BootAndStart();
    ASSERT_TRUE(adv->Page().IsInPage());
    // The page is cut off, not finished: no "end" is raised for it, which the check on events
    // after 30 more frames confirms.
    adv->EndScenario();
    EXPECT_TRUE(adv->IsEndScenario());
    EXPECT_FALSE(adv->IsPlaying());
    Frames(30);
    EXPECT_EQ(events, (std::vector<std::string>{"begin おはよう"}));
    adv->EndScenario();  // a second end does nothing
    EXPECT_TRUE(adv->IsEndScenario());
}

// Every faulty row is reported as an error and dropped on its own, so the one good row at the end
// still opens its page.
TEST_F(ScenarioEngineTest, BadRowsAreLeftOutAndTheRestPlays)
{
    const char* chapter = R"({"format":"adv-chapter","version":1,"name":"Bad","scenarios":[{"key":"Bad","labels":[
      {"name":"Bad","rows":[
        {"Command":"RunShell","Arg1":"rm -rf /"},
        {"Command":"Jump","Arg1":"Nowhere"},
        {"Command":"Character","Arg1":"Nobody"},
        {"Command":"Bg","Arg1":"room","Text":"text on a picture"},
        {"Command":"Wait","Arg1":"soon"},
        {"Text":"残った行"} ]}]}]})";
    BootAndStart(chapter, "Bad");
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "no command \"RunShell\""));
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "no label \"Nowhere\""));
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "no character \"Nobody\""));
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "shows no text"));
    // The number in the position counts the dropped rows too: the Wait is the fifth row of the
    // file.
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Bad/Bad#5: Arg1: \"soon\" is not a number"));
    EXPECT_EQ(adv->Page().Text(), "残った行");
}

TEST_F(ScenarioEngineTest, FilesThatFailOrNeverAnswerEndTheBootWithinItsBound)
{
    contents["Story/Bg/room"] = Failing();
    contents["Story/Chara/Tove"] = Failing(true);
    // BootAndStart gives the boot 120 frames, about two seconds at the fixture's 60 frames a
    // second, so this bound has to stay below that.
    adv->Config().fileLoadTimeoutSeconds = 1;
    BootAndStart();
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Story/Bg/room: the load failed"));
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Story/Chara/Tove: no load routine serves"));
    // The story plays without them.
    EXPECT_EQ(adv->Page().Text(), "おはよう");
    // A texture that did not load leaves no object behind for its Bg row.
    EXPECT_EQ(adv->GraphicManager().BgManager().FindObject("room"), nullptr);
}

// A boot that fails still leaves the loading state, so callers wait on IsLoading and then ask
// IsBooted or BootError. Starting afterwards is allowed and counts as a scenario already ended.
TEST_F(ScenarioEngineTest, BootWithoutItsStartScenarioReportsAndPlaysNothing)
{
    adv->SetStartScenarioLabel("Missing");
    adv->BootFromExportData(Scenarios(), "Story");
    ASSERT_TRUE(RunUntil([&] { return !adv->IsLoading(); }, 60));
    EXPECT_FALSE(adv->IsBooted());
    EXPECT_NE(adv->BootError().find("Missing"), std::string::npos);
    adv->StartGame();
    EXPECT_TRUE(adv->IsEndScenario());
    // The same engine is booted again, this time without any scenarios, and loading must still
    // come to an end.
    adv->BootFromExportData(nullptr, "Story");
    ASSERT_TRUE(RunUntil([&] { return !adv->IsLoading(); }, 60));
    EXPECT_FALSE(adv->BootError().empty());
}

// Neither label holds a page or a wait, so following the jumps without giving up the frame would
// never return from StartGame or Frames. The story stays playing until it is ended from outside.
TEST_F(ScenarioEngineTest, ACircleOfJumpsDoesNotFreezeTheLoop)
{
    const char* chapter = R"({"format":"adv-chapter","version":1,"name":"Loop","scenarios":[{"key":"Loop","labels":[
      {"name":"A","rows":[{"Command":"Jump","Arg1":"B"}]},{"name":"B","rows":[{"Command":"Jump","Arg1":"A"}]}]}]})";
    // "Loop" is the key of the scenario and not the name of a label, so a start may be given by
    // the key as well.
    BootAndStart(chapter, "Loop");
    Frames(3);
    EXPECT_TRUE(adv->IsPlaying());
    adv->EndScenario();
    EXPECT_TRUE(adv->IsEndScenario());
}

namespace {

// A waiting command the test completes by hand: "Hold" Arg1 names it.
struct Holds {
    // Completing a command needs both the command and the thread that runs it, so both are kept.
    // The pointers own nothing, and a second command of the same name would replace the first.
    std::map<std::string, std::pair<AdvCommandWaitBase*, AdvScenarioThread*>> started;
    int boots = 0;
    int clears = 0;
};

// OnStart only records the command and does not complete it, so it counts as running until the
// test calls OnComplete with the recorded thread.
class HoldCommand : public AdvCommandWaitBase {
public:
    // The base is constructed first, so ParseCell can already read the row when name_ is set.
    HoldCommand(const AdvCommandRow& row, Holds& holds) : AdvCommandWaitBase(row), name_(ParseCell("Arg1")), holds_(holds) {}
    void OnStart(AdvEngine&, AdvScenarioThread& thread) override { holds_.started[name_] = {this, &thread}; }

private:
    std::string name_;
    Holds& holds_;
};

// Teaches the engine the "Hold" command during the boot and counts the boot and clear calls it
// gets.
class HoldManager : public AdvCustomCommandManager {
public:
    // Has to be set before the boot, since OnBootInit and the creator it registers both go through
    // it.
    Holds* holds = nullptr;
    void OnBootInit(AdvEngine& engine) override
    {
        ++holds->boots;
        engine.CommandParser().CustomCommandCreators().Add(
            [this](const std::string& id, const AdvCommandRow& row, const AdvImportScenarios&, std::unique_ptr<AdvCommand>& command) {
                // For any other id the command is left as it was, so this creator does not claim
                // rows that are not its own.
                if (id == "Hold") command = std::make_unique<HoldCommand>(row, *holds);
            });
    }
    void OnClear(AdvEngine&) override { ++holds->clears; }
};

}  // namespace

// Follows four held commands, one for each wait type, with "waited" relying on the default. "free"
// is left running until the end because it is what separates Wait, which ignores it, from WaitAll,
// which does not.
TEST_F(ScenarioEngineTest, WaitTypesHoldTheThreadAsNamed)
{
    Holds holds;
    NewObject("Commands")->AddComponent<HoldManager>()->holds = &holds;
    const char* chapter = R"({"format":"adv-chapter","version":1,"name":"W","scenarios":[{"key":"W","labels":[{"name":"W","rows":[
      {"Command":"Hold","Arg1":"added","WaitType":"Add"},
      {"Command":"Hold","Arg1":"free","WaitType":"NoWait"},
      {"Command":"Hold","Arg1":"waited"},
      {"Text":"一"},
      {"Command":"Hold","Arg1":"all","WaitType":"WaitAll"},
      {"Text":"二"}]}]}]})";
    BootAndStart(chapter, "W");
    EXPECT_EQ(holds.boots, 1);
    auto complete = [&](const char* name) {
        // at throws when the command has not started, where operator[] would add an entry with
        // null pointers.
        auto [command, thread] = holds.started.at(name);
        command->OnComplete(*thread);
        Frames(1);
    };
    // The thread is held at the third row, so neither the first page nor "all" has been reached.
    ASSERT_EQ(holds.started.size(), 3u);  // Add and NoWait went on at once
    complete("waited");
    EXPECT_FALSE(adv->Page().IsInPage());  // Wait waits for what was added with it
    complete("added");
    ASSERT_TRUE(adv->Page().IsInPage());  // but not for the NoWait one
    // Two taps finish the first page, and the thread then runs on to the WaitAll row.
    Tap();
    Tap();
    ASSERT_TRUE(holds.started.count("all"));
    complete("all");
    EXPECT_FALSE(adv->Page().IsInPage());  // WaitAll waits for every running command
    complete("free");
    EXPECT_EQ(adv->Page().Text(), "二");
    Tap();
    Tap();
    EXPECT_TRUE(RunUntil([&] { return adv->IsEndScenario(); }, 2));
    EXPECT_EQ(holds.clears, 1);
}

TEST_F(ScenarioEngineTest, ColorFadeTweensAndRaisesItsEvent)
{
    const char* chapter = R"({"format":"adv-chapter","version":1,"name":"F","scenarios":[{"key":"F","labels":[{"name":"F","rows":[
      {"Command":"ColorFade","Arg1":"1,1,1","Arg2":"1","Arg6":"0.5"},
      {"Text":"白"}]}]}]})";
    std::vector<float> strengths;
    // Added before the boot so that no value of the tween is missed.
    adv->OnColorFade().Add([&](Color c, float s) {
        EXPECT_EQ(c, Color::White());
        strengths.push_back(s);
    });
    BootAndStart(chapter, "F");
    ASSERT_TRUE(RunUntil([&] { return adv->Page().IsInPage(); }, 120));
    // Half a second is about 30 frames, so several values must arrive; a jump straight to the end
    // would give too few. The order check allows equal neighbours but no step back.
    ASSERT_GE(strengths.size(), 3u);
    EXPECT_TRUE(std::is_sorted(strengths.begin(), strengths.end()));
    EXPECT_FLOAT_EQ(strengths.back(), 1.0f);
    EXPECT_FLOAT_EQ(adv->ColorFadeStrength(), 1.0f);
}

TEST_F(ScenarioEngineTest, FilesAreSharedPerPathAndUnloadedByTheirLastUser)
{
    contents["a"] = Words("A");
    // Only the addresses of these variables matter: they tell one user from another, and their
    // values are not read.
    int userA = 0, userB = 0;
    AdvAssetFile* first = files->Load("a", &userA);
    AdvAssetFile* second = files->Load("a", &userB);
    EXPECT_EQ(first, second);
    ASSERT_TRUE(RunUntil([&] { return first->IsLoadEnd(); }, 10));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(first->Text()->text, "A");
    EXPECT_EQ(files->AllFilesInUse().size(), 1u);
    first->Unuse(&userA);
    // With a plain counter this second call would use up userB's share and unload the file too
    // early.
    first->Unuse(&userA);  // a user counts once
    EXPECT_EQ(files->Find("a"), first);
    first->Unuse(&userB);
    EXPECT_EQ(files->Find("a"), nullptr);

    // A user that leaves while the file loads: the file is given up once loaded.
    AdvAssetFile* late = files->Load("a", &userA);
    late->Unuse(&userA);
    // Without users the file stays listed while its load is under way, and is dropped only once
    // that has finished.
    EXPECT_EQ(files->Find("a"), late);
    Frames(3);
    EXPECT_EQ(files->Find("a"), nullptr);
}

// No story is booted here, so loads starts at 0 and counts this file alone.
TEST_F(ScenarioEngineTest, ServerLoadTypeDownloadsBeforeItLoads)
{
    contents["b"] = Words("B");
    files->SetLoadType(AdvAssetFileLoadType::Server);
    int user = 0;
    AdvAssetFile* file = files->Load("b", &user);
    ASSERT_TRUE(RunUntil([&] { return file->IsLoadEnd(); }, 10));
    EXPECT_EQ(loads, 2);  // a download-only pass, then the load
    contents["c"] = Failing();
    AdvAssetFile* failing = files->Load("c", &user);
    ASSERT_TRUE(RunUntil([&] { return failing->IsLoadFailed(); }, 10));
    // A failed file does not count as loaded, so a wait on IsLoadEnd alone would run to its frame
    // limit.
    EXPECT_FALSE(failing->IsLoadEnd());
}
