/*
 * Checks how materials, bounds, sprite lookup and animation state show up on scene objects. The
 * tests build small scenes through the engine fixture, change an asset or a component, and read
 * the effect back from the renderer, child object or animator. Material and bounds results are
 * read at once, while sprite swaps and state changes are given frames to take effect. The sprite
 * and animator tests place the driving component on a parent, because its effect has to reach a
 * child object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class MaterialsAndSpritesTest : public tn_test::EngineTest {};

std::shared_ptr<const ui::Sprite> NewSprite(const char* name) { return std::make_shared<ui::Sprite>(name, Vec2{8, 8}); }
}  // namespace

TEST_F(MaterialsAndSpritesTest, OwnMaterialCopiesLeaveTheSharedOneAlone)
{
    auto shared = render::Material::Make("Paper");
    auto* left = NewObject("left")->AddComponent<render::MeshRenderer>();
    auto* right = NewObject("right")->AddComponent<render::MeshRenderer>();
    // Both slots start with the same asset, so a copy made for slot 1 can be told apart from the
    // untouched slot 0.
    left->SetSharedMaterials({shared, shared});
    right->SetSharedMaterial(shared);

    // Asking for the slot's material gives it a copy of its own, so the texture lands there and
    // the asset keeps its null texture.
    left->GetMaterial(1)->mainTexture = NewSprite("wall");
    EXPECT_EQ(shared->mainTexture, nullptr);
    EXPECT_EQ(left->SharedMaterial(1)->mainTexture->Name(), "wall");
    EXPECT_EQ(left->SharedMaterial(0), shared.get());
    EXPECT_TRUE(left->HasOwnMaterial(1));
    EXPECT_EQ(left->GetMaterial(1), left->GetMaterial(1));  // made once
    // Index 5 lies past the two slots and gives null.
    EXPECT_EQ(left->GetMaterial(5), nullptr);

    // Changing the asset changes every renderer that shows it.
    shared->color = Color::Black();
    EXPECT_EQ(right->SharedMaterial()->color, Color::Black());
    // Assigning an asset again drops the own copy.
    left->SetSharedMaterial(shared, 1);
    EXPECT_FALSE(left->HasOwnMaterial(1));
}

TEST_F(MaterialsAndSpritesTest, WorldBoundsFollowRotationAndScale)
{
    auto* object = NewObject("box");
    object->GetTransform().localPosition = {10, 0, 0};
    object->GetTransform().localRotation = Quat::AngleAxis(90, {0, 1, 0});
    object->GetTransform().localScale = {2, 1, 1};
    auto* r = object->AddComponent<render::MeshRenderer>();
    // The box has its centre at (1, 0, 0) and size (2, 1, 4). Scaling x by 2 makes the offset (2,
    // 0, 0) and the size (4, 1, 4); the quarter turn about y then swaps the x and z extents, both
    // half of 4, and moves the centre to (10, 0, -2).
    r->mesh = render::Mesh::MakeBox({1, 0, 0}, {2, 1, 4});
    Bounds b = r->WorldBounds();
    EXPECT_NEAR(b.center.x, 10, 1e-4f);
    EXPECT_NEAR(b.center.z, -2, 1e-4f);  // the offset (2, 0, 0) turned a quarter
    EXPECT_NEAR(b.extents.x, 2, 1e-4f);
    EXPECT_NEAR(b.extents.z, 2, 1e-4f);
}

TEST_F(MaterialsAndSpritesTest, ASpriteLibrarySwapReachesEveryResolverBelow)
{
    auto normal = std::make_shared<media::SpriteLibraryAsset>();
    normal->AddEntry("Body", "Idle", NewSprite("idle"));
    auto mirrored = std::make_shared<media::SpriteLibraryAsset>();
    mirrored->AddEntry("Body", "Idle", NewSprite("idle-mirrored"));

    auto* cat = NewObject("cat");
    auto* library = cat->AddComponent<media::SpriteLibrary>();
    library->SetSpriteLibraryAsset(normal);
    auto* body = cat->CreateChild("body");
    auto* renderer = body->AddComponent<render::SpriteRenderer>();
    auto* resolver = body->AddComponent<media::SpriteResolver>();
    resolver->SetCategoryAndLabel("Body", "Idle");
    Frames(1);
    EXPECT_EQ(renderer->sprite->Name(), "idle");

    library->SetSpriteLibraryAsset(mirrored);
    Frames(1);
    EXPECT_EQ(renderer->sprite->Name(), "idle-mirrored");

    resolver->SetCategoryAndLabel("Body", "Missing");
    // A label without an entry makes the lookup report false, and the renderer is not cleared.
    EXPECT_FALSE(resolver->ResolveSpriteToSpriteRenderer());
    EXPECT_EQ(renderer->sprite->Name(), "idle-mirrored");  // kept
}

TEST_F(MaterialsAndSpritesTest, RebindReturnsAnAnimatorToItsStart)
{
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("Enter");
    controller->AddInt("MoveType");
    auto& base = controller->AddLayer("Base Layer");
    // The two states key the child's active flag to opposite values, 0 here and 1 in the next, so
    // the flag shows which state's pose was applied last.
    base.AddState("Reset", 1, true).Curve(AnimatedProperty::Active, {{0, 0}}, "Mark");
    base.AddState("Loop", 1, true).Curve(AnimatedProperty::Active, {{0, 1}}, "Mark");
    base.AddTransition("Reset", "Loop").When("Enter");
    auto* item = NewObject("item");
    auto* mark = item->CreateChild("Mark");
    auto* animator = item->AddComponent<Animator>();
    animator->SetController(controller);

    animator->SetInteger("MoveType", 3);
    animator->SetTrigger("Enter");
    Frames(2);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Loop"));
    ASSERT_TRUE(mark->IsActiveSelf());
    animator->SetTrigger("Enter");  // left pending
    animator->SetEnabled(false);
    // No frame runs after this call, so the state, the parameters and the pose must all be reset
    // within it.
    animator->Rebind();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Reset"));
    EXPECT_EQ(animator->GetInteger("MoveType"), 0);
    EXPECT_FALSE(animator->IsTriggerSet("Enter"));
    EXPECT_FALSE(mark->IsActiveSelf());  // the rest state's pose, also on a disabled animator
}
