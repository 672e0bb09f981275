// The scene builder on data that is wrong: mistyped and oversized values, templates that include themselves,
// nesting far too deep, throwing handlers. Each loads what it can, logs where the fault lies, and the game
// goes on.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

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

// Stored in one byte, so the value 256 in the enum case is the first that cannot be held. A plain
// cast would turn it into 0, which is Calm and also the default, so there the logged text is what
// proves that the value was refused.
enum class Mood : std::uint8_t { Calm, Cross };

// A list element with a Fields of its own, which is how a fault inside it gets a path such as
// entries/1/weight. The weight is a short with a default of 1, so a refused 70000 can be told both
// from a wrapped number and from zero.
struct Entry {
    std::string label;
    short weight = 1;
    void Fields(engine::FieldSet& f) { f("label", label)("weight", weight); }
};

// Holds one field for each kind of value the table gets wrong. Most defaults differ from zero or
// empty, so a field that was cleared by a failed read does not pass for one that was left alone.
class Sample : public engine::Component {
public:
    // The names given here are both the keys looked up in the JSON and the last part of the logged
    // path, so renaming one means changing the table's descriptions and its expected messages
    // together.
    void Fields(engine::FieldSet& f) override {
        f("count", count)("speed", speed)("title", title)("offset", offset)("tint", tint)("area", area)("mood", mood)(
            "target", target)("entries", entries)("prototype", prototype)("big", big);
    }
    int count = 3;
    float speed = 1.5f;
    std::string title = "untitled";
    engine::Vec3 offset{1, 2, 3};
    engine::Color tint = engine::Color::White();
    engine::Rect area{0, 0, 1, 1};
    Mood mood = Mood::Calm;
    Ref<Object> target;
    std::vector<Entry> entries;
    engine::Template prototype;
    // Unsigned, so that -1 tests the lower end of the range: converted without a check it would
    // become 65535 rather than stay at 7.
    std::uint16_t big = 7;
};

// Copies its own template as it wakes: a loop through the running game rather than through the data.
class SelfCopier : public engine::Component {
public:
    // Has no stopping condition of its own. Each copy wakes inside the Instantiate call that made
    // it and starts the next one, so the calls nest until the engine refuses. The template must be
    // registered under this path before the first copy is made.
    void Awake() override { engine::Engine::current().Instantiate("Loops/Copier", engine::Vec3{}); }
};

class SceneBuilderTest : public enginetest::EngineTest {
protected:
    // The names registered are the ones the JSON gives as "type", and they must be known before a
    // scene is loaded, or the entry is logged as an unknown component type. Thrower is registered
    // by the one test that uses it.
    void SetUp() override {
        EngineTest::SetUp();
        engine::ComponentRegistry::Register<Sample>("Sample");
        engine::ComponentRegistry::Register<SelfCopier>("SelfCopier");
    }
    // Loads a one-object scene at once and gives its first root.
    Object* LoadOne(const std::string& objectJson) {
        // The text is placed inside an "objects" list, so it must be well-formed JSON even when
        // its values are wrong; otherwise json::parse throws here and the builder is never
        // reached. The name "case" is what gives the logged paths their "scenes/case" start.
        eng().builder().LoadSceneNow("case", json::parse(R"({"objects": [)" + objectJson + "]}"));
        return eng().activeScene().root(0);
    }
    static Sample* SampleOf(Object* o) { return o ? o->GetComponent<Sample>() : nullptr; }
};

// A row of the table below. The label only marks a failure in the test's output, and the expected
// error is matched as a part, so a row may give the path alone where the rest of the wording does
// not matter.
struct Case {
    const char* what;
    const char* object;                 // one object description in the scene "case"
    const char* logged;                 // part of the error expected
    std::function<void(Object*)> kept;  // the defaults that must stand
};

