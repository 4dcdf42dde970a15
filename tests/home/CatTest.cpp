// The room's cats on the room's navigation mesh: the random choices, a cat's
// first move, probing furniture on the way, acting alone or together with
// other cats, a gift during a slide, and the roster's answers about the cats.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Screen.h"
#include "home/InteriorCatController.h"
#include "home/InteriorCatManager.h"
#include "home/InteriorAssets.h"
#include "home/InteriorCameraController.h"
#include "home/InteriorRandom.h"
#include "home/RoomFixture.h"
#include "master/GiftItemMaster.h"
#include "shop/GiftItemController.h"
#include "support/game/Screenshots.h"
#include "ui/TraceTargetTransform.h"

namespace {

using engine::Vec3;
using State = InteriorCatController::CatState;
using tn_test::Row;

constexpr int kRandomMode = 80;  // a mode draw that picks Random

class CatTest : public tn_test::RoomTest {
protected:
    // A room of one area with `cats` cats, every one standing still at a known place.
    void Room(std::vector<Vec3> at, std::vector<std::uint32_t> furniture = {}, std::vector<Vec3> where = {},
              bool letThemAct = true)
    {
        tn_test::LoadContentTables();
        std::vector<std::string> keys(Interior::CatAssetKeys().begin(), Interior::CatAssetKeys().begin() + at.size());
        LoadRoom(1, keys);
        ASSERT_TRUE(SettleRoom());
        for (size_t i = 0; i < furniture.size(); ++i) items.push_back(Place(furniture[i], 100 + static_cast<int>(i), where[i]));
        // The mesh around the furniture.
        for (auto* s : engine::nav::NavMeshSurface::ActiveSurfaces()) s->BuildNavMesh();
        ASSERT_TRUE(RunUntil([&] { return Roster().IsReady(); }, 120));
        if (letThemAct) Frames(2);  // each makes its first move
        cats = Roster().Cats();
        ASSERT_EQ(cats.size(), at.size());
        for (size_t i = 0; i < at.size(); ++i) Still(cats[i], at[i]);
    }
    // Back to Wait on the mesh at p, with no countdown running.
    void Still(InteriorCatController* cat, Vec3 p)
    {
        cat->ResetAction(false);
        cat->ChangeState(State::Wait);
        cat->SetWaitInterval(1e6f);
        cat->agent->Warp(p);
        cat->agent->ResetPath();
    }
    // Runs one of the cat's next moves with a scripted Random target.
    void MoveTo(InteriorCatController* cat, Vec3 target)
    {
        InteriorRandom::Script({kRandomMode}, {target.x, target.z});
        cat->NextAction();
        cat->SetWaitInterval(1e6f);
    }
    static bool Inside(Vec3 p, Vec3 center, Vec3 half)
    {
        return std::abs(p.x - center.x) < half.x && std::abs(p.z - center.z) < half.z;
    }

    std::vector<InteriorCatController*> cats;
    std::vector<InteriorUserItemController*> items;
};

}  // namespace

TEST(CatRates, DrawsWalkTheRateTablesInOrder)
{
    using MT = InteriorCatController::MoveType;
    const std::pair<int, MT> modes[] = {{0, MT::Approach}, {9, MT::Approach}, {10, MT::Leave},
                                        {69, MT::Leave},   {70, MT::Random},  {99, MT::Random}};
    for (auto [r, mode] : modes) EXPECT_EQ(InteriorCatController::MoveTypeOfDraw(r), mode) << r;
    const std::pair<int, int> motions[] = {{0, 0}, {59, 0}, {60, 1}, {89, 1}, {90, 2}, {99, 2}, {100, -1}};
    for (auto [r, motion] : motions) EXPECT_EQ(InteriorCatController::MotionOfDraw(r), motion) << r;
}

TEST_F(CatTest, MotionSetsTheBodyAndTheSpeed)
{
    Room({{0, 0, 2}});
    auto* cat = cats[0];
    auto* body = cat->animator.Get();
    struct Case {
        int type, face, moveType;
        float speed;
    };
    const Case cases[] = {{-1, 0, 0, cat->walkSpeed}, {0, 0, 1, cat->walkSpeed}, {1, 0, 2, cat->runSpeed}, {2, 3, 3, cat->walkSpeed}};
    for (const Case& c : cases) {
        InteriorRandom::Script({c.face});
        cat->SetMoveMotionType(c.type);
        EXPECT_EQ(body->GetInteger("MoveType"), c.moveType) << c.type;
        EXPECT_EQ(body->GetInteger("FaceType"), c.face) << c.type;
        EXPECT_EQ(cat->agent->speed, c.speed) << c.type;
    }
}

