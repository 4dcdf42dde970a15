// The object pool's free list against what its users do behind its back:
// they hide objects (freeing them), show listed ones and destroy them.

#include <gtest/gtest.h>

#include "engine/core/ObjectPool.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Pooled : public Component {};

class ObjectPoolTest : public tn_test::EngineTest {};

TEST_F(ObjectPoolTest, TakeHandsOutWhatIsFreeLowestFirstAndGrowsOnlyWhenNothingIs)
{
    auto* parent = NewObject("Pool");
    ObjectPool<Pooled> pool("test", [](SceneObject& p) {
        auto* o = p.CreateChild("Item");
        o->AddComponent<Pooled>();
        return o;
    });
    pool.Reserve(*parent, 3);
    ASSERT_EQ(pool.Capacity(), 3);
    EXPECT_EQ(pool.InUse(), 0);
    auto item = [&](int i) { return pool.Items()[static_cast<size_t>(i)].Get(); };

    EXPECT_EQ(pool.Take(), item(0));
    EXPECT_EQ(pool.Take(), item(1));
    EXPECT_EQ(pool.Take(), item(2));
    EXPECT_EQ(pool.InUse(), 3);

    // Hidden by its user: found again, nothing made.
    item(1)->Owner()->SetActive(false);
    EXPECT_EQ(pool.Take(), item(1));
    EXPECT_EQ(pool.Grown(), 0);

    // Everything in use: one more, logged.
    Pooled* extra = pool.Take();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra, item(3));
    EXPECT_TRUE(extra->Owner()->IsActiveSelf());
    EXPECT_EQ(pool.Grown(), 1);
    EXPECT_TRUE(log_.Contains("pool test: all 3 objects in use"));

    // Listed free by HideAll, then destroyed or shown by the users: passed over.
    pool.HideAll();
    EXPECT_EQ(pool.InUse(), 0);
    Destroy(item(0)->Owner());
    Frames(1);
    item(1)->Owner()->SetActive(true);
    EXPECT_EQ(pool.Take(), item(2));
    EXPECT_EQ(pool.Take(), item(3));
    EXPECT_EQ(pool.InUse(), 3);  // 1, 2 and 3; 0 is gone
    EXPECT_EQ(pool.Grown(), 1);
}

}  // namespace
