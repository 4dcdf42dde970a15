#pragma once
// LiveServerTest: a logged-in player on tn-devserver, the tables and the
// remote catalogue as the login leaves them, the rhythm game's scenes
// registered; helpers to walk the song select, the play and the result by
// taps, and to give the song select a song list of the test's own.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "live/LivePlay.h"
#include "server/bodies/SharedRecords.h"
#include "ServerFixture.h"

#include "support/game/Screenshots.h"

class LiveSelect;

namespace live_test {

class LiveServerTest : public tn_test::ServerTest {
protected:
    LiveServerTest();
    ~LiveServerTest() override;

    engine::Scene* PlayScene();
    template <typename T>
    T* Part()
    {
        auto* scene = PlayScene();
        return scene ? scene->FindComponent<T>(true) : nullptr;
    }
    template <typename T>
    T* Find()
    {
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* found = scene->FindComponent<T>(true)) return found;
        return nullptr;
    }

    // A tap where the component's rectangle is drawn; two frames.
    void Tap(engine::Component* target);
    // Closes what a screen shows on the dialog stack (tutorial pages,
    // announcements) until nothing has come for four seconds.
    void DismissDialogs();
    // The next "live/list" call answers this song list.
    void ServeSongList(int nextLiveId, const std::vector<TN::Network::LiveHistory>& pastLives);
    // The song select until it has faded in, its tutorial closed.
    LiveSelect* OpenedSongSelect();
    // Loads the song select and waits for it.
    LiveSelect* OpenSongSelect();
    // From the home screen (its announcements closed) by the footer's live button.
    LiveSelect* SongSelectFromHome();
    // The play button, then the auto player (or no touch at all) to the end of the live.
    void PlayChosenSongToTheResult(LiveSelect& select, bool autoPlay = true);
    // Steps until the result panel offers OK, then taps it where it is drawn.
    void FinishAndPressOk(const std::string& shot);
    // The calls of a path the server received, parsed.
    std::vector<nlohmann::json> Bodies(const std::string& path);
    // A picture of the screen in TN_BINARY_DIR/test-output/live/<name>.png.
    void Shot(const std::string& name) { shots_.Shot(name); }

    tn_test::Screenshots shots_{std::filesystem::path(TN_BINARY_DIR) / "test-output" / "live"};
};

// A past song with its records of both difficulties.
TN::Network::LiveHistory Played(int id, TN::Network::LiveData normal, TN::Network::LiveData hard = {});

}  // namespace live_test