TEST_F(CatTest, TheFirstMoveNeverProbesTheNextOneClaimsAnItemOnTheWay)
{
    Room({{-10, 0, 4}}, {1001}, {{0, 0, 4}}, false);
    auto* cat = cats[0];
    auto* table = items[0];
    // A new cat's first move: straight across the table, yet nothing is claimed.
    ASSERT_FALSE(cat->PrepareAction());
    MoveTo(cat, {10, 0, 4});
    EXPECT_EQ(cat->CurrentState(), State::Move);
    EXPECT_EQ(cat->ActionItem(), nullptr);
    EXPECT_TRUE(cat->PrepareAction());  // set for the move after this one
    bool crossed = false;
    ASSERT_TRUE(RunUntil([&] {
        crossed = crossed || Inside(cat->Owner()->WorldPosition(), {0, 0, 4}, {2, 0, 1.2f});
        return cat->CurrentState() == State::Wait;
    }, 1200));
    EXPECT_FALSE(crossed);  // it walked round the table
    EXPECT_NEAR(cat->Owner()->WorldPosition().x, 10, 0.6f);

    // The next move from Wait probes the line and heads for a free slot.
    cat->SetWaitInterval(1e6f);
    MoveTo(cat, {-10, 0, 4});
    EXPECT_EQ(cat->ActionItem(), table);
    EXPECT_NE(cat->ActionContextIndex(), -1);
    EXPECT_TRUE(cat->IsBusy());
    ASSERT_TRUE(RunUntil([&] { return cat->CurrentState() == State::DoAction; }, 1200));
    auto* slot = cat->ActionContext();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(cat->Owner()->WorldPosition(), slot->PivotTransform->WorldPosition());
    EXPECT_EQ(cat->animRoot->Parent(), slot->PivotTransform.Get());
    EXPECT_GE(cat->WaitInterval(), 20);
    EXPECT_LE(cat->WaitInterval(), 60);
    EXPECT_FALSE(cat->animator->IsEnabled());

    // The action ends when its countdown does, and the slot frees when the item's animator is back at rest.
    cat->SetWaitInterval(0.01f);
    ASSERT_TRUE(RunUntil([&] { return cat->CurrentState() == State::Wait; }, 600));
    EXPECT_EQ(cat->ActionItem(), nullptr);
    EXPECT_EQ(cat->animRoot->Parent(), cat->Owner());
    EXPECT_TRUE(cat->animator->IsEnabled());
    int free = -1;
    EXPECT_TRUE(table->Context()->TryGetRandomUnusedActionContextIndex(free));
}

TEST_F(CatTest, ThreeCatsOnOneAnimatorStartTogetherAndEndTogether)
{
    Room({{-8, 0, 6}, {5, 0, 2}, {9, 0, 2}}, {1003}, {{0, 0, 6}});
    auto* tower = items[0];
    for (auto* c : cats) c->SetWaitInterval(1e6f);
    // The first cat's first move, then a probing move across the tower.
    MoveTo(cats[0], {-12, 0, 6});
    Still(cats[0], {-8, 0, 6});
    ASSERT_TRUE(cats[0]->PrepareAction());
    MoveTo(cats[0], {8, 0, 6});
    for (auto* c : cats) EXPECT_EQ(c->ActionItem(), tower);
    EXPECT_EQ(cats[1]->WaitInterval(), -1);  // recruited: walks to its slot without a countdown
    EXPECT_EQ(cats[2]->WaitInterval(), -1);
    EXPECT_TRUE(Roster().GetFreeCats().empty());

    // None acts before the last has reached its pivot; then all act at once.
    bool apart = false;
    ASSERT_TRUE(RunUntil([&] {
        int acting = 0;
        for (auto* c : cats) acting += c->CurrentState() == State::DoAction;
        apart = apart || (acting != 0 && acting != 3);
        return acting == 3;
    }, 2400));
    EXPECT_FALSE(apart);
    auto* shared = tower->Context()->Animators()[0].Get();
    for (auto* c : cats) EXPECT_EQ(c->ActionContextAnimator(), shared);
    Frames(40);
    EXPECT_TRUE(shared->GetCurrentAnimatorStateInfo(0).IsName("Loop"));

    // The first countdown ends the group's action for all three.
    cats[1]->SetWaitInterval(0.01f);
    ASSERT_TRUE(RunUntil([&] {
        return std::all_of(cats.begin(), cats.end(), [](auto* c) { return c->CurrentState() == State::Wait; });
    }, 600));
    for (auto* c : cats) {
        EXPECT_EQ(c->ActionItem(), nullptr);
        EXPECT_EQ(c->animRoot->Parent(), c->Owner());
    }
    EXPECT_FALSE(shared->IsEnabled());
}

