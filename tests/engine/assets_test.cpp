/*
 * Builds live object trees from JSON template and scene files and checks them field by field, down
 * to the exact text of each fault. The fixture registers two small component types, a test writes
 * its files into a temporary folder, and the library reads them and creates objects in a world.
 * The components note in Awake what their fields held at that moment, which lets the tests check
 * the order of loading as well as its result. Later tests copy such trees directly or through the
 * library's bounded store of prepared templates, and compare the copies with plain builds. A file
 * has to be written before the first build that names it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/assets/asset_library.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "support/temp_dir.h"

namespace fw {
namespace {

enum class WireColor { Red, Blue, Yellow };

}  // namespace

// An explicit specialization has to sit in a namespace that encloses the primary template, so the
// unnamed namespace is closed for it and opened again below. It also has to come before the first
// use that needs the names, which is the registration of Wire's color.
template <>
struct EnumNames<WireColor> {
  // The order of this table is visible: the fault for an unknown value lists the names as "known:
  // Red, Blue, Yellow".
  static constexpr std::pair<std::string_view, WireColor> values[] = {
      {"Red", WireColor::Red}, {"Blue", WireColor::Blue}, {"Yellow", WireColor::Yellow}};
};

namespace {

// A plain record used as one field of a component. It lists its own fields, so a file can give it
// as a nested object, and a fault inside it is named with a dotted path such as 'plan.time'.
struct Cut {
  float time = 0.f;
  WireColor color = WireColor::Red;
  static void Describe(RecordFields<Cut>& f) { f.Field("time", &Cut::time).Field("color", &Cut::color); }
};

// Covers the value kinds a file can hold: an enum, a colour, a whole number, a flag and a nested
// record. The defaults differ from what the panel template gives W1, so a color, strands or plan
// value that was not read shows up.
class Wire : public Component {
  FW_COMPONENT(Wire)
 public:
  WireColor color = WireColor::Red;
  glm::vec4 tint{1.f};
  int strands = 1;
  bool cut = false;
  Cut plan;

 protected:
  void Awake() override { awakeSawTint = tint; }

 public:
  // Starts at zero while tint starts at one, so a red of 1 here means Awake has run.
  glm::vec4 awakeSawTint{0.f};
};

// Covers the reference kinds: a list of components, an object and a transform. The pointers are
// plain and own nothing; the objects belong to the world.
class Panel : public Component {
  FW_COMPONENT(Panel)
 public:
  std::vector<Wire*> wires;
  GameObject* lid = nullptr;
  Transform* anchor = nullptr;
  std::string label = "panel";
  GameObject* awakeSawLid = nullptr;

 protected:
  // Keeps the lid as Awake found it. If references were filled in after waking, this would stay
  // null while lid is set.
  void Awake() override { awakeSawLid = lid; }
};

class AssetsTest : public ::testing::Test {
 protected:
  // The library member already exists when this body runs, so the tests rely on it seeing types
  // registered after its own construction. awakeSawTint and awakeSawLid are left unregistered on
  // purpose of the checks: only Awake writes them, so no file or copy can fill them in.
  AssetsTest() {
    registry.Register<Wire>()
        .Field("color", &Wire::color)
        .Field("tint", &Wire::tint)
        .Field("strands", &Wire::strands)
        .Field("cut", &Wire::cut)
        .Field("plan", &Wire::plan);
    registry.Register<Panel>()
        .Field("wires", &Panel::wires)
        .Field("lid", &Panel::lid)
        .Field("anchor", &Panel::anchor)
        .Field("label", &Panel::label);
  }

  // Builds a root object, with no parent, in the fixture's world. The error text is copied out
  // after a success too, so a caller's old text is overwritten.
  GameObject* Build(const std::string& name, std::string* error = nullptr) {
    std::string err;
    GameObject* o = library.Instantiate(world, name, nullptr, &err);
    if (error) *error = err;
    return o;
  }

  // Members are constructed in this order and destroyed in reverse. The library takes the folder
  // and the registry, so both stand above it, and the world with its objects goes first at the
  // end.
  test::TempDir dir;
  ComponentRegistry registry;
  AssetLibrary library{dir.str(), registry};
  World world;
};

// The Panel component refers to objects that appear further down the text, so references can only
// be resolved once the whole tree exists. W1 and the lid are found by id, W2 by path, and "."
// means the panel's own object. The two wires also use the two colour forms, a hex string with
// alpha and an array of three numbers.
constexpr const char* kPanel = R"({
  "name": "Panel", "position": [1, 2, 3], "rotation": [0, 90, 0],
  "components": [ { "type": "Panel", "label": "main",
                    "wires": [ {"ref": "w1"}, {"path": "Wires/W2"} ],
                    "lid": {"ref": "lid"}, "anchor": {"path": "."} } ],
  "children": [
    { "name": "Lid", "id": "lid", "layer": "Ignore Raycast", "active": false },
    { "name": "Wires", "children": [
      { "name": "W1", "id": "w1", "components": [ { "type": "Wire", "color": "Blue", "tint": "#FF000080",
                                                     "strands": 3, "plan": {"time": 1.5, "color": "Yellow"} } ] },
      { "name": "W2", "components": [ { "type": "Wire", "enabled": false, "tint": [0, 1, 0] } ] } ] } ]
})";

// One build of the template is checked from the root's pose down to single fields, then for what
// the components saw when they woke.
TEST_F(AssetsTest, TemplateBuildsObjectsComponentsFieldsAndReferences) {
  dir.Write("templates/panel.json", kPanel);
  GameObject* root = Build("panel");
  ASSERT_NE(root, nullptr);
  auto* panel = root->GetComponent<Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->label, "main");
  EXPECT_FLOAT_EQ(root->transform().localPosition().y, 2.f);
  // A yaw of 90 degrees turns forward from +Z to +X.
  EXPECT_NEAR(root->transform().forward().x, 1.f, 1e-5f);

  ASSERT_EQ(panel->wires.size(), 2u);
  Wire* w1 = panel->wires[0];
  // The list holds a component, so the id "w1" leads to the object and then to the Wire on it.
  // Comparing addresses shows it is the same object that the path finds.
  EXPECT_EQ(&w1->gameObject(), &root->transform().Find("Wires/W1")->gameObject());
  EXPECT_EQ(w1->color, WireColor::Blue);
  EXPECT_EQ(w1->strands, 3);
  // The last hex pair, 80, is 128 of 255, or about 0.502.
  EXPECT_NEAR(w1->tint.a, 128.f / 255.f, 1e-6f);
  EXPECT_EQ(w1->plan.color, WireColor::Yellow);
  EXPECT_FLOAT_EQ(w1->plan.time, 1.5f);
  // "enabled" is not among Wire's registered fields, yet the file may set it on a component.
  EXPECT_FALSE(panel->wires[1]->enabled());
  // A tint of three numbers leaves alpha at 1.
  EXPECT_FLOAT_EQ(panel->wires[1]->tint.a, 1.f);
  EXPECT_EQ(panel->anchor, &root->transform());

  GameObject* lid = panel->lid;
  EXPECT_EQ(lid->layer(), Layers::IgnoreRaycast);
  EXPECT_FALSE(lid->activeSelf());
  // Awake comes after every field and reference is in place.
  EXPECT_EQ(panel->awakeSawLid, lid);
  EXPECT_NEAR(w1->awakeSawTint.r, 1.f, 1e-6f);
}

// Two builds from one file must share nothing: each panel's references lead into its own tree.
TEST_F(AssetsTest, EachInstanceIsADeepCopyWithItsOwnReferences) {
  dir.Write("templates/panel.json", kPanel);
  GameObject* a = Build("panel");
  GameObject* b = Build("panel");
  ASSERT_TRUE(a && b);
  auto* pa = a->GetComponent<Panel>();
  auto* pb = b->GetComponent<Panel>();
  EXPECT_NE(pa->wires[0], pb->wires[0]);
  EXPECT_TRUE(pb->wires[0]->gameObject().transform().IsChildOf(&b->transform()));
  // Writes through one copy and reads the other, which still has the 3 strands from the file.
  pa->wires[0]->strands = 9;
  EXPECT_EQ(pb->wires[0]->strands, 3);
}

// A reference to something inside the copied tree must lead to its counterpart in the copy, and
// one that leaves the tree must stay as it is.
TEST_F(AssetsTest, CloningRemapsInnerReferencesAndKeepsOuterOnes) {
  dir.Write("templates/panel.json", kPanel);
  GameObject* original = Build("panel");
  ASSERT_NE(original, nullptr);
  GameObject* outside = world.CreateObject("Outside");
  // The template set the anchor to the panel's own transform. Pointing it at an unrelated object
  // gives the copy one outer reference to keep.
  original->GetComponent<Panel>()->anchor = &outside->transform();

  GameObject* copy = CloneObject(world, registry, *original, nullptr);
  ASSERT_NE(copy, nullptr);
  auto* p = copy->GetComponent<Panel>();
  EXPECT_EQ(p->label, "main");
  EXPECT_TRUE(p->lid->transform().IsChildOf(&copy->transform()));
  EXPECT_FALSE(p->lid->activeSelf());
  EXPECT_TRUE(p->wires[1]->gameObject().transform().IsChildOf(&copy->transform()));
  EXPECT_FALSE(p->wires[1]->enabled());
  EXPECT_EQ(p->wires[0]->plan.color, WireColor::Yellow);
  EXPECT_EQ(p->anchor, &outside->transform());
  // The copy woke after its references were remapped, so it saw its own lid and not null or the
  // original's.
  EXPECT_EQ(p->awakeSawLid, p->lid);
}

TEST_F(AssetsTest, ACopyCanLeaveSubtreesOutAndTheirReferencesReadNull) {
  dir.Write("templates/panel.json", kPanel);
  GameObject* original = Build("panel");
  ASSERT_NE(original, nullptr);
  // Taken before the copy so the predicate can pick out exactly this object by address.
  GameObject* w2 = &original->transform().Find("Wires/W2")->gameObject();
  // The predicate returns true for an object to leave out.
  GameObject* copy = CloneObject(world, registry, *original, nullptr, nullptr,
                                 [w2](const GameObject& o) { return &o == w2; });
  ASSERT_NE(copy, nullptr);
  auto* p = copy->GetComponent<Panel>();
  EXPECT_EQ(copy->transform().Find("Wires/W2"), nullptr);
  // The list keeps its length and the lost reference becomes a null entry, so the other entries
  // keep their index.
  ASSERT_EQ(p->wires.size(), 2u);
  EXPECT_TRUE(p->wires[0]->transform().IsChildOf(&copy->transform()));
  EXPECT_EQ(p->wires[1], nullptr);  // not the original's W2
  EXPECT_TRUE(p->lid->transform().IsChildOf(&copy->transform()));
}

TEST_F(AssetsTest, PreparedCopiesMatchABuildInOrderAndStateAndAFailureIsNotKept) {
  // The outer node adds a component to a nested template's root: a build
  // makes the nested tree's components before it.
  dir.Write("templates/panel.json", kPanel);
  // The order matters here. A copy that simply walked the tree would make the 7-strand Wire right
  // after the Panel component on the same object, before those of W1 and W2, while a build makes
  // it after them.
  dir.Write("templates/box.json", R"({"name": "Box", "children": [
    {"template": "panel", "components": [ {"type": "Wire", "strands": 7} ]},
    {"name": "Tail", "components": [ {"type": "Wire"} ]} ]})");
  // Lists a tree's components as "path:type" in the order they were created. The walk goes through
  // an explicit stack and visits siblings in no useful order, which the sort by creation number
  // makes up for.
  auto creationOrder = [](GameObject& root) {
    std::vector<std::pair<std::uint64_t, std::string>> out;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      std::string path = o->name();
      // Climbs to the topmost ancestor and puts each name in front, giving for example
      // "Box/Panel/Wires/W1".
      for (Transform* t = o->transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
      for (auto& c : o->components()) out.emplace_back(c->creationNumber(), path + ":" + std::string(c->typeName()));
      for (Transform* ch : o->transform().children()) stack.push_back(&ch->gameObject());
    }
    // Pairs sort by their first part, the creation number. The numbers are then dropped, because
    // they differ between copies while the sequence of names must not.
    std::sort(out.begin(), out.end());
    std::vector<std::string> names;
    for (auto& [n, name] : out) names.push_back(name);
    return names;
  };
  // The plain build is the yardstick for both prepared ones. The second prepared copy is made when
  // the template is already prepared, so both the first use and a repeated one are covered.
  GameObject* built = library.Instantiate(world, "box", nullptr, nullptr);
  GameObject* first = library.InstantiatePrepared(world, "box", nullptr, nullptr);
  GameObject* second = library.InstantiatePrepared(world, "box", nullptr, nullptr);
  ASSERT_TRUE(built && first && second);
  EXPECT_EQ(creationOrder(*first), creationOrder(*built));
  EXPECT_EQ(creationOrder(*second), creationOrder(*built));
  auto* panel = second->transform().Find("Panel")->gameObject().GetComponent<Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->awakeSawLid, panel->lid);  // woken with its references in place
  EXPECT_TRUE(panel->lid->transform().IsChildOf(&second->transform()));
  // The Wire added by the outer node arrives with its own value, 7 instead of the default 1.
  EXPECT_EQ(panel->gameObject().GetComponents<Wire>().back()->strands, 7);
  // The prototypes are not in this world.
  EXPECT_EQ(world.FindObjectsOfType<Panel>(true).size(), 3u);

  std::string error;
  LogCapture capture;  // the failed build logs its fault
  // No such file exists yet, so the build fails and the error names the template.
  EXPECT_EQ(library.InstantiatePrepared(world, "later", nullptr, &error), nullptr);
  EXPECT_NE(error.find("later"), std::string::npos);
  // With the file now in place the same name must succeed, so the earlier failure cannot have been
  // remembered.
  dir.Write("templates/later.json", R"({"name": "Later"})");
  EXPECT_NE(library.InstantiatePrepared(world, "later", nullptr, nullptr), nullptr);
}

TEST_F(AssetsTest, PreparedTemplatesStayWithinTheirBoundAndARebuiltOneMakesTheSameObjects) {
  // Many bombs, each with its own strands, all nesting one shared panel.
  dir.Write("templates/panel.json", kPanel);
  // Far more templates than the limit of 3 set below, so most of them are dropped again during the
  // loop.
  constexpr int kBombs = 12;
  for (int i = 0; i < kBombs; ++i)
    dir.Write("templates/bomb_" + std::to_string(i) + ".json",
              R"({"name": "Bomb)" + std::to_string(i) + R"(", "children": [ {"template": "panel"},
                 {"name": "Tail", "components": [ {"type": "Wire", "strands": )" +
                  std::to_string(100 + i) + R"(} ]} ]})");
  // Names, poses, components and their fields, with references as paths
  // inside the copy: what a copy is made of.
  auto describe = [](GameObject& root) {
    // Gives an object's path from the copy's root, such as "/Bomb1/Panel/Lid". If the climb ends
    // without meeting the root, the path is marked "outside:", so a pointer into another copy or a
    // prototype changes the description.
    auto pathOf = [&root](const GameObject* o) -> std::string {
      if (!o) return "null";
      std::string path;
      for (const Transform* t = &o->transform(); t; t = t->parent()) {
        path = "/" + t->gameObject().name() + path;
        if (&t->gameObject() == &root) return path;
      }
      return "outside:" + path;
    };
    std::vector<std::string> out;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      std::string line = pathOf(o) + " active=" + std::to_string(o->activeSelf()) +
                         " layer=" + std::to_string(o->layer()) +
                         " y=" + std::to_string(o->transform().localPosition().y);
      for (auto& c : o->components()) {
        line += " " + std::string(c->typeName()) + (c->enabled() ? "+" : "-");
        // The numbers are strands, colour, the green part of the tint and the planned time.
        // Strands differ from bomb to bomb, so one bomb's data turning up in another is noticed.
        if (auto* w = dynamic_cast<Wire*>(c.get()))
          line += std::to_string(w->strands) + "/" + std::to_string(static_cast<int>(w->color)) + "/" +
                  std::to_string(w->tint.g) + "/" + std::to_string(w->plan.time);
        if (auto* p = dynamic_cast<Panel*>(c.get())) {
          line += p->label + " lid=" + pathOf(p->lid) + " anchor=" + pathOf(p->anchor ? &p->anchor->gameObject() : nullptr);
          // Null entries are written as "null", so a lost wire shows too.
          for (Wire* w : p->wires) line += " wire=" + pathOf(w ? &w->gameObject() : nullptr);
        }
      }
      out.push_back(line);
      for (Transform* ch : o->transform().children()) stack.push_back(&ch->gameObject());
    }
    return out;
  };
  auto name = [](int i) { return "bomb_" + std::to_string(i); };

  library.SetPreparedLimit(3);
  std::vector<GameObject*> copies;
  // Each description is taken right after its copy is made, while its prototype is still held, and
  // serves below as the expected text.
  std::vector<std::vector<std::string>> firstLooks;
  for (int i = 0; i < kBombs; ++i) {
    GameObject* copy = library.InstantiatePrepared(world, name(i), nullptr, nullptr);
    ASSERT_NE(copy, nullptr) << name(i);
    copies.push_back(copy);
    firstLooks.push_back(describe(*copy));
    EXPECT_LE(library.PreparedCount(), 3u) << "after " << name(i);
    // The template just prepared is itself among those kept; making room removes older ones.
    EXPECT_TRUE(library.IsPrepared(name(i)));
  }
  EXPECT_FALSE(library.IsPrepared(name(0)));
  // Copies whose prototypes went are whole and point only into themselves.
  for (int i = 0; i < kBombs; ++i) EXPECT_EQ(describe(*copies[static_cast<size_t>(i)]), firstLooks[static_cast<size_t>(i)]);

  // The least recently used goes first: a bomb prepared again stays.
  ASSERT_NE(library.InstantiatePrepared(world, name(kBombs - 3), nullptr, nullptr), nullptr);
  // After the loop bombs 9, 10 and 11 are prepared. Using 9 again makes 10 the oldest, so
  // preparing bomb 0 pushes out 10 and keeps 9.
  ASSERT_NE(library.InstantiatePrepared(world, name(0), nullptr, nullptr), nullptr);
  EXPECT_TRUE(library.IsPrepared(name(kBombs - 3)));
  EXPECT_FALSE(library.IsPrepared(name(kBombs - 2)));

  // A bomb prepared again after it went builds what it built the first time,
  // and as a plain build does; the shared panel stays read (its file is gone).
  std::filesystem::remove(dir.path() / "templates/panel.json");
  // Bomb 1 was dropped long ago and has to be prepared afresh. Its own file is still there, but
  // the panel nested in it can only come from what the library has already read.
  GameObject* again = library.InstantiatePrepared(world, name(1), nullptr, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(describe(*again), firstLooks[1]);
  GameObject* built = library.Instantiate(world, name(1), nullptr, nullptr);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(describe(*built), firstLooks[1]);
  EXPECT_LE(library.PreparedCount(), 3u);

  // A lower bound drops the oldest at once; 0 keeps everything.
  library.SetPreparedLimit(1);
  EXPECT_EQ(library.PreparedCount(), 1u);
  // Bombs 9, 0 and 1 were held, with 1 used last, so 1 is the one that stays.
  EXPECT_TRUE(library.IsPrepared(name(1)));
  library.SetPreparedLimit(0);
  for (int i = 2; i < 6; ++i) ASSERT_NE(library.InstantiatePrepared(world, name(i), nullptr, nullptr), nullptr);
  // Bomb 1 plus bombs 2 to 5 make five. The nested panel is not counted as a prepared template of
  // its own.
  EXPECT_EQ(library.PreparedCount(), 5u);
}

// Each case is a broken file and a part of the message it must produce. They range from wrong
// value types and unknown names to unresolved references, a number too large for a double, a
// template that nests itself and text that is not complete JSON.
TEST_F(AssetsTest, FaultsNameFileObjectComponentAndFieldAndLeaveNothingBehind) {
  // expected is searched for inside the message, so a case can give just the part that matters to
  // it.
  struct Case {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"name": "A", "components": [{"type": "Wire", "strands": "three"}]})",
       "templates/bad.json: object 'A' component 'Wire' field 'strands': expected a whole number, got a string"},
      {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Wire", "plan": {"time": true}}]}]})",
       "object 'A/B' component 'Wire' field 'plan.time': expected a number"},
      {R"({"name": "A", "components": [{"type": "Wire", "color": "Green"}]})",
       "unknown value \"Green\" (known: Red, Blue, Yellow)"},
      {R"({"name": "A", "components": [{"type": "Wire", "colour": "Red"}]})", "field 'colour': unknown field"},
      {R"({"name": "A", "components": [{"type": "Engine"}]})", "component 'Engine': unknown component type"},
      {R"({"name": "A", "components": [{"type": "Panel", "lid": {"ref": "nope"}}]})",
       "field 'lid': no object with id \"nope\""},
      {R"({"name": "A", "components": [{"type": "Panel", "wires": [{"path": "."}]}]})",
       "field 'wires[0]': object 'A' has no component of the field's type"},
      // The list is dropped; its first reference must not be written into it later.
      {R"({"name": "A", "components": [{"type": "Panel", "wires": [{"ref": "w"}, 7]}],
           "children": [{"name": "W", "id": "w", "components": [{"type": "Wire"}]}]})",
       "field 'wires[1]': expected a reference"},
      {R"({"name": "A", "layer": "Sky"})", "field 'layer': unknown layer \"Sky\""},
      {R"({"name": "A", "position": [1, 2]})", "expected a 3D vector (an array of 3 numbers), got an array of 2"},
      {R"({"name": "A", "scale": [1, 2, 1e400]})", "templates/bad.json"},
      {R"({"name": "A", "children": [ {"name": "B", "id": "x"}, {"name": "C", "id": "x"} ]})",
       "id \"x\" is used twice"},
      {R"({"name": "A", "template": "bad"})", "templates nest too deep"},
      {R"({"name": "A", "template": "../../etc/passwd"})", "is not a valid template name"},
      {R"({"name": "A", "components": [ {"type": "Wire"} ], )", "templates/bad.json"},
      {R"([1, 2])", "a template file holds one object node"},
  };
  // Every case gets its own folder, library and world. The file name is the same each time, so a
  // shared library could answer from an earlier read, and a shared world would blur the object
  // count.
  for (const Case& c : cases) {
    test::TempDir d;
    d.Write("templates/bad.json", c.json);
    AssetLibrary lib(d.str(), registry);
    World w;
    LogCapture capture;
    std::string error;
    EXPECT_EQ(lib.Instantiate(w, "bad", nullptr, &error), nullptr) << c.json;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "error was: " << error;
    // Nothing may remain in the world, even when the fault lies in a child such as 'A/B' and its
    // parent was fine.
    EXPECT_EQ(w.ObjectCount(), 0) << c.json;
  }
}

TEST_F(AssetsTest, ScenesBuildRootsAndNestedTemplatesThroughTheSceneSource) {
  dir.Write("templates/panel.json", kPanel);
  // The nested node overrides the template's own root values: the object is called "Left" instead
  // of "Panel" and sits at x -2 instead of 1.
  dir.Write("scenes/Game.json", R"({"objects": [
    {"name": "Camera", "tag": "MainCamera"},
    {"name": "Holder", "children": [ {"template": "panel", "name": "Left", "position": [-2, 0, 0]} ]}
  ]})");
  // The world asks its scene source for a scene by name, so the source has to be set before the
  // load.
  AssetSceneSource source(library);
  world.SetSceneSource(&source);
  ASSERT_TRUE(world.LoadSceneNow("Game", LoadSceneMode::Single));
  GameObject* left = world.Find("Left");
  ASSERT_NE(left, nullptr);
  // Holder gives no position of its own, so the local x of -2 is also the world x.
  EXPECT_FLOAT_EQ(left->transform().position().x, -2.f);
  EXPECT_NE(left->GetComponent<Panel>()->lid, nullptr);
  EXPECT_EQ(world.FindWithTag("MainCamera")->name(), "Camera");
  // Camera and Holder are the roots; Left is a child and does not count.
  EXPECT_EQ(world.RootObjects(world.activeScene()).size(), 2u);

  std::string error;
  // A Single load replaces the current scene, so a bad name has to be refused before the old
  // objects are removed.
  EXPECT_FALSE(world.LoadSceneNow("../Game", LoadSceneMode::Single, &error));
  EXPECT_NE(world.Find("Left"), nullptr);  // the failed load kept the scene
}

// Names come from files and callers and are turned into paths, so their form is checked without
// touching the disk.
TEST(AssetNamesTest, OnlyPlainRelativeNamesReachTheAssetsFolder) {
  for (const char* ok : {"bomb", "bombs/small_1", "ui/Game Screen", "a.b"})
    EXPECT_TRUE(AssetLibrary::IsSafeName(ok)) << ok;
  // Refused are empty names, absolute paths, "." or ".." as a whole segment, empty segments,
  // backslashes, control characters and colons. A dot inside a segment is fine, as in "a.b" above.
  for (const char* bad : {"", "/etc/passwd", "../x", "a/../../b", "a//b", "a/./b", "a\\b", "a\nb", "c:x"})
    EXPECT_FALSE(AssetLibrary::IsSafeName(bad)) << bad;
}

}  // namespace
}  // namespace fw
