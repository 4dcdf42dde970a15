/*
 * Checks that object trees built from registered templates are complete before their components
 * wake. A builder is registered under a key in the shared registry, and Instantiate runs it on a
 * new root; the builder and the Wired component write to one log, whose order shows what ran when.
 * A failed build must give null, an error in the log and no leftover child.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ObjectTemplates.h"
#include "support/EngineFixture.h"

using namespace engine;
using engine::assets::ObjectTemplates;

namespace {

// Records in Awake whether its reference was already set. Awake writes through log unchecked, so a
// builder must set log before the hooks run.
struct Wired : Component {
    std::vector<std::string>* log = nullptr;
    Ref<SceneObject> label;
    void Awake() override { log->push_back(label ? "awake, wired to " + label->Name() : "awake, unwired"); }
};

class UiObjectTemplatesTest : public tn_test::EngineTest {
protected:
    // The registry outlives a test, while the builders capture the test's locals by reference, so
    // they must go before the next test.
    ~UiObjectTemplatesTest() override { ObjectTemplates::Shared().Clear(); }
    ObjectTemplates& Templates() { return ObjectTemplates::Shared(); }
};

}  // namespace

TEST_F(UiObjectTemplatesTest, InstancesAreWiredBeforeTheirHooksRun)
{
    std::vector<std::string> log;
    Templates().Register("Dialogs/Notice", [&](SceneObject& root) {
        auto* w = root.AddComponent<Wired>();
        w->log = &log;
        log.push_back("building");
        w->label = Ref<SceneObject>(root.CreateChild("Title"));
    });
    auto* parent = NewObject("Layer");
    auto* a = Templates().Instantiate("Dialogs/Notice", *parent);
    // Instantiated into the scene instead of under a parent, so this root has none.
    auto* b = assets::TemplateReference{"Dialogs/Notice"}.Instantiate(TestScene());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The root is named after the key's last part.
    EXPECT_EQ(a->Name(), "Notice");
    EXPECT_EQ(a->Parent(), parent);
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_NE(a->GetComponent<Wired>(), b->GetComponent<Wired>());
    // The builder runs anew for each instance, and Awake comes after it, although the component
    // was added before label was set.
    EXPECT_EQ(log, (std::vector<std::string>{"building", "awake, wired to Title", "building", "awake, wired to Title"}));

    ObjectTemplates::ReleaseInstance(a);
    Frames(1);
    EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST_F(UiObjectTemplatesTest, UnknownKeysAndFailingBuildersGiveNothing)
{
    std::vector<std::string> log;
    Templates().Register("Broken", [&](SceneObject& root) {
        root.AddComponent<Wired>()->log = &log;
        // Thrown after the component was added, so there is a partial tree to discard. Instantiate
        // must catch it and log its message.
        throw std::runtime_error("missing sprite");
    });
    auto* parent = NewObject("Layer");
    EXPECT_EQ(Templates().Instantiate("Nowhere", *parent), nullptr);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "Nowhere"));
    EXPECT_EQ(Templates().Instantiate("Broken", *parent), nullptr);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "missing sprite"));
    Frames(1);
    EXPECT_TRUE(log.empty());  // no hook ran on the half-built tree
    EXPECT_EQ(parent->ChildCount(), 0u);
}