TEST_F(CatTest, TwoAnimatorsLetTwoCatsActAlone)
{
    Room({{-8, 0, 4}, {8, 0, 4}}, {1001}, {{0, 0, 4}});
    auto* table = items[0];
    MoveTo(cats[0], {-12, 0, 4});
    Still(cats[0], {-8, 0, 4});
    MoveTo(cats[0], {8, 0, 4});
    ASSERT_EQ(cats[0]->ActionItem(), table);
    EXPECT_EQ(cats[1]->ActionItem(), nullptr);  // not synchronised: nobody is recruited
    ASSERT_TRUE(RunUntil([&] { return cats[0]->CurrentState() == State::DoAction; }, 1200));
    EXPECT_EQ(cats[0]->ActionContextAnimator(), table->Context()->Animators()[static_cast<size_t>(cats[0]->ActionContextIndex())].Get());
    EXPECT_EQ(cats[1]->CurrentState(), State::Wait);
}

// A cat acting on furniture moves, as drawn: the item's animation bounces
// it on its slot while the heart its events point at the cat follows it, and
// lets the heart go when the action ends.
TEST_F(CatTest, ACatActingOnAnItemMovesAndAHeartFollowsIt)
{
    Room({{-8, 0, 4}, {8, 0, 4}}, {1001}, {{0, 0, 4}});
    auto* cat = cats[0];
    MoveTo(cat, {-12, 0, 4});
    Still(cat, {-8, 0, 4});
    MoveTo(cat, {8, 0, 4});
    ASSERT_TRUE(RunUntil([&] { return cat->CurrentState() == State::DoAction; }, 1200));
    auto* context = items[0]->Context();
    auto* heart = context->traceTargetTransforms.at(static_cast<size_t>(cat->ActionContextIndex())).Get();
    ASSERT_TRUE(RunUntil([&] { return cat->ActionContextAnimator()->GetCurrentAnimatorStateInfo().IsName("Loop"); }, 120));
    EXPECT_EQ(heart->TargetTransform(), cat->animRoot.Get());
    EXPECT_TRUE(heart->Owner()->IsActiveInHierarchy());

    tn_test::Screenshots shots{std::filesystem::path(TN_BINARY_DIR) / "test-output" / "home"};
    auto* lens = Camera().GetComponent<engine::Camera>();
    auto around = [&] {
        Vec3 feet = lens->WorldToScreenPoint(cat->animRoot->WorldPosition());
        return engine::Rect{feet.x - 120, feet.y - 40, 240, 320};
    };
    Frames(6);
    auto low = shots.Take("CatOnTable-1");
    engine::Rect area = around();
    Frames(15);
    auto high = shots.Take("CatOnTable-2");
    EXPECT_GT(tn_test::Screenshots::Differing(low, high, area), 300);
    Vec3 over = cat->animRoot->WorldPosition() + Vec3{0, 1.7f, 0};
    EXPECT_LT(Vec3::Distance(heart->Owner()->WorldPosition(), over), 0.35f);

    // The end of the action: the heart is let go and hidden.
    cat->SetWaitInterval(0.01f);
    ASSERT_TRUE(RunUntil([&] { return cat->CurrentState() == State::Wait; }, 600));
    EXPECT_EQ(heart->TargetTransform(), nullptr);
    EXPECT_FALSE(heart->Owner()->IsActiveSelf());
}

