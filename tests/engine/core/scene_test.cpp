// Scenes and templates from data: loading, persistence across loads, copies and their references.
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/field_set.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_builder.h"
#include "tests/engine/core/engine_fixture.h"

using engine::Object;
using engine::Ref;
using nlohmann::json;

namespace {

// An element of the list field in Holder, read through its own Fields, so a list of described
// values is covered beside the plain list of names.
struct Row {
    std::string label;
    int value = 0;
    void Fields(engine::FieldSet& f) { f("label", label)("value", value); }
};

// Has both kinds of reference. In the data each is a path to an object, but a Ref to Object gives
// that object, while a Ref to Holder gives the Holder component on it.
class Holder : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override {
        f("count", count)("speed", speed)("title", title)("offset", offset)("tint", tint)("target", target)(
            "partner", partner)("rows", rows)("prototype", prototype)("names", names);
    }
    // Takes down the count as it stands at this moment, so a test can tell whether the fields were
    // filled before or after waking even if the count changes later.
    void Awake() override { awokenWithCount = count; }

    int count = 0;
    float speed = 1;
    std::string title;
    engine::Vec3 offset;
    engine::Color tint;
    Ref<Object> target;
    Ref<Holder> partner;
    std::vector<Row> rows;
    engine::Template prototype;
    std::vector<std::string> names;
    // Left out of Fields, so scene data does not set it. As long as it is -1, Awake has not run.
    int awokenWithCount = -1;
};

class SceneTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::ComponentRegistry::Register<Holder>("Holder");
    }
    // Stores the description as text under the path LoadScene looks for, so it has to be called
    // before the load. It gives the scene no build index; that comes from SetBuildList.
    void Scene(const std::string& name, const json& description) {
        engine::Resources::Override("scenes/" + name, description.dump());
    }
};

// Shared by the loading test and the copying test. Panel refers to Other, which comes after it in
// the list, so a reference can be resolved only once the later objects exist. Other holds two
// faults, a mistyped count and an unknown type, and must still be usable as a target.
const json kMenu = json::parse(R"({
  "objects": [
    {"name": "Panel", "position": [10, 20, 3], "components": [
      {"type": "Holder", "count": 4, "speed": 2.5, "title": "menu", "offset": [1, 2, 3], "tint": "#FF800080",
       "target": {"ref": "Panel/Button"}, "partner": {"ref": "Other"},
       "rows": [{"label": "a", "value": 1}, {"label": "b", "value": 2}], "names": ["x", "y"]}],
     "children": [{"name": "Button", "layer": 5}]},
    {"name": "Other", "components": [{"type": "Holder", "count": "not a number"}, {"type": "NoSuchType"}]}
  ]
})");