// Takes the check as a callback because a fatal gtest assertion needs a function that returns
// void. When the object or its Sample is absent, it returns from this helper before the check can
// touch a null pointer, and the table goes on to its next row.
void SampleKeeps(Object* o, const std::function<void(const Sample&)>& check) {
    ASSERT_NE(o, nullptr);
    auto* s = o->GetComponent<Sample>();
    ASSERT_NE(s, nullptr);
    check(*s);
}

// Several numbers are chosen so that a careless conversion would look harmless. The layer
// 4294967296 is 2 to the 32nd and would be cut to 0, the default; 3000000000 is above the 32-bit
// limit of 2147483647; 1e39 is above the largest float, about 3.4e38. For such rows both halves
// count: the message shows that the fault was seen, and the kept value shows that nothing was
// written.
TEST_F(SceneBuilderTest, AMistypedOrOversizedValueIsLoggedWithItsPathAndKeepsItsDefault) {
    const std::vector<Case> cases = {
        {"object name", R"({"name": 5})", "scenes/case: /objects/0/name: expected a text, found 5",
         [](Object* o) { EXPECT_EQ(o->name(), "Object"); }},
        {"active flag", R"({"name": "a", "active": "yes"})", "/objects/0/active: expected true or false, found \"yes\"",
         [](Object* o) { EXPECT_TRUE(o->activeSelf()); }},
        {"layer", R"({"name": "a", "layer": "top"})", "/objects/0/layer: expected a whole number",
         [](Object* o) { EXPECT_EQ(o->layer(), 0); }},
        {"layer too big", R"({"name": "a", "layer": 4294967296})",
         "/objects/0/layer: 4294967296 is not a layer (0 to 31)", [](Object* o) { EXPECT_EQ(o->layer(), 0); }},
        {"layer past the last", R"({"name": "a", "layer": 32})", "/objects/0/layer: 32 is not a layer (0 to 31)",
         [](Object* o) { EXPECT_EQ(o->layer(), 0); }},
        {"negative layer", R"({"name": "a", "layer": -1})", "/objects/0/layer: -1 is not a layer (0 to 31)",
         [](Object* o) { EXPECT_EQ(o->layer(), 0); }},
        {"layer as a fraction", R"({"name": "a", "layer": 2.5})",
         "/objects/0/layer: expected a whole number, found 2.5", [](Object* o) { EXPECT_EQ(o->layer(), 0); }},
        {"tag", R"({"name": "a", "tag": {"x": 1}})", "/objects/0/tag: expected a text, found an object",
         [](Object* o) { EXPECT_EQ(o->tag(), ""); }},
        {"position", R"({"name": "a", "position": "left"})", "/objects/0/position: expected two or three numbers",
         [](Object* o) { EXPECT_EQ(o->transform().localPosition(), (engine::Vec3{})); }},
        {"position too big for a float", R"({"name": "a", "position": [1e39, 0]})", "/objects/0/position",
         [](Object* o) { EXPECT_EQ(o->transform().localPosition(), (engine::Vec3{})); }},
        {"scale", R"({"name": "a", "scale": [1, "2"]})", "/objects/0/scale",
         [](Object* o) {
             // Scale rests at one on each axis, not at zero like position, so a failed read that
             // left a zeroed vector would show here.
             EXPECT_EQ(o->transform().localScale(), (engine::Vec3{1, 1, 1}));
         }},
        {"rotation", R"({"name": "a", "rotation": true})", "/objects/0/rotation: expected a number, found true",
         [](Object* o) { EXPECT_EQ(o->transform().localRotation(), 0.0f); }},
        {"component list", R"({"name": "a", "components": {"type": "Sample"}})",
         "/objects/0/components: expected a list", [](Object* o) { EXPECT_EQ(o->componentCount(), 0u); }},
        {"component entry", R"({"name": "a", "components": ["Sample"]})",
         "/objects/0/components/0: expected a component description",
         [](Object* o) { EXPECT_EQ(o->componentCount(), 0u); }},
        {"component type", R"({"name": "a", "components": [{"type": 12}]})",
         "/objects/0/components/0/type: expected a component type name, found 12",
         [](Object* o) { EXPECT_EQ(o->componentCount(), 0u); }},
        {"unknown component type", R"({"name": "a", "components": [{"type": "Nothing"}]})",
         "/objects/0/components/0: unknown component type \"Nothing\"",
         [](Object* o) { EXPECT_EQ(o->componentCount(), 0u); }},
        {"enabled flag", R"({"name": "a", "components": [{"type": "Sample", "enabled": 0}]})",
         "/objects/0/components/0/enabled: expected true or false, found 0",
         [](Object* o) { SampleKeeps(o, [](const Sample& s) { EXPECT_TRUE(s.enabled()); }); }},
        {"whole-number field", R"({"name": "a", "components": [{"type": "Sample", "count": "three"}]})",
         "/objects/0/components/0/count: expected a whole number, found \"three\"",
         [](Object* o) { SampleKeeps(o, [](const Sample& s) { EXPECT_EQ(s.count, 3); }); }},
        {"whole-number field too big", R"({"name": "a", "components": [{"type": "Sample", "count": 3000000000}]})",
         "/objects/0/components/0/count: 3000000000 does not fit a 32-bit whole number",
         [](Object* o) { SampleKeeps(o, [](const Sample& s) { EXPECT_EQ(s.count, 3); }); }},
        {"whole-number field too small", R"({"name": "a", "components": [{"type": "Sample", "count": -3000000000}]})",
         "/objects/0/components/0/count: -3000000000 does not fit",
         [](Object* o) { SampleKeeps(o, [](const Sample& s) { EXPECT_EQ(s.count, 3); }); }},
        {"unsigned field given a negative number", R"({"name": "a", "components": [{"type": "Sample", "big": -1}]})",
         "/objects/0/components/0/big: -1 does not fit a 16-bit whole number",
         [](Object* o) { SampleKeeps(o, [](const Sample& s) { EXPECT_EQ(s.big, 7); }); }},
        {"number too big for a float", R"({"name": "a", "components": [{"type": "Sample", "speed": 1e300}]})",
         "/objects/0/components/0/speed: 1e+300 is too big",
         [](Object* o) { SampleKeeps(o, [](const Sample& s) { EXPECT_EQ(s.speed, 1.5f); }); }},
        {"enum field out of range", R"({"name": "a", "components": [{"type": "Sample", "mood": 256}]})",
         "/objects/0/components/0/mood: 256 is out of range",
         [](Object* o) { SampleKeeps(o, [](const Sample& s) { EXPECT_EQ(s.mood, Mood::Calm); }); }},
        {"text field", R"({"name": "a", "components": [{"type": "Sample", "title": 4}]})",
         "/objects/0/components/0/title: expected a text, found 4",
         [](Object* o) { SampleKeeps(o, [](const Sample& s) { EXPECT_EQ(s.title, "untitled"); }); }},
        {"vector field", R"({"name": "a", "components": [{"type": "Sample", "offset": [1, "b", 3]}]})",
         "/objects/0/components/0/offset: expected two or three numbers",
         [](Object* o) { SampleKeeps(o, [](const Sample& s) {
                             // The good first and third numbers equal the defaults, so this row is
                             // about the second: it must stay 2 and not become 0 because of the
                             // text in its place.
                             EXPECT_EQ(s.offset, (engine::Vec3{1, 2, 3}));
                         }); }},
        {"colour field", R"({"name": "a", "components": [{"type": "Sample", "tint": "#GG0000"}]})",
         "/objects/0/components/0/tint: expected a colour, found \"#GG0000\"",
         [](Object* o) { SampleKeeps(o, [](const Sample& s) { EXPECT_EQ(s.tint, engine::Color::White()); }); }},
        {"rectangle field", R"({"name": "a", "components": [{"type": "Sample", "area": [0, 0, 1]}]})",
         "/objects/0/components/0/area: expected four numbers",
         [](Object* o) { SampleKeeps(o, [](const Sample& s) {
                             // Three numbers are one short of a rectangle. The last one must stay
                             // 1, and not be filled in as 0.
                             EXPECT_EQ(s.area, (engine::Rect{0, 0, 1, 1}));
                         }); }},
        {"list field", R"({"name": "a", "components": [{"type": "Sample", "entries": {"label": "x"}}]})",
         "/objects/0/components/0/entries: expected a list, found an object",
         [](Object* o) { SampleKeeps(o, [](const Sample& s) { EXPECT_TRUE(s.entries.empty()); }); }},
        {"field inside a list element",
         R"({"name": "a", "components": [{"type": "Sample", "entries": [{"label": "x"}, {"weight": 70000}]}]})",
         "/objects/0/components/0/entries/1/weight: 70000 does not fit a 16-bit whole number",
         [](Object* o) {
             // A fault costs only the field it lies in. The list still gets both elements, the
             // first with its label read, and the second keeps the weight it was constructed with.
             // The size is asserted first because the lines after it index into the list.
             SampleKeeps(o, [](const Sample& s) {
                 ASSERT_EQ(s.entries.size(), 2u);
                 EXPECT_EQ(s.entries[0].label, "x");
                 EXPECT_EQ(s.entries[1].weight, 1);
             });
         }},
        {"reference", R"({"name": "a", "components": [{"type": "Sample", "target": "a"}]})",
         "/objects/0/components/0/target: expected a reference, found \"a\"",
         [](Object* o) { SampleKeeps(o, [](const Sample& s) { EXPECT_FALSE(s.target.assigned()); }); }},
        {"reference by instance",
         R"({"name": "a", "components": [{"type": "Sample", "target": {"instance": "x", "generation": -1}}]})",
         "/objects/0/components/0/target: expected an instance and generation of 32 bits",
         [](Object* o) { SampleKeeps(o, [](const Sample& s) { EXPECT_FALSE(s.target.assigned()); }); }},
        {"template field", R"({"name": "a", "components": [{"type": "Sample", "prototype": 9}]})",
         "/objects/0/components/0/prototype: expected a template path",
         [](Object* o) { SampleKeeps(o, [](const Sample& s) { EXPECT_TRUE(s.prototype.empty()); }); }},
        {"children", R"({"name": "a", "children": "b"})", "/objects/0/children: expected a list, found \"b\"",
         [](Object* o) { EXPECT_EQ(o->childCount(), 0u); }},
        {"child entry", R"({"name": "a", "children": [[1], {"name": "b"}]})",
         "/objects/0/children/0: an object description must be a JSON object, found a list of 1 value",
         [](Object* o) {
             // The faulty entry is dropped without leaving a gap: "b" is at index 1 in the data
             // but is child 0 of the built object.
             ASSERT_EQ(o->childCount(), 1u);
             EXPECT_EQ(o->child(0)->name(), "b");
         }},
        {"template name", R"({"name": "a", "template": ["x"]})", "/objects/0/template: expected a template path",
         [](Object* o) { EXPECT_EQ(o->name(), "a"); }},
    };
    // The rows share one engine, each loading its scene over the one before, so a fault that left
    // the builder in a bad state would also show up in the rows that follow.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the "error: " and "scene loaded: case" lines of an earlier row would
        // satisfy the checks of this one.
        logged.clear();
        Object* o = LoadOne(c.object);
        EXPECT_TRUE(Logged(c.logged)) << "logged: " << (logged.empty() ? std::string("nothing") : logged.front());
        EXPECT_TRUE(Logged("error: ")) << "the fault is an error";
        EXPECT_TRUE(Logged("scene loaded: case"));
        c.kept(o);
        // Runs a frame with the partly filled object still in the scene, after its values have
        // been checked, so that trouble which appears only while the game runs is tied to the row
        // that caused it.
        Frames(1);
    }
}

