/*
 * Exercises loading scenes and templates from JSON through engine::SceneFile, and copying a live
 * object tree with Scene::instantiate. The fixture writes small JSON files into a temporary
 * folder, points the template library at its templates subfolder and loads scenes into one Engine.
 * Everything gathers plain values, an enum, references, lists and nested structs in one component,
 * so a single load can check them together. Failing input goes through loadError, which turns the
 * thrown ContentError into text that the table tests search for a place and a fault. Template
 * files are written before the scene that names them is loaded, because the loader reads them on
 * demand.
 */
#include "engine/core/SceneFile.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "tests/support/Journal.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using engine::ContentError;
using engine::Engine;
using engine::GameObject;

enum class Mood { Calm, Eager, Dizzy };
// Gives the names a file may use for Mood. The numbers have to match the enumerators, and the
// error for an unknown name lists the entries in this order: Calm, Eager, Dizzy.
template <> struct engine::EnumNames<Mood> {
    static constexpr std::array<engine::EnumEntry, 3> entries{{{"Calm", 0}, {"Eager", 1}, {"Dizzy", 2}}};
};

namespace {

// An element type for a list of structs. It reflects its fields as a component does, which lets
// the tests check that a reference inside a struct inside a vector is resolved on load and
// redirected on copy.
struct Step {
    float at = 0;
    std::string name;
    GameObject* where = nullptr;
    void reflect(engine::Fields& f) {
        f("at", at);
        f("name", name);
        f("where", where);
    }
};

// A component with one field for each kind of value under test. Defaults matter: a key left out of
// the JSON leaves the field at its default, or at the template's value when the component comes
// from a template.
class Everything : public engine::Component {
    ENGINE_COMPONENT(Everything)
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0};
    Mood mood = Mood::Calm;
    // References are written in the file as paths and stored as raw pointers. The component does
    // not own what they point to, and they stay null when the file does not set them.
    GameObject* target = nullptr;
    engine::Transform* anchor = nullptr;
    testsupport::Journal* journal = nullptr;
    std::vector<GameObject*> group;
    std::array<glm::vec3, 2> pair{};
    // Reflected with Access::Private, so a scene that sets it is refused with an error rather than
    // silently ignored.
    int secret = 7;
    std::vector<Step> steps;
    // The strings are the JSON keys. Changing one breaks the scene texts below, since a key that
    // matches no field is an error, as "speeed" shows.
    void reflect(engine::Fields& f) override {
        f("steps", steps);
        f("count", count);
        f("speed", speed);
        f("flag", flag);
        f("label", label);
        f("offset", offset);
        f("mood", mood);
        f("target", target);
        f("anchor", anchor);
        f("journal", journal);
        f("group", group);
        f("pair", pair);
        f("secret", secret, engine::Access::Private);
    }
};

struct SceneFileTest : ::testing::Test {
    Engine e;
    fs::path dir;
    void SetUp() override {
        testsupport::quiet(e);
        // The file names component types by string, so they have to be registered before a load; a
        // type that is not, such as "Warp", fails as an unknown component.
        e.registry().add<Everything>();
        e.registry().add<testsupport::Journal>();
        // Tags and layers named in a scene must exist in the project. These lines are why "floor"
        // and "Ground" load while "Boss" and "Lava" are refused, and why tests expect layer 9 for
        // "Ground".
        e.project().tags.push_back("floor");
        e.project().layers["Ground"] = 9;
        // The process id separates test processes that run at the same time, and the test name
        // separates the tests within one process.
        dir = fs::temp_directory_path() / ("lanechase-scenefile-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "templates");
        // Maps the template name X to templates/X.json. Null for a file that does not exist is
        // what ends up as the unknown template error for "Nope". The lambda uses the fixture's
        // engine and folder, so it is valid only while the fixture lives.
        e.templates().setLoader([this](std::string_view name) -> std::unique_ptr<GameObject> {
            const fs::path f = dir / "templates" / (std::string(name) + ".json");
            if (!fs::exists(f)) return nullptr;
            return engine::SceneFile(e).loadTemplate(f);
        });
    }
    void TearDown() override { fs::remove_all(dir); }
    // The name may include a subfolder, but that folder has to exist already; SetUp makes
    // templates. The stream is a temporary, so it is flushed and closed at the end of its
    // statement, before a caller reads the file.
    fs::path write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return p;
    }
    // Loads the text as a scene and returns the message of the ContentError it throws. If nothing
    // is thrown it records a failure and returns an empty string, so the caller's search fails as
    // well and the table goes on to its next case. Calls overwrite the same bad.json.
    std::string loadError(const std::string& text) {
        const fs::path p = write("bad.json", text);
        try {
            engine::SceneFile(e).loadScene(p);
        } catch (const ContentError& err) {
            // The error carries the file's path apart from its message, and it must be the path
            // given to loadScene.
            EXPECT_EQ(err.file(), p.string());
            return err.what();
        }
        ADD_FAILURE() << "no error for " << text;
        return {};
    }
};

