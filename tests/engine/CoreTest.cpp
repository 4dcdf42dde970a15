/*
 * Drives the engine by hand, frame by frame, and checks what its object tree, scenes, tasks,
 * events and touch input did. Recorder components write their hooks into one shared trace, and a
 * test clears it before a step so that the expected vector holds just that step's hooks in order.
 * Several tests look both before and after Frames, because destruction, scene loading, unloading
 * and touches take effect in a later frame. Moving a Frames call or a clear therefore changes what
 * the next expectation means.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Instantiate.h"
#include "engine/input/InputSystem.h"
#include "engine/tasks/Scheduler.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Shared by all recorders, since the tests compare the order of hooks across objects and not just
// within one.
std::vector<std::string> g_trace;

// Appends every hook it receives to g_trace as "<tag>.<Hook>".
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    Ref<Recorder> other;  // wired by a builder

protected:
    // The suffix records whether the reference was already set when Awake ran; a recorder without
    // one logs plain "Awake".
    void Awake() override { Log("Awake" + std::string(other ? "(wired)" : "")); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    // Silent unless asked, so that tests which run frames can compare exact traces without an
    // entry for each frame.
    void Update() override { if (logUpdates) Log("Update"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Log(paused ? "Pause" : "Resume"); }

public:
    bool logUpdates = false;

private:
    void Log(const std::string& hook) { g_trace.push_back(tag_ + "." + hook); }
    std::string tag_;
};

class CoreTest : public tn_test::EngineTest {
protected:
    // GoogleTest builds a new fixture for each test, so no test starts with entries left by
    // another.
    CoreTest() { g_trace.clear(); }
};

// Lives as a local in a coroutine to show when its frame is destroyed. The bool must outlive it,
// and it should be initialised in place, because the end of a copy would set the bool too early.
struct Flag {
    bool* set;
    ~Flag() { *set = true; }
};

}  // namespace

TEST_F(CoreTest, HooksRunInTheDocumentedOrder)
{
    auto* parent = NewObject("parent");
    auto* child = parent->CreateChild("child");
    // Deactivated before the components are added, or AddComponent would run Awake at once. The
    // child's own state is not touched; it waits because its parent is inactive.
    parent->SetActive(false);
    parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(g_trace.empty());  // inactive objects wait

    parent->SetActive(true);
    // The parent finishes both hooks before the child gets its first. Start is absent because it
    // waits for the next frame.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    g_trace.clear();
    Frames(1);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"p.Start", "c.Start"}));
    g_trace.clear();

    parent->SetActive(false);
    // Disabling runs child first, the reverse of enabling.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c.OnDisable", "p.OnDisable"}));
    g_trace.clear();
    parent->SetActive(true);
    Destroy(parent);
    // Awake belongs to the first activation, so coming back gives OnEnable alone.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));  // nothing until the frame ends
    g_trace.clear();
    Frames(1);
    // Each component gets its two hooks together, child before parent. There is no second Start
    // either, although the objects were active again.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(CoreTest, BuilderWiresReferencesBeforeAwake)
{
    // Registering does not run the builder. Both objects must exist before they can refer to each
    // other, so "a" shows "(wired)" only if Awake is held back until the builder has finished; an
    // Awake inside AddComponent would log plain "a.Awake".
    Eng().GetSceneManager().Register("Assets/Scenes/Built/Built.unity", [](Scene& scene) {
        auto* a = scene.CreateObject("a")->AddComponent<Recorder>("a");
        auto* b = scene.CreateObject("b")->AddComponent<Recorder>("b");
        a->other = Ref<Recorder>(b);
        b->other = Ref<Recorder>(a);
    });
    // The scene is asked for by its file name without folder and extension.
    auto task = Eng().GetSceneManager().LoadSceneAsync("Built");
    EXPECT_TRUE(g_trace.empty());
    Frames(1);
    ASSERT_TRUE(task.IsDone());
    EXPECT_NE(task.Result(), nullptr);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Awake(wired)", "a.OnEnable", "b.Awake(wired)", "b.OnEnable"}));
}

TEST_F(CoreTest, RefReadsEmptyAfterTheObjectIsDestroyed)
{
    auto* object = NewObject();
    auto* recorder = object->AddComponent<Recorder>("r");
    Ref<SceneObject> objectRef(object);
    Ref<Recorder> componentRef(recorder);
    Destroy(object);
    EXPECT_TRUE(objectRef);  // deferred to the end of the frame
    Frames(1);
    // The component went with its object, so its reference empties although only the object was
    // passed to Destroy.
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
    // A new object in the same slot is not mistaken for the old one.
    auto* again = NewObject();
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(Ref<SceneObject>(again));
}

TEST_F(CoreTest, DestroyingAComponentCancelsItsTasks)
{
    bool closed = false;
    auto* recorder = NewObject()->AddComponent<Recorder>("r");
    recorder->Spawn(tn_test::Go([&]() -> Task<void> {
        Flag flag{&closed};
        // The delay is long so that the body cannot reach its end during the test; the flag can
        // then be set only by destroying the suspended coroutine.
        co_await Delay(60'000);
    }));
    Frames(2);
    EXPECT_FALSE(closed);
    // Only the component is destroyed and its object stays, which ties the task's life to the
    // component.
    Destroy(recorder);
    Frames(1);
    EXPECT_TRUE(closed);
}

TEST_F(CoreTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn)
{
    struct Faulty : Component {
        void Update() override { throw std::runtime_error("bad update"); }
    };
    // Placed before the recorder in the tree, so its throw comes first in the frame. If the
    // exception ended the frame, "r.Update" would never be logged.
    NewObject()->AddComponent<Faulty>();
    auto* r = NewObject()->AddComponent<Recorder>("r");
    r->logUpdates = true;
    Frames(2);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "bad update"));
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "::Faulty"));  // the type as written, not as mangled
    EXPECT_FALSE(log_.Contains(typeid(Faulty).name()));
    EXPECT_NE(std::find(g_trace.begin(), g_trace.end(), "r.Update"), g_trace.end());
}

TEST_F(CoreTest, ApplicationPauseReachesActiveComponents)
{
    NewObject()->AddComponent<Recorder>("r");
    // Drops the Awake and OnEnable that AddComponent caused. No frame runs afterwards, so the
    // pause hooks must come straight from the calls below.
    g_trace.clear();
    Eng().SetApplicationPause(true);
    Eng().SetApplicationPause(false);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"r.Pause", "r.Resume"}));
}

TEST_F(CoreTest, SetParentRefusesACycle)
{
    auto* a = NewObject("a");
    auto* b = a->CreateChild("b");
    // b is already below a, so this would close a loop. The refusal is a false result, not an
    // exception.
    EXPECT_FALSE(a->SetParent(b));
    EXPECT_TRUE(b->SetParent(nullptr));
    EXPECT_EQ(b->Parent(), nullptr);
    // A null parent makes b a root beside a. The count of two also shows that the refused call
    // left a where it was.
    EXPECT_EQ(TestScene().Roots().size(), 2u);
}

TEST_F(CoreTest, EventHandlersMayRemoveThemselvesWhileRaised)
{
    Event<int> event;
    std::vector<int> seen;
    // Declared before Add because the handler captures it by reference and reads it when raised,
    // by which time it holds the id.
    Event<int>::Id first = 0;
    first = event.Add([&](int v) { seen.push_back(v); event.Remove(first); });
    event.AddOnce([&](int v) { seen.push_back(v * 10); });
    // The first handler logs 1 and removes itself, and the second must still run and log 1 * 10 =
    // 10. Both are then gone, so the second Invoke adds neither 2 nor 20.
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10}));
    EXPECT_TRUE(event.Empty());
}

TEST_F(CoreTest, SceneLoadAndUnloadTakeTheirFrames)
{
    auto& scenes = Eng().GetSceneManager();
    // With three load frames the scene is still missing after two and listed after the third.
    scenes.SetLoadFrames(3);
    scenes.Register("Assets/Scenes/A/A.unity", [](Scene& s) { s.CreateObject("root")->AddComponent<Recorder>("a"); });
    auto load = scenes.LoadSceneAsync("A");
    Frames(2);
    EXPECT_EQ(scenes.GetSceneByName("A"), nullptr);
    Frames(1);
    ASSERT_NE(scenes.GetSceneByName("A"), nullptr);
    g_trace.clear();
    auto unload = scenes.UnloadSceneAsync("A");
    EXPECT_EQ(scenes.GetSceneByName("A"), nullptr);  // unloading scenes are not listed
    Frames(1);
    ASSERT_TRUE(unload.IsDone());
    EXPECT_TRUE(unload.Result());
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));

    // An unknown name needs no frame: the task is done at once with a null result and a logged
    // error.
    auto unknown = scenes.LoadSceneAsync("Nowhere");
    ASSERT_TRUE(unknown.IsDone());
    EXPECT_EQ(unknown.Result(), nullptr);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "Nowhere"));
}

TEST_F(CoreTest, FailingBuilderIsLoggedAndLeavesNoScene)
{
    auto& scenes = Eng().GetSceneManager();
    scenes.Register("Assets/Scenes/Broken/Broken.unity", [](Scene& s) {
        // Created before the throw, so that there is a half-built scene to discard.
        s.CreateObject("half");
        throw std::runtime_error("missing asset");
    });
    EXPECT_EQ(scenes.LoadScene("Broken"), nullptr);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "missing asset"));
    EXPECT_EQ(scenes.GetSceneByName("Broken"), nullptr);
}

TEST_F(CoreTest, TouchInjectionAppliesAtTheNextFrame)
{
    auto& input = Eng().GetInput();
    // One tap spreads over three frames: Began in the first, Ended in the second, gone in the
    // third. The 3 is the id by which FindTouch looks it up.
    input.QueueTap({100, 200}, 3);
    EXPECT_TRUE(input.Touches().empty());
    Frames(1);
    ASSERT_NE(input.FindTouch(3), nullptr);
    EXPECT_EQ(input.FindTouch(3)->phase, input::TouchPhase::Began);
    Frames(1);
    EXPECT_EQ(input.FindTouch(3)->phase, input::TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(input.FindTouch(3), nullptr);
}

TEST_F(CoreTest, AComponentThatHidesItsObjectInAwakeStartsWhenShownAgain)
{
    struct HidesItself : Component {
        int enables = 0, starts = 0, updates = 0;
        // Runs inside AddComponent, before OnEnable has had its turn, so OnEnable must be held
        // back and the count stays 0.
        void Awake() override { Owner()->SetActive(false); }
        void OnEnable() override { ++enables; }
        void Start() override { ++starts; }
        void Update() override { ++updates; }
    };
    auto* object = NewObject("countdown");
    auto* c = object->AddComponent<HidesItself>();
    Frames(2);
    EXPECT_EQ(c->enables, 0);
    // Awake must not run again here, or the object would hide itself once more and the counts
    // would stay 0.
    object->SetActive(true);
    Frames(2);
    EXPECT_EQ(c->enables, 1);
    EXPECT_EQ(c->starts, 1);
    EXPECT_GE(c->updates, 1);
}

TEST_F(CoreTest, EachFrameUpdatesWhatTheTreeHoldsAfterEveryKindOfChange)
{
    // Logs its updates; an order above 0 runs after the others whatever its place in the tree.
    struct Updates : Component {
        explicit Updates(std::string tag, int order = 0) : tag(std::move(tag)), order(order) {}
        std::string tag;
        int order;
        Ref<Component> disableInUpdate;
        void Update() override
        {
            g_trace.push_back(tag);
            // The tag is logged first, and Get gives null while nothing is set, so most instances
            // just log.
            if (auto* c = disableInUpdate.Get()) c->SetEnabled(false);
        }
        int UpdateOrder() const override { return order; }
    };
    auto* a = NewObject("a");
    // Added before "a" on the same object, so only its update order of 5 can put it last.
    a->AddComponent<Updates>("late", 5);
    auto* au = a->AddComponent<Updates>("a");
    auto* b = a->CreateChild("b");
    auto* bu = b->AddComponent<Updates>("b");
    auto* c = NewObject("c");
    auto* cu = c->AddComponent<Updates>("c");
    using Trace = std::vector<std::string>;
    auto frame = [&] {
        g_trace.clear();
        Frames(1);
        return g_trace;
    };
    EXPECT_EQ(frame(), (Trace{"a", "b", "c", "late"}));  // tree order, then by update order

    // Each row starts from the tree the rows before it left, so they cannot be reordered. In the
    // disabling row "c" runs first and switches "a" off before its turn in that same frame.
    // Destroying c then leaves only "late", because b was moved under c and "a" is still disabled.
    const struct {
        const char* change;
        std::function<void()> apply;
        Trace next;
    } steps[] = {
        {"disable a component", [&] { bu->SetEnabled(false); }, {"a", "c", "late"}},
        {"enable it again", [&] { bu->SetEnabled(true); }, {"a", "b", "c", "late"}},
        {"deactivate a parent", [&] { a->SetActive(false); }, {"c"}},
        {"activate it again", [&] { a->SetActive(true); }, {"a", "b", "c", "late"}},
        {"move a root first", [&] { c->SetSiblingIndex(0); }, {"c", "a", "b", "late"}},
        {"move a child under another root", [&] { b->SetParent(c); }, {"c", "b", "a", "late"}},
        {"add a component", [&] { c->AddComponent<Updates>("c2"); }, {"c", "c2", "b", "a", "late"}},
        {"disable a later one during the frame", [&] { cu->disableInUpdate = Ref<Component>(au); },
         {"c", "c2", "b", "late"}},
        {"destroy an object with its child", [&] { Destroy(c); }, {"late"}},
        {"copy an object", [&] {
             // Enabled again so that the copy carries a running "a" too. Both "a" entries come
             // before both "late" ones, so update order counts across objects, not within each.
             au->SetEnabled(true);
             Instantiate(*a, TestScene());
         }, {"a", "a", "late", "late"}},
    };
    for (const auto& step : steps) {
        step.apply();
        EXPECT_EQ(frame(), step.next) << step.change;
    }
}