// Two sources make up this object: the template gives the name and the component, the scene entry
// gives the layer. The fault's path therefore starts at the template's own root, as /components/0,
// and not at /objects/0, which would send the reader to the wrong file. The title beside the bad
// count is still read.
TEST_F(SceneBuilderTest, AFaultInATemplateIsLoggedWithTheTemplatesFileAndPath) {
    engine::Resources::Override(
        "Parts/Badge", R"({"name": "Badge", "components": [{"type": "Sample", "count": "x", "title": "badge"}]})");
    Object* o = LoadOne(R"({"template": "Parts/Badge", "layer": 2})");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), "Badge");
    EXPECT_EQ(o->layer(), 2) << "the entry's own values go over the template's";
    EXPECT_TRUE(Logged("Parts/Badge: /components/0/count: expected a whole number"));
    EXPECT_EQ(SampleOf(o)->title, "badge");
    EXPECT_EQ(SampleOf(o)->count, 3);
}

// Covers three loops and one legal chain. A template met again as a child costs only that child,
// so Direct keeps "Fine", and A, B and C are each built once before C's child closes the loop. A
// template that is its own base leaves nothing to build, so Root does not exist at all. Variant
// builds on Base without a loop and must not be mistaken for one.
TEST_F(SceneBuilderTest, ATemplateThatIncludesItselfIsRefusedAndTheRestLoads) {
    engine::Resources::Override("Loops/Direct",
                                R"({"name": "Direct", "children": [{"name": "Fine"}, {"template": "Loops/Direct"}]})");
    engine::Resources::Override("Loops/A", R"({"name": "A", "children": [{"template": "Loops/B"}]})");
    engine::Resources::Override("Loops/B", R"({"name": "B", "children": [{"template": "Loops/C"}]})");
    engine::Resources::Override("Loops/C", R"({"name": "C", "children": [{"template": "Loops/A"}]})");
    engine::Resources::Override("Loops/Root", R"({"template": "Loops/Root", "name": "Root"})");
    engine::Resources::Override("Loops/Variant", R"({"template": "Loops/Base", "name": "Variant"})");
    engine::Resources::Override("Loops/Base", R"({"name": "Base", "layer": 4})");
    // All five entries go through one load, so finding "After" at the end shows that the refusals
    // before it did not stop the list.
    eng().builder().LoadSceneNow("loops", json::parse(R"({"objects": [
        {"template": "Loops/Direct"}, {"template": "Loops/A"}, {"template": "Loops/Root"}, {"template": "Loops/Variant"},
        {"name": "After"}]})"));
    Object* direct = eng().FindObject("Direct");
    ASSERT_NE(direct, nullptr);
    ASSERT_EQ(direct->childCount(), 1u) << "the including child is left out";
    EXPECT_EQ(direct->child(0)->name(), "Fine");
    EXPECT_TRUE(Logged(
        "Loops/Direct: /children/1/template: template Loops/Direct includes itself (Loops/Direct > Loops/Direct)"));
    Object* c = eng().FindObject("C");
    ASSERT_NE(c, nullptr) << "a cycle through others stops where it closes";
    EXPECT_EQ(c->childCount(), 0u);
    EXPECT_TRUE(Logged("template Loops/A includes itself (Loops/A > Loops/B > Loops/C > Loops/A)"));
    EXPECT_EQ(eng().FindObject("Root"), nullptr);
    EXPECT_TRUE(Logged("template Loops/Root includes itself"));
    Object* variant = eng().FindObject("Variant");
    ASSERT_NE(variant, nullptr) << "a template may build on another";
    EXPECT_EQ(variant->layer(), 4);
    EXPECT_NE(eng().FindObject("After"), nullptr);
    // The same rule holds for copies made at run time: null when the template itself is refused,
    // and a copy without the offending child when only that child is.
    EXPECT_EQ(eng().Instantiate("Loops/Root", engine::Vec3{}), nullptr);
    Object* copy = eng().Instantiate("Loops/Direct", engine::Vec3{});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->childCount(), 1u);
    Frames(2);
}