TEST_F(SceneFileTest, LoadsObjectsFieldsAndReferences) {
    write("templates/Coin.json",
          R"({"object": {"name": "Coin", "layer": 9, "children": [{"name": "Gold-Bar"}]}})");
    // Paths take several forms here: "World/Road" starts at the scene's roots, "./Eye" at the
    // object holding the component, "/Eye" at the root of that object's tree, and "." is the
    // object itself. Player comes before World in the file, so its target can only be resolved
    // once the later root has been built.
    const auto p = write("scene.json", R"({"objects": [
      {"name": "Player", "tag": "floor", "layer": "Ground", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Everything", "count": 3, "speed": 2.5, "flag": true, "label": "hi",
                       "offset": [1, 0, -1], "mood": "Dizzy", "target": "World/Road", "journal": "./Eye", "anchor": "./Eye",
                       "group": [".", "/Eye", {"template": "Coin"}], "pair": [[1, 1, 1], [2, 2, 2]],
                       "steps": [{"at": 0.5, "name": "hop", "where": "./Eye"}, {"name": "land"}]}],
       "children": [{"name": "Eye", "components": [{"type": "Journal", "enabled": false}]}]},
      {"name": "World", "children": [{"name": "Road", "active": false}]}
    ]})");
    engine::SceneFile(e).loadScene(p);
    GameObject* player = e.scene().find("Player");
    ASSERT_NE(player, nullptr);
    auto* ev = player->getComponent<Everything>();
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(ev->count, 3);
    EXPECT_FLOAT_EQ(ev->speed, 2.5f);
    EXPECT_TRUE(ev->flag);
    EXPECT_EQ(ev->label, "hi");
    EXPECT_EQ(ev->offset, glm::vec3(1, 0, -1));
    EXPECT_EQ(ev->mood, Mood::Dizzy);
    EXPECT_EQ(ev->target, e.scene().find("World/Road")) << "forward references resolve";
    // The path "./Eye" yields what the field's type asks for: the Transform for anchor, the
    // Journal component for journal, and the object itself for where in the first step.
    EXPECT_EQ(ev->anchor, &e.scene().find("Player/Eye")->transform());
    ASSERT_NE(ev->journal, nullptr);
    EXPECT_FALSE(ev->journal->enabled());
    EXPECT_EQ(&ev->journal->gameObject(), e.scene().find("Player/Eye"));
    // ASSERT rather than EXPECT, because the lines below index the vector and a shorter one would
    // be read out of range.
    ASSERT_EQ(ev->group.size(), 3u);
    EXPECT_EQ(ev->group[0], player);
    EXPECT_EQ(ev->group[1], e.scene().find("Player/Eye"));
    // A template entry in a reference list gives the library's own object, not a copy placed in
    // the scene.
    EXPECT_EQ(ev->group[2], e.templates().get("Coin"));
    EXPECT_EQ(ev->pair[1], glm::vec3(2));
    ASSERT_EQ(ev->steps.size(), 2u);
    EXPECT_FLOAT_EQ(ev->steps[0].at, 0.5f);
    EXPECT_EQ(ev->steps[0].where, e.scene().find("Player/Eye")) << "references inside structs resolve";
    EXPECT_EQ(ev->steps[1].name, "land");
    EXPECT_EQ(player->layer(), 9);
    EXPECT_EQ(player->tag(), "floor");
    // A yaw of 90 degrees turns forward from +z to +x: (sin 90, 0, cos 90) is (1, 0, 0), up to
    // rounding.
    EXPECT_NEAR(player->transform().forward().x, 1.0f, 1e-5f);
    // The lookup has to return inactive objects too, otherwise Road could not be found here.
    EXPECT_FALSE(e.scene().find("World/Road")->activeSelf());
}

