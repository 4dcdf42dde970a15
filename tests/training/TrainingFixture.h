#pragma once
// TrainingTest: the hub booted with the training scenes, the build's remote
// catalogue read from its folder (as the download leaves it), the trainings,
// status level and story condition tables of content/master, and a player
// with hearts and five status values.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "frame/Common.h"
#include "savedata/UserData.h"
#include "training/MiniGameRecords.h"
#include "support/game/BuildCatalogue.h"
#include "support/game/GameFixture.h"

class MiniGameManager;

namespace tn_test {

// TrainingsMaster, CharacterStatusLevelsMaster and MainStoryConditionsMaster from content/master.
void LoadTrainingTables();

// The first component of type T in the loaded scenes (inactive objects too).
template <typename T>
T* FindLoaded(engine::Engine& engine)
{
    for (auto* scene : engine.GetSceneManager().LoadedScenes())
        if (auto* found = scene->FindComponent<T>(true)) return found;
    return nullptr;
}

class TrainingTest : public GameTest {
protected:
    TrainingTest();
    ~TrainingTest() override;

    TN::Data::UserData& Player() { return *Hub().UserData(); }
    template <typename T>
    T* Find()
    {
        return FindLoaded<T>(Eng());
    }
    // Starts a mini-game as the start confirmation does (regular argument) and
    // waits for its scene group.
    bool StartGame(const std::string& assetName, int useDokidoki, int numberOfPlays = 1);
    bool WaitForGroup(const std::string& group, int maxFrames = 1200);
    std::string CurrentGroup() { return Loader().CurrentGroupName(); }
    // Waits until the group has been loaded at least once since `since` (an index into groupsSeen).
    bool Reached(const std::string& group, size_t since = 0, int maxFrames = 1200);
    std::vector<std::string> groupsSeen;  // every completed change, in order

    // The build's assets from a copy of their folder in which the training's
    // level file holds `bytes` (its catalogue entry made to match).
    void UseDamagedLevel(const std::string& assetName, const std::string& bytes);
    // Starts the training with 3 of 10 hearts spent and expects the refusal:
    // a message, the hearts back, the training select.
    void ExpectRefusedWithTheHeartsBack(const std::string& assetName);

private:
    std::unique_ptr<TempDir> damaged_;
};

// A mini-game's scene under test: its session, clocks and counts, the debug
// overlay's auto play, and the way to the result.
class MiniGameSceneTest : public TrainingTest {
protected:
    ::MiniGameManager* Manager() { return Find<::MiniGameManager>(); }
    double Clock();
    float NoteTime(int i);
    int Good();
    int Bad();
    // Waits for the session to be playing.
    bool Playing();
    bool RunToClock(double t);
#if TN_DEBUG_TOOLS
    // The debug overlay's auto toggle.
    void Auto(bool on);
#endif
    // Runs until the result screen is loading and gives its argument.
    std::optional<TrainingResultSceneArgument> RunToResult(int maxFrames = 4000);
};

}  // namespace tn_test