TEST_F(SceneTest, ASceneFileBuildsObjectsWithTheirFieldsAndReferences) {
    eng().builder().LoadSceneNow("menu", kMenu);
    Object* panel = eng().FindObject("Panel");
    ASSERT_NE(panel, nullptr);
    auto* h = panel->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->awokenWithCount, 4) << "fields are read before Awake";
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->title, "menu");
    EXPECT_EQ(h->offset, (engine::Vec3{1, 2, 3}));
    // The colour is written as red, green, blue, alpha in pairs of hex digits: in #FF800080 green
    // and alpha are both 80, which is 128 of 255.
    EXPECT_NEAR(h->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(h->target.get(), panel->Find("Button"));
    EXPECT_EQ(h->target->layer(), 5);
    EXPECT_EQ(h->partner.get(), eng().FindObject("Other")->GetComponent<Holder>());
    ASSERT_EQ(h->rows.size(), 2u);
    EXPECT_EQ(h->rows[1].label, "b");
    EXPECT_EQ(h->names, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(panel->transform().position(), (engine::Vec3{10, 20, 3}));
    EXPECT_EQ(h->partner->count, 0) << "a mistyped field keeps its default";
    EXPECT_TRUE(Logged("scenes/menu: /objects/1/components/0/count: expected a whole number, found \"not a number\""));
    EXPECT_TRUE(Logged("unknown component type \"NoSuchType\""));
    EXPECT_TRUE(Logged("scene loaded: menu"));
}

// LoadScene only asks for the change; the old objects live until the frame ends. They are held as
// Ref because a Ref can be asked afterwards whether its object is still there, which a plain
// pointer cannot.
TEST_F(SceneTest, LoadingASceneKeepsPersistentObjectsAndDestroysTheRest) {
    Scene("first", json::parse(R"({"objects": [{"name": "Keep"}, {"name": "Drop"}]})"));
    Scene("second", json::parse(R"({"objects": [{"name": "New"}]})"));
    eng().SetBuildList({"first", "second"});
    ASSERT_TRUE(eng().LoadScene(0));
    Frames(1);
    Ref<Object> keep(eng().FindObject("Keep")), drop(eng().FindObject("Drop"));
    ASSERT_TRUE(keep && drop);
    Object* child = Object::Create("KeepChild", keep.get());
    eng().KeepAcrossSceneLoads(child);  // takes its root along
    EXPECT_TRUE(eng().LoadScene("second"));
    EXPECT_TRUE(drop) << "the load waits for the end of the frame";
    Frames(1);
    EXPECT_TRUE(keep);
    EXPECT_FALSE(drop);
    EXPECT_EQ(eng().activeScene().name(), "second");
    // The scene was loaded by name, yet it reports its place in the build list, where "second"
    // stands at index 1.
    EXPECT_EQ(eng().activeScene().buildIndex(), 1);
    EXPECT_NE(eng().FindObject("New"), nullptr);
    EXPECT_NE(eng().FindObject("KeepChild"), nullptr);
    EXPECT_FALSE(eng().LoadScene("missing"));
    EXPECT_TRUE(Logged("scene not found: missing"));
}

// Goes through the three states a caller can see: not done when asked for, under way with some
// progress but nothing built after one frame, and done with the objects in place after two. A
// loading screen can rely on no new object appearing before the operation is done.
TEST_F(SceneTest, AnAsynchronousLoadReportsProgressAndFinishes) {
    Scene("next", json::parse(R"({"objects": [{"name": "Arrived"}]})"));
    engine::AsyncOperation op = eng().LoadSceneAsync("next");
    EXPECT_FALSE(op.isDone());
    Frames(1);
    EXPECT_FALSE(op.isDone());
    EXPECT_GT(op.progress(), 0.0f);
    EXPECT_EQ(eng().FindObject("Arrived"), nullptr);
    Frames(1);
    EXPECT_TRUE(op.isDone());
    EXPECT_FLOAT_EQ(op.progress(), 1.0f);
    EXPECT_NE(eng().FindObject("Arrived"), nullptr);
}

// What decides is whether the target lies under the copied object. Button is a child of Panel, so
// the copy refers to its own Button; Other stands outside, so both refer to the same one. The
// position given, 100, 0, 0, takes the place of Panel's 10, 20, 3.
TEST_F(SceneTest, ACopyOfALiveObjectPointsItsInternalReferencesIntoTheCopy) {
    eng().builder().LoadSceneNow("menu", kMenu);
    Object* panel = eng().FindObject("Panel");
    auto* original = panel->GetComponent<Holder>();
    original->count = 9;  // a run-time change is carried by the copy
    Object* copy = eng().Instantiate(*panel, engine::Vec3{100, 0, 0});
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, panel);
    auto* copied = copy->GetComponent<Holder>();
    EXPECT_EQ(copied->count, 9);
    EXPECT_EQ(copied->target.get(), copy->Find("Button")) << "an internal reference points into the copy";
    EXPECT_NE(copied->target.get(), original->target.get());
    EXPECT_EQ(copied->partner.get(), original->partner.get()) << "an outside reference stays where it was";
    EXPECT_EQ(copied->rows.size(), 2u);
    EXPECT_EQ(copy->transform().position(), (engine::Vec3{100, 0, 0}));
}

TEST_F(SceneTest, ATemplateFileCopiesInactiveAndWakesWhenSwitchedOn) {
    engine::Resources::Override("Prefabs/Popup", R"({
      "name": "Popup", "active": false,
      "components": [{"type": "Holder", "count": 2, "target": {"ref": "Popup/Body/Label"},
                      "prototype": {"object": {"name": "RowProto", "components": [{"type": "Holder", "count": 7}]}}}],
      "children": [{"name": "Body", "children": [{"name": "Label"}]}]
    })");
    Object* parent = Object::Create("Canvas");
    // Two copies with the same name under one parent: the path Popup/Body/Label would fit either,
    // so each must be resolved within its own copy. The path starts at the template's root and
    // takes no notice of Canvas above it.
    Object* a = eng().Instantiate("Prefabs/Popup", engine::Vec3{0, 0, -5}, parent);
    Object* b = eng().Instantiate("Prefabs/Popup", engine::Vec3{0, 0, -6}, parent);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(a->activeSelf());
    auto* ha = a->GetComponent<Holder>();
    EXPECT_EQ(ha->awokenWithCount, -1) << "an inactive copy has not woken";
    EXPECT_EQ(ha->target.get(), a->Find("Body/Label"));
    EXPECT_EQ(b->GetComponent<Holder>()->target.get(), b->Find("Body/Label"));
    // The copy wakes inside this call, with no frame needed, and by then its fields have long been
    // read, so it sees the count of 2.
    a->SetActive(true);
    EXPECT_EQ(ha->awokenWithCount, 2);
    // This template is not a path to a file but a description written inside the field itself, and
    // it can be copied in the same way.
    Object* row = eng().Instantiate(ha->prototype, engine::Vec3{}, a);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetComponent<Holder>()->count, 7);
    EXPECT_EQ(row->parent(), a);
    EXPECT_EQ(eng().Instantiate("Prefabs/Missing", engine::Vec3{}), nullptr);
    EXPECT_TRUE(Logged("template not found: Prefabs/Missing"));
}