// A component entry whose type the template already has changes the copied component instead of
// replacing it. A therefore ends with count 5 from the scene and label "box" from the template.
TEST_F(SceneFileTest, TemplateInstanceOverridesItsComponents) {
    write(
        "templates/Crate.json",
        R"({"object": {"name": "Crate", "components": [{"type": "Everything", "count": 1, "label": "box"}]}})");
    // The second entry has no name and takes the template's, Crate. An entry with neither a name
    // nor a template is an error.
    const auto p = write("scene.json", R"({"objects": [
      {"name": "A", "template": "Crate", "components": [{"type": "Everything", "count": 5}]},
      {"template": "Crate"}]})");
    engine::SceneFile(e).loadScene(p);
    auto* a = e.scene().find("A")->getComponent<Everything>();
    EXPECT_EQ(a->count, 5);
    EXPECT_EQ(a->label, "box");
    ASSERT_NE(e.scene().find("Crate"), nullptr);
    // The plain copy still has the template's count of 1, so the 5 given to A stayed in A.
    EXPECT_EQ(e.scene().find("Crate")->getComponent<Everything>()->count, 1);
}

TEST_F(SceneFileTest, AmendmentsChangeChildrenOfATemplateCopyAndReachTheWholeScene) {
    write("templates/Cart.json", R"({"object": {"name": "Cart", "children": [
      {"name": "Wheel", "children": [{"name": "Hub", "components": [{"type": "Everything", "count": 1, "label": "hub"}]}]},
      {"name": "Seat"}]}})");
    // Amend paths start at the copy's root, A. Flag is listed by the scene, not by the template,
    // so listed children have to be added before amendments are applied. The Journal that Hub's
    // "/Flag" refers to is added by the third amendment, so references must be resolved after the
    // whole list has been applied. The leading slash means A, the root of Hub's tree, not Hub
    // itself.
    const auto p = write("scene.json", R"({"objects": [
      {"name": "A", "template": "Cart",
       "children": [{"name": "Flag"}],
       "amend": [
         {"path": "Wheel/Hub", "position": [0, 2, 0],
          "components": [{"type": "Everything", "count": 4, "target": "World/Road", "journal": "/Flag"}]},
         {"path": "Seat", "active": false, "tag": "floor", "components": [{"type": "Journal"}]},
         {"path": "Flag", "layer": "Ground", "components": [{"type": "Journal"}]}]},
      {"name": "B", "template": "Cart"},
      {"name": "World", "children": [{"name": "Road"}]}]})");
    engine::SceneFile(e).loadScene(p);
    auto* hub = e.scene().find("A/Wheel/Hub")->getComponent<Everything>();
    EXPECT_EQ(hub->count, 4);
    EXPECT_EQ(hub->label, "hub") << "fields not listed keep the template's values";
    EXPECT_EQ(hub->target, e.scene().find("World/Road")) << "a root built after the copy is found";
    ASSERT_NE(hub->journal, nullptr);
    EXPECT_EQ(&hub->journal->gameObject(), e.scene().find("A/Flag"));
    EXPECT_EQ(e.scene().find("A/Wheel/Hub")->transform().localPosition(), glm::vec3(0, 2, 0));
    GameObject* seat = e.scene().find("A/Seat");
    EXPECT_FALSE(seat->activeSelf());
    EXPECT_EQ(seat->tag(), "floor");
    // Seat has no components in the template, so an entry for a missing type adds the component.
    EXPECT_NE(seat->getComponent<testsupport::Journal>(), nullptr);
    EXPECT_EQ(e.scene().find("A/Flag")->layer(), 9) << "listed children can be amended too";

    auto* other = e.scene().find("B/Wheel/Hub")->getComponent<Everything>();
    EXPECT_EQ(other->count, 1) << "another copy of the template is untouched";
    EXPECT_EQ(other->target, nullptr);
    EXPECT_TRUE(e.scene().find("B/Seat")->activeSelf());
    const GameObject* proto = e.templates().get("Cart");
    EXPECT_EQ(proto->findChild("Wheel/Hub")->getComponent<Everything>()->count, 1) << "so is the template";
    EXPECT_EQ(proto->findChild("Seat")->getComponent<testsupport::Journal>(), nullptr);
}