// A description nested this deep as text: {"name": "n", "children": [{"name": "n", "children": [...]}]}.
std::string DeepObject(int depth) {
    std::string text;
    // Loops add the text, so building it needs no recursion here. A depth of 2 gives two objects
    // named "n" and then "bottom", three levels in all, and the second loop closes one list and
    // one object for each level opened.
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "bottom"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

// A depth of 2 gives [[]]. It stands where a text is expected, so it tests the depth of a single
// field's value apart from the depth of objects.
std::string DeepValue(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// Both kinds of depth are in one scene: objects inside objects, and lists inside the title field.
// They are handed over as text through Resources, so reading the file is put to the test along
// with building from it.
TEST_F(SceneBuilderTest, NestingAHundredThousandDeepIsRefusedBelowTheBoundAndTheGameGoesOn) {
    const int deep = 100000;
    engine::Resources::Override(
        "scenes/deep", R"({"objects": [)" + DeepObject(deep) +
                           R"(, {"name": "Beside", "components": [{"type": "Sample", "title": )" + DeepValue(deep) +
                           R"(, "count": 8}]}]})");
    engine::Resources::Override("Parts/Deep", DeepObject(deep));
    ASSERT_TRUE(eng().LoadScene("deep"));
    Frames(2);
    EXPECT_TRUE(Logged("scene loaded: deep"));
    EXPECT_TRUE(
        Logged("objects nested deeper than " + std::to_string(engine::kMaxObjectDepth) + " levels are left out"));
    EXPECT_TRUE(Logged("scenes/deep: /objects/1/components/0/title: nested deeper than"));
    Object* top = eng().activeScene().root(0);
    ASSERT_NE(top, nullptr);
    // Counts the top object as level 1 and follows the first child down. The exact match fixes the
    // bound as inclusive: an object at level kMaxObjectDepth is built, and the one below it is
    // left out.
    int levels = 1;
    for (Object* o = top; o->childCount() > 0; o = o->child(0)) ++levels;
    EXPECT_EQ(levels, engine::kMaxObjectDepth);
    Object* beside = eng().FindObject("Beside");
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(SampleOf(beside)->title, "untitled");
    EXPECT_EQ(SampleOf(beside)->count, 8) << "the other fields are read";

    // The scene load has already logged its own depth errors, so the list is emptied to make sure
    // that what is found next comes from the template copy.
    logged.clear();
    Object* copy = eng().Instantiate("Parts/Deep", engine::Vec3{});
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(Logged("Parts/Deep: /children/0"));
    // The source is exactly as deep as the bound allows. If copying counted even one level more
    // than loading does, this copy would lose its lowest object or be refused.
    Object* again = eng().Instantiate(*top, engine::Vec3{});
    EXPECT_NE(again, nullptr) << "a copy of what was built stays within the bound";

    // Loading another scene also destroys the deep tree and its copies, so this covers taking down
    // many levels as well as building them.
    engine::Resources::Override("scenes/after", R"({"objects": [{"name": "Next"}]})");
    ASSERT_TRUE(eng().LoadScene("after"));
    Frames(2);
    EXPECT_NE(eng().FindObject("Next"), nullptr);
}

// Both texts are valid JSON, so LoadScene accepts them and the fault comes to light only when the
// scene is built. By then the switch is under way, so the active scene carries the new name and
// has no roots.
TEST_F(SceneBuilderTest, ASceneThatCannotBeReadLeavesAnEmptySceneAndTheEngineGoesOn) {
    engine::Resources::Override("scenes/list", "[1, 2, 3]");
    engine::Resources::Override("scenes/none", R"({"objects": "none"})");
    for (const char* name : {"list", "none"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(eng().LoadScene(name));
        EXPECT_NO_THROW(Frames(1));
        EXPECT_TRUE(Logged(std::string("scene ") + name + " has no \"objects\" list"));
        EXPECT_EQ(eng().activeScene().name(), name);
        EXPECT_EQ(eng().activeScene().rootCount(), 0u);
    }
    // An object made by code in the empty scene can be found and lives through a frame, which
    // shows that the scene is a working one and not a leftover.
    Object::Create("Still")->AddComponent<Sample>();
    EXPECT_NO_THROW(Frames(1));
    EXPECT_NE(eng().FindObject("Still"), nullptr);
}

// With a bound of 3, the first copy would wake and make the second, the second the third, and the
// fourth would be refused, after which the calls return one by one. The refusal reaches only the
// innermost caller, so the outermost call still gives its object.
TEST_F(SceneBuilderTest, ACopyThatCopiesItselfAsItWakesIsStoppedAtTheBound) {
    engine::Resources::Override("Loops/Copier", R"({"name": "Copier", "components": [{"type": "SelfCopier"}]})");
    Object* first = eng().Instantiate("Loops/Copier", engine::Vec3{});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Logged("Loops/Copier: a copy made while " + std::to_string(engine::kMaxBuildNesting) +
                       " others are under way"));
    // The copies are made without a parent, so they are all roots and none can hide below another.
    // The count includes the first one, which is why it equals the bound and not one more.
    std::size_t copies = 0;
    for (std::size_t i = 0; i < eng().activeScene().rootCount(); ++i)
        if (eng().activeScene().root(i)->name() == "Copier") ++copies;
    EXPECT_EQ(copies, static_cast<std::size_t>(engine::kMaxBuildNesting));
    EXPECT_NO_THROW(Frames(1));
}

// Throws from two places the engine calls into. Reading the fields throws each time, while waking
// throws only when switched on, so the two can be tested apart.
class Thrower : public engine::Component {
public:
    void Awake() override {
        if (throwOnAwake) throw std::runtime_error("awake broke");
    }
    void Fields(engine::FieldSet&) override { throw std::runtime_error("fields broke"); }
    // Static because AddComponent wakes the component before it returns, which leaves no moment to
    // set a flag on the object itself. It is shared by all Throwers, so a test that sets it must
    // also clear it.
    static inline bool throwOnAwake = false;
};

TEST_F(SceneBuilderTest, ThrowingFieldsAttachmentAndMessageHandlersAreLoggedAndTheOthersRun) {
    engine::ComponentRegistry::Register<Thrower>("Thrower");
    // The Thrower comes first, so a count of 5 on the Sample shows that the exception ended only
    // the Thrower's reading and not that of the component list.
    Object* o = LoadOne(R"({"name": "a", "components": [{"type": "Thrower"}, {"type": "Sample", "count": 5}]})");
    EXPECT_TRUE(Logged("exception: fields broke"));
    EXPECT_EQ(SampleOf(o)->count, 5);

    Thrower::throwOnAwake = true;
    EXPECT_NO_THROW(o->AddComponent<Thrower>());
    Thrower::throwOnAwake = false;
    EXPECT_TRUE(Logged("exception: awake broke"));

    int heard = 0;
    // The failing handler is on the Sample from the scene, and the counting one on a Sample added
    // after it. The count of 1 is what shows that the exception did not end the sending.
    o->GetComponent<Sample>()->OnMessage("Ping", [](const std::any&) { throw std::runtime_error("handler broke"); });
    o->AddComponent<Sample>()->OnMessage("Ping", [&](const std::any&) { ++heard; });
    EXPECT_NO_THROW(o->SendMessage("Ping"));
    EXPECT_TRUE(Logged("exception: handler broke"));
    EXPECT_EQ(heard, 1) << "the next receiver still hears it";
    EXPECT_NO_THROW(Frames(1));
}

}  // namespace
