#pragma once
// Test support of the room: master rows, the room scene as the app builds
// it, scripted random draws, and the parts of the room a test reaches for.
//
//   class MyTest : public tn_test::RoomTest {};
//   SetInteriorRows({Row(1001, "itr1001a", InteriorType::Floor, 3)});
//   LoadRoom(3);                                // three areas
//   auto* table = Place(1001, 7, {5, 0, 4});    // a committed object

#include <string>
#include <vector>

#include "home/InteriorCreator.h"
#include "home/InteriorUserItemController.h"
#include "master/InteriorItemMaster.h"
#include "savedata/UserData.h"
#include "server/ServerFixture.h"

class InteriorCameraController;
class InteriorCatManager;
class InteriorUIController;

namespace tn_test {

InteriorItem Row(std::uint32_t id, std::string asset, InteriorType type, int cost = 1);
// The master rows of the interior items (and nothing else of that table).
void SetInteriorRows(std::vector<InteriorItem> rows);
// The shipped tables of content/master the room reads: interior items,
// fan ranks, hashtags, gift items and songs.
void LoadContentTables();

// With a tn-devserver of its own (ServerTest), for the screens that talk to it.
class RoomTest : public ServerTest {
protected:
    RoomTest();
    ~RoomTest() override;

    TN::Data::UserData& Data() { return *Hub().UserData(); }
    UserStockInteriorItemInfo& Stock() { return InteriorCreator::responseUserInteriorItems(); }

    // Loads the room scene with `grade` areas (no cats unless asked for);
    // its builder sets itself up at the next frames.
    void LoadRoom(int grade, std::vector<std::string> cats = {});
    // Unloads the room scene when it is loaded.
    void UnloadRoom();
    // Steps until the room has been built and its objects stand.
    bool SettleRoom(int maxFrames = 120);
    InteriorCreator& Creator();
    InteriorCameraController& Camera();
    InteriorUIController& UI();
    InteriorCatManager& Roster();
    template <typename T>
    T* Find() const
    {
        for (auto* scene : engine_->GetSceneManager().LoadedScenes())
            if (auto* found = scene->FindComponent<T>(true)) return found;
        return nullptr;
    }

    // Owns an instance of the kind and commits an object of it at `at`.
    InteriorUserItemController* Place(std::uint32_t mstId, int usrItemId, engine::Vec3 at);
    // An owned, stocked instance.
    void Own(std::uint32_t mstId, int usrItemId, int roomNo = -1, bool isAlready = false, std::vector<int> tags = {});
};

}  // namespace tn_test