// An amendment accepts fewer keys than an object entry: "name" and "template" are valid there but
// unknown here. An empty path is refused as well, so an amendment cannot address the copy's root.
TEST_F(SceneFileTest, BadAmendmentsNameTheFileThePlaceAndTheFault) {
    write("templates/Cart.json", R"({"object": {"name": "Cart", "children": [
      {"name": "Wheel", "components": [{"type": "Everything"}]}]}})");
    struct Case {
        const char* text;
        const char* expect;
    };
    // The expected texts fix how a place is written. Until the child is found, the fault is placed
    // at the entry, as in A.amend[0]; after that it is placed at the child's own path, as in
    // A/Wheel, followed by the component type and the field.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "template": "Cart", "amend": [{"path": "Wheel/Spoke", "active": false}]}]})",
         "A.amend[0]: no child at \"Wheel/Spoke\" to amend"},
        {R"({"objects": [{"name": "A", "template": "Cart", "amend": [{"path": "", "active": false}]}]})",
         "A.amend[0]: no child at \"\" to amend"},
        {R"({"objects": [{"name": "A", "template": "Cart", "amend": [{"active": false}]}]})",
         "A.amend[0]: an amendment needs a \"path\""},
        {R"({"objects": [{"name": "A", "template": "Cart", "amend": {"path": "Wheel"}}]})",
         "A.amend: must be an array"},
        {R"({"objects": [{"name": "A", "template": "Cart", "amend": [{"path": "Wheel", "name": "Tyre"}]}]})",
         "A/Wheel: unknown key \"name\""},
        {R"({"objects": [{"name": "A", "template": "Cart", "amend": [{"path": "Wheel", "template": "Cart"}]}]})",
         "A/Wheel: unknown key \"template\""},
        {R"({"objects": [{"name": "A", "template": "Cart", "amend": [{"path": "Wheel",
             "components": [{"type": "Everything", "target": "Nowhere/Thing"}]}]}]})",
         "A/Wheel:Everything.target: no object at \"Nowhere/Thing\""},
        {R"({"objects": [{"name": "A", "template": "Cart", "amend": [{"path": "Wheel",
             "components": [{"type": "Everything", "secret": 3}]}]}]})",
         "A/Wheel:Everything.secret: is not a field the scene may set"},
    };
    for (const auto& c : cases) {
        const std::string msg = loadError(c.text);
        // Searches for a part of the message, so the text around it may change without breaking
        // the table.
        EXPECT_NE(msg.find(c.expect), std::string::npos)
            << "got: " << msg << "\nexpected to contain: " << c.expect;
    }
    // The cases share one engine, so a single count at the end covers them all. It includes the
    // case with the missing target, which can only be detected after the scene's objects are
    // known.
    EXPECT_EQ(e.scene().objectCount(), 0u) << "a bad file adds nothing to the scene";
}