// A gift and the cat receiving it move together, as drawn: two pictures a
// few frames apart differ about the cat.
TEST_F(CatTest, AGiftAndTheCatReceivingItMoveTogether)
{
    Room({{-4, 0, 4}, {8, 0, 4}});
    auto spawn = Camera().SpawnGiftItem(GiftItemMaster::Instance().Items->front(), 0);
    ASSERT_TRUE(RunUntil([&] { return spawn.IsDone(); }, 60));
    GiftItemController* gift = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        gift = Find<GiftItemController>();
        return gift && gift->animator->GetCurrentAnimatorStateInfo().IsName("Play0");
    }, 120));
    tn_test::Screenshots shots{std::filesystem::path(TN_BINARY_DIR) / "test-output" / "home"};
    auto* lens = Camera().GetComponent<engine::Camera>();
    Frames(40);
    Vec3 at = lens->WorldToScreenPoint(gift->actionPivot->WorldPosition());
    const engine::Rect around{at.x - 200, at.y - 60, 400, 400};
    auto first = shots.Take("Gift-1");
    Frames(10);
    auto second = shots.Take("Gift-2");
    EXPECT_GT(tn_test::Screenshots::Differing(first, second, around), 300);
}

TEST_F(CatTest, TargetsOfLeaveAndApproachAndTheirGuards)
{
    Room({{0, 0, 4}, {3, 0, 4}});
    auto* cat = cats[0];
    // Leave: away from the nearest cat, between half-way and all the way to the volume's edge behind.
    InteriorRandom::Script({20}, {0, -10});
    EXPECT_EQ(cat->GetRandomMoveTargetPos(), (Vec3{-10, 0.2f, 4}));
    // Approach: around another cat at the drawn distance and angle.
    InteriorRandom::Script({5, 0}, {4, 90});
    Vec3 around = cat->GetRandomMoveTargetPos();
    EXPECT_NEAR(around.x, 3, 1e-4f);
    EXPECT_NEAR(around.z, 0, 1e-4f);  // turned a quarter from the right-hand axis
    EXPECT_EQ(around.y, 0.2f);
    // Two cats on one spot: no direction to leave in; the cat targets itself.
    cats[1]->agent->Warp({0, 0, 4});
    cats[1]->Owner()->SetWorldPosition(cat->Owner()->WorldPosition());
    InteriorRandom::Script({20}, {0, 0});
    Vec3 self = cat->GetRandomMoveTargetPos();
    EXPECT_EQ(self.x, cat->Owner()->WorldPosition().x);
    EXPECT_EQ(self.z, cat->Owner()->WorldPosition().z);
    // Facing: a slow sideways walk keeps it.
    cat->walkSpeed = 0.05f;
    bool right = cat->IsRight();
    InteriorRandom::Script({kRandomMode, 0}, {right ? -8.0f : 8.0f, 4});
    cat->ChangeState(State::Move);
    Frames(10);
    EXPECT_EQ(cat->IsRight(), right);
}

TEST_F(CatTest, ACatAloneHasNoOtherToApproachOrLeaveAndChoosesAnyPlace)
{
    Room({{0, 0, 4}});
    for (int mode : {0, 40}) {
        InteriorRandom::Script({mode}, {6, 2});
        EXPECT_EQ(cats[0]->GetRandomMoveTargetPos(), (Vec3{6, 0.2f, 2})) << mode;
    }
    EXPECT_EQ(Roster().GetOtherNearCat(cats[0]), nullptr);
    EXPECT_EQ(Roster().GetRandomOtherCat(cats[0]), nullptr);
}

TEST_F(CatTest, TheRosterAnswersAboutTheCats)
{
    Room({{0, 0, 4}, {3, 0, 4}, {-3, 0, 4}}, {1001}, {{8, 0, 8}});
    EXPECT_EQ(Roster().GetCat(1), cats[1]);
    EXPECT_EQ(Roster().GetCat(7), nullptr);
    EXPECT_EQ(Roster().GetOtherNearCat(cats[0]), cats[1]);  // a tie: the earlier one
    EXPECT_FALSE(Roster().IsBusy());
    // With no cat acting, any cat may be followed; with one acting, that one.
    InteriorRandom::Script({2});
    EXPECT_EQ(Roster().GetFocusTarget(), cats[2]);
    cats[2]->FillSlot(items[0], 0);
    cats[2]->ChangeState(State::Move);
    for (int draw : {0, 5}) {
        InteriorRandom::Script({draw});
        EXPECT_EQ(Roster().GetFocusTarget(), cats[2]);
    }
    // Free: waiting or moving without a slot.
    cats[1]->ChangeState(State::WaitAction);
    EXPECT_EQ(Roster().GetFreeCats(), std::vector<InteriorCatController*>{cats[0]});
    cats[0]->ChangeState(State::GiftItemAction);
    EXPECT_TRUE(Roster().IsBusy());
}