// A template placed in a scene or in another template is a unit of its own: what its file names by path lies
// inside its own copy, however the copy is renamed and however deep it sits; what the outer file names,
// the copy's insides included, is found from the outer file's roots.
TEST_F(SceneTest, ANestedTemplateResolvesItsOwnReferencesInsideItsOwnCopy) {
    engine::Resources::Override("Prefabs/Button", R"({
      "name": "Button",
      "components": [{"type": "Holder", "target": {"ref": "Button/Face/Label"}, "partner": {"ref": "Button/Face"}}],
      "children": [{"name": "Face", "components": [{"type": "Holder", "target": {"ref": "Button"}}],
                    "children": [{"name": "Label"}]}]
    })");
    // Uses one template twice under new names. Bar's own paths go by the new names, Ok and Cancel,
    // while the Button file still calls its root Button, so both names have to work for the same
    // object.
    engine::Resources::Override("Prefabs/Bar", R"({
      "name": "Bar",
      "components": [{"type": "Holder", "target": {"ref": "Bar/Ok/Face/Label"}, "partner": {"ref": "Bar/Ok"}}],
      "children": [{"template": "Prefabs/Button", "name": "Ok"}, {"template": "Prefabs/Button", "name": "Cancel"}]
    })");
    // The plain root named Button is a decoy. It has no children and no Holder, so a path from the
    // Button template that was looked up among the scene's roots would end here and fail.
    eng().builder().LoadSceneNow("nested", json::parse(R"({"objects": [
      {"name": "Button"},
      {"name": "Screen", "components": [{"type": "Holder", "target": {"ref": "Screen/Hud/Cancel/Face/Label"}}],
       "children": [{"template": "Prefabs/Bar", "name": "Hud"}]}
    ]})"));
    EXPECT_FALSE(Logged("names no object")) << ::testing::PrintToString(logged);
    Object* hud = eng().FindObject("Screen")->Find("Hud");
    ASSERT_NE(hud, nullptr);
    for (const char* name : {"Ok", "Cancel"}) {
        SCOPED_TRACE(name);
        Object* button = hud->Find(name);
        ASSERT_NE(button, nullptr);
        auto* own = button->GetComponent<Holder>();
        EXPECT_EQ(own->target.get(), button->Find("Face/Label")) << "the copy's root answers to its file's name";
        EXPECT_EQ(own->partner.get(), button->Find("Face")->GetComponent<Holder>());
        EXPECT_EQ(button->Find("Face")->GetComponent<Holder>()->target.get(), button)
            << "not the scene's root of the same name";
    }
    auto* bar = hud->GetComponent<Holder>();
    EXPECT_EQ(bar->target.get(), hud->Find("Ok/Face/Label")) << "a template reaches into the templates it holds";
    EXPECT_EQ(bar->partner.get(), hud->Find("Ok")->GetComponent<Holder>());
    EXPECT_EQ(eng().FindObject("Screen")->GetComponent<Holder>()->target.get(), hud->Find("Cancel/Face/Label"))
        << "the outer file reaches into a nested copy by its own names";
}

// The entry's component list takes the place of the template's whole list and is not merged with
// it. As it is written in the scene file, its path starts from the scene's roots; looked up inside
// the Button template, Panel/Marker would name nothing.
TEST_F(SceneTest, AnEntryThatReplacesATemplatesComponentsRefersFromItsOwnFile) {
    engine::Resources::Override("Prefabs/Button", R"({
      "name": "Button", "components": [{"type": "Holder", "target": {"ref": "Button/Face"}}], "children": [{"name": "Face"}]
    })");
    eng().builder().LoadSceneNow("nested", json::parse(R"({"objects": [
      {"name": "Panel", "children": [{"name": "Marker"},
        {"template": "Prefabs/Button", "name": "Ok", "components": [{"type": "Holder", "target": {"ref": "Panel/Marker"}}]}]}
    ]})"));
    Object* panel = eng().FindObject("Panel");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->Find("Ok/Face"), nullptr) << "the children still come from the template";
    EXPECT_EQ(panel->Find("Ok")->GetComponent<Holder>()->target.get(), panel->Find("Marker"));
}

// Bad data is turned away at different points. Text that does not parse makes LoadScene return
// false before anything changes, and so does a name that climbs upwards with "..". A number where
// an object or a component belongs is passed over while the entries around it are built.
TEST_F(SceneTest, MalformedDataIsLoggedAndNeverCrashes) {
    engine::Resources::Override("scenes/broken", "{ not json");
    EXPECT_FALSE(eng().LoadScene("broken"));
    EXPECT_TRUE(Logged("malformed JSON"));
    eng().builder().LoadSceneNow("odd", json::parse(R"({"objects": [3, {"name": "ok", "components": [7]}]})"));
    EXPECT_NE(eng().FindObject("ok"), nullptr);
    EXPECT_FALSE(eng().LoadScene("../etc/passwd"));
}

}  // namespace