TEST_F(SceneFileTest, BadFilesNameTheFileThePlaceAndTheFault) {
    struct Case {
        const char* text;
        const char* expect;
    };
    // Values are checked strictly, not converted: 2.5 is refused for an integer instead of being
    // rounded, offset needs 3 numbers and pair exactly 2 entries. A path that finds an object can
    // still fail, as journal does when "A" has no Journal. Faults inside a list carry the index,
    // as in steps[0].
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "target": "Nowhere/Thing"}]}]})",
         "A:Everything.target: no object at \"Nowhere/Thing\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Warp"}]}]})",
         "A:Warp: unknown component \"Warp\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "count": "three"}]}]})",
         "A:Everything.count: expected an integer, got a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "count": 2.5}]}]})",
         "A:Everything.count: expected an integer"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Everything", "offset": [1, 2]}]}]}]})",
         "A/B:Everything.offset: expected an array of 3 numbers"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "mood": "Grumpy"}]}]})",
         "\"Grumpy\" is not one of Calm, Eager, Dizzy"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "speeed": 1}]}]})",
         "A:Everything: unknown field \"speeed\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "secret": 1}]}]})",
         "A:Everything.secret: is not a field the scene may set"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "journal": "A"}]}]})",
         "\"A\" has no Journal component"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "pair": [[1, 1, 1]]}]}]})",
         "needs exactly 2 entries"},
        {R"({"objects": [{"name": "A", "layer": "Lava"}]})", "A.layer: unknown layer \"Lava\""},
        {R"({"objects": [{"name": "A", "tag": "Boss"}]})", "A.tag: unknown tag \"Boss\""},
        {R"({"objects": [{"name": "A", "colour": "red"}]})", "A: unknown key \"colour\""},
        {R"({"objects": [{"name": "A", "template": "Nope"}]})", "unknown template \"Nope\""},
        {R"({"objects": [{"components": []}]})", "an object needs a \"name\""},
        {R"({"objects": [{"name": "A"})", "is not valid JSON"},
        {R"({"things": []})", "needs an \"objects\" array"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "steps": [{"at": 1, "jump": 2}]}]}]})",
         "A:Everything.steps[0]: unknown field \"jump\""},
    };
    for (const auto& c : cases) {
        const std::string msg = loadError(c.text);
        EXPECT_NE(msg.find(c.expect), std::string::npos)
            << "got: " << msg << "\nexpected to contain: " << c.expect;
    }
    EXPECT_EQ(e.scene().objectCount(), 0u) << "a bad file adds nothing to the scene";
}

TEST_F(SceneFileTest, InstantiatePointsInnerReferencesAtTheCopy) {
    GameObject* outside = &e.scene().createObject("Outside");
    // The prototype is built in code, owned by the test and never put in a scene. That makes it
    // possible to check that copying leaves it alone.
    auto proto = std::make_unique<GameObject>("Proto");
    // The child moves into the prototype, which owns it from here on. The returned reference stays
    // valid while the prototype lives, so the pointers set below lead into its own tree.
    GameObject& eye = proto->addChild(std::make_unique<GameObject>("Eye"));
    auto& j = eye.addComponent<testsupport::Journal>();
    auto& ev = proto->addComponent<Everything>();
    ev.target = outside;
    ev.journal = &j;
    ev.anchor = &eye.transform();
    // Mixes the root, a descendant and an outsider: in the copy the first two must become the
    // copy's own objects, while the third must stay the same pointer.
    ev.group = {proto.get(), &eye, outside};
    ev.count = 42;
    ev.steps = {Step{1, "a", &eye}};
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation and the copy is only
    // moved.
    GameObject& copy = e.scene().instantiate(*proto, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* cev = copy.getComponent<Everything>();
    EXPECT_EQ(copy.name(), "Proto(Clone)");
    EXPECT_EQ(cev->count, 42);
    EXPECT_EQ(cev->target, outside) << "references out of the tree are kept";
    EXPECT_EQ(&cev->journal->gameObject(), copy.findChild("Eye"));
    EXPECT_EQ(cev->anchor, &copy.findChild("Eye")->transform());
    EXPECT_EQ(cev->group[0], &copy);
    EXPECT_EQ(cev->group[1], copy.findChild("Eye"));
    EXPECT_EQ(cev->group[2], outside);
    EXPECT_EQ(cev->steps[0].where, copy.findChild("Eye")) << "references inside structs follow the copy";
    EXPECT_EQ(copy.transform().position(), glm::vec3(5, 0, 0));
    EXPECT_TRUE(e.log().contains("j.awake")) << "the copy woke";
    // Instantiating must not adopt the prototype; it still belongs to no scene.
    EXPECT_EQ(proto->scene(), nullptr);
}

} // namespace