TEST_F(CatTest, AGiftDuringASlideCancelsItThenPlays)
{
    Room({{-8, 0, 4}, {8, 0, 4}}, {1001}, {{0, 0, 4}});
    auto* cat = cats[0];
    MoveTo(cat, {-12, 0, 4});
    Still(cat, {-8, 0, 4});
    MoveTo(cat, {8, 0, 4});
    ASSERT_TRUE(RunUntil([&] { return cat->CurrentState() == State::GotoAction; }, 1200));
    ASSERT_TRUE(cat->IsRunningCancellable());
    auto row = GiftItemMaster::Instance().Items->front();
    auto spawn = Camera().SpawnGiftItem(row, 0);
    ASSERT_TRUE(RunUntil([&] { return spawn.IsDone(); }, 60));
    EXPECT_TRUE(spawn.Result());
    EXPECT_EQ(cat->ActionItem(), nullptr);  // the slide was cancelled, the slot freed
    ASSERT_TRUE(RunUntil([&] { return cat->CurrentState() == State::GiftItemAction; }, 120));
    auto* gift = Find<GiftItemController>();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(cat->animRoot->Parent(), gift->actionPivot.Get());
    EXPECT_TRUE(Roster().IsBusy());
    EXPECT_GT(Hub().TouchBlockCount(), 0);
    ASSERT_TRUE(RunUntil([&] { return cat->CurrentState() == State::Wait; }, 600));
    EXPECT_EQ(cat->animRoot->Parent(), cat->Owner());
    Frames(1);
    EXPECT_EQ(Find<GiftItemController>(), nullptr);  // the gift object went
    EXPECT_EQ(Hub().TouchBlockCount(), 0);
    // A gift whose asset is missing completes with false.
    row.Asset = "missing";
    auto failed = Camera().SpawnGiftItem(row, 1);
    ASSERT_TRUE(RunUntil([&] { return failed.IsDone(); }, 60));
    EXPECT_FALSE(failed.Result());
}

TEST_F(CatTest, ACatTurnedAboutIsDrawnWithItsPictureReadingAsItDidBefore)
{
    Room({{5, 0, 4}}, {}, {}, false);
    auto* cat = cats[0];
    // Where the room's camera looks: the floor in the lower part of the screen.
    auto* lens = Camera().Owner()->GetComponent<engine::Camera>();
    ASSERT_NE(lens, nullptr);
    const auto ray = lens->ScreenPointToRay({engine::ui::Screen::Width() / 2.0f, engine::ui::Screen::Height() * 0.25f});
    ASSERT_LT(ray.direction.y, 0);
    Still(cat, ray.origin + ray.direction * (-ray.origin.y / ray.direction.y));
    Frames(1);
    auto* body = cat->Owner()->Find("AnimRoot/Body")->GetComponent<engine::render::SpriteRenderer>();
    tn_test::Screenshots shots(tn_test::Screenshots::FolderFrom("TN_HOME_SCREENSHOTS"));
    // Where the cat is drawn: what differs without its body.
    body->SetEnabled(false);
    const auto without = shots.Take("CatAway");
    body->SetEnabled(true);
    const auto facing = shots.Take("CatFacing");
    int x0 = facing.width, x1 = -1, y0 = facing.height, y1 = -1;
    for (int y = 0; y < facing.height; ++y)
        for (int x = 0; x < facing.width; ++x)
            if (facing.At(x, y) != without.At(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    ASSERT_GT(x1 - x0, 20) << "the cat is drawn";

    // Turned about, the body shows the turned set, drawn from behind: the
    // same picture as before (its written name included), not mirror writing.
    cat->Owner()->GetTransform().localRotation = engine::Quat::Euler({0, 180, 0});
    Frames(1);
    const auto turned = shots.Take("CatTurned");
    int differing = 0, area = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            ++area;
            differing += turned.At(x, y) != facing.At(x, y);
        }
    EXPECT_LT(differing, area / 20) << differing << " of " << area << " pixels differ";
}
