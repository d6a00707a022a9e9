// The shipped texts as a player meets them: every one has its English and
// Chinese entry in the texts table, and every interface and bomb is readable
// on a phone (text sizes, touch targets) as the templates and scenes stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/asset_library.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "meta/localization.h"
#include "root/game_app.h"
#include "workshop/cash_machine.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

const std::string kAssets = FW_SOURCE_DIR "/assets";
// Every language the game ships; each needs a text for every term.
const char* const kLanguages[] = {"en", "zh"};

// Interface texts are measured in the 1080x1920 reference canvas; world texts
// in pixels of a 720x1280 screen from the game's own camera.
constexpr float kMinInterfaceText = 28.f;
constexpr float kMinTouchTarget = 120.f;
constexpr float kMinWorldTextPixels = 19.f;
constexpr float kScreenHeight = 1280.f;

Localization ShippedTable() {
  const JsonParseResult parsed = ParseJsonFile(kAssets + "/" + Localization::kFile);
  EXPECT_TRUE(parsed.ok()) << parsed.error;
  Localization table;
  std::vector<std::string> errors;
  EXPECT_TRUE(Localization::Read(parsed.value, Localization::kFile, &table, &errors));
  for (const auto& e : errors) ADD_FAILURE() << e;
  return table;
}

// A text a player reads as words: two letters in a row, or any character
// beyond ASCII. A bomb's serial plate ("FW-012") is a part number, the same
// in every language.
bool IsWords(const std::string& text) {
  static const std::regex words("[A-Za-z]{2}|[^\\x00-\\x7f]");
  static const std::regex serial("^FW-[0-9]+$");
  return std::regex_search(text, words) && !std::regex_match(text, serial);
}

// Every shipped template and scene file, relative to the assets folder.
std::vector<std::string> ShippedFiles(const std::string& under) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(kAssets + "/" + under))
    if (e.is_regular_file() && e.path().extension() == ".json")
      out.push_back(fs::relative(e.path(), kAssets).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The texts a template shows: those of its text components, a bomb's tip, the
// colour cue's name (its letter in brackets stays) and the module names the
// instructions write in capitals.
void ForEachText(const Json& node, const std::function<void(const std::string&)>& f) {
  if (node.is_object()) {
    const auto type = node.find("type");
    if (type != node.end() && type->is_string() && (*type == "UiText" || *type == "TextMesh")) {
      const auto text = node.find("text");
      if (text != node.end() && text->is_string()) f(text->get<std::string>());
    }
    for (const auto& [k, v] : node.items()) {
      if (!v.is_string() || v.get<std::string>().empty()) continue;
      const std::string text = v.get<std::string>();
      if (k == "extraInstructions") f(text);
      if (k == "colourCue") f(text.substr(0, text.rfind(" (")));
      if (k == "label" || k == "switchLabel" || k == "pressureLabel" || k == "colorName" || k == "instructionsName")
        f(Upper(text));
    }
    for (const auto& [k, v] : node.items()) ForEachText(v, f);
  } else if (node.is_array()) {
    for (const auto& v : node) ForEachText(v, f);
  }
}

TEST(ShippedTextsTest, EveryTermHasAnEnglishAndAChineseTextAndEveryShownTextIsATerm) {
  const Localization table = ShippedTable();
  ASSERT_FALSE(table.terms().empty());
  for (const auto& [term, texts] : table.terms())
    for (const char* language : kLanguages) {
      const auto it = texts.find(language);
      EXPECT_TRUE(it != texts.end() && !it->second.empty())
          << "'" << term << "' has no \"" << language << "\" text in " << Localization::kFile
          << ": add one beside the others";
    }

  // A placeholder a screen shows until its code writes a number into a term
  // ("LEVEL 1" of "Level {0}") is that term.
  auto isTerm = [&](const std::string& text) {
    if (table.Has(text)) return true;
    for (const auto& [term, texts] : table.terms()) {
      const std::string& english = texts.at(table.defaultLanguage());
      const size_t at = english.find("{0}");
      if (at == std::string::npos || text.size() <= english.size() - 3) continue;
      const std::string head = english.substr(0, at), tail = english.substr(at + 3);
      if (text.compare(0, head.size(), head) != 0 || text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
        continue;
      const std::string number = text.substr(head.size(), text.size() - head.size() - tail.size());
      if (std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) return true;
    }
    return false;
  };
  // The texts the code writes, beside those the templates and scenes hold.
  std::set<std::string> shown = {"失误 ", "错误!请稍后重试 ", kNotCollectableNotice, "OUT OF TIME",
                                 "OK", "FAIL", "USE THE CUTTER", "USE THE SCREWDRIVER", "MAX", "FREE"};
  for (const std::string& under : {"templates", "scenes"})
    for (const std::string& file : ShippedFiles(under)) {
      const JsonParseResult parsed = ParseJsonFile(kAssets + "/" + file);
      ASSERT_TRUE(parsed.ok()) << parsed.error;
      ForEachText(parsed.value, [&](const std::string& text) {
        if (IsWords(text) && !isTerm(text) && shown.insert(text).second)
          ADD_FAILURE() << file << " shows '" << text << "', which is no term of " << Localization::kFile;
      });
    }
  for (const std::string& text : shown)
    EXPECT_TRUE(table.Has(text)) << "the game shows '" << text << "', which is no term of " << Localization::kFile;
}

TEST(ShippedTextsTest, TheSpokenLanguageFollowsTheDeviceUnlessThePlayerChoseOne) {
  Localization table = ShippedTable();
  const struct {
    const char* stored;
    const char* device;
    const char* shows;
  } cases[] = {{"", "zh", "失误 "}, {"", "en", "Mistake!"}, {"", "de", "Mistake!"}, {"", "", "Mistake!"},
               {"en", "zh", "Mistake!"}, {"zh", "en", "失误 "}, {"xx", "zh", "失误 "}};
  for (const auto& c : cases) {
    table.ChooseLanguage(c.stored, c.device);
    EXPECT_EQ(table.Shown("失误 "), c.shows) << "stored '" << c.stored << "', device '" << c.device << "'";
  }
}

// Walks an interface tree as the canvas places it, with the local scales of
// the objects above: what a text or a press area measures in reference units.
struct UiWalk {
  std::vector<std::string> faults;
  std::string file;

  void Walk(const GameObject& object, const UiRect& parent, glm::vec2 scale, const std::string& path) {
    UiRect rect = parent;
    if (const auto* canvas = object.GetComponent<Canvas>()) {
      rect = UiRect{{0.f, 0.f}, canvas->referenceResolution};
      scale = glm::vec2(1.f);
    } else if (const auto* rt = object.GetComponent<RectTransform>()) {
      rect = rt->Place(parent);
    }
    scale *= glm::vec2(object.transform().localScale());
    const std::string here = path + "/" + object.name();
    if (const auto* text = object.GetComponent<UiText>()) {
      const float size = text->fontSize * std::abs(scale.y);
      if (size < kMinInterfaceText - 0.01f)
        faults.push_back(file + ": " + here + ": text '" + text->text + "' is " + std::to_string(size) +
                         " units tall, under " + std::to_string(kMinInterfaceText));
    }
    if (object.GetComponent<UiButton>() || object.GetComponent<PointerHandler>()) {
      const glm::vec2 size = rect.size * glm::abs(scale);
      if (size.x < kMinTouchTarget - 0.01f || size.y < kMinTouchTarget - 0.01f)
        faults.push_back(file + ": " + here + ": touch target " + std::to_string(size.x) + " x " +
                         std::to_string(size.y) + " units, under " + std::to_string(kMinTouchTarget));
    }
    for (const Transform* child : object.transform().children()) Walk(child->gameObject(), rect, scale, here);
  }
};

class ShippedReadabilityTest : public ::testing::Test {
 protected:
  ShippedReadabilityTest() : app(world, kAssets), library(kAssets, app.registry()) {
    holder = world.CreateObject("Asleep");
    holder->SetActive(false);
  }
  World world;
  GameApp app;
  AssetLibrary library;
  GameObject* holder = nullptr;
};

TEST_F(ShippedReadabilityTest, EveryInterfaceTextAndTouchTargetIsPhoneSized) {
  UiWalk walk;
  const UiRect screen{{0.f, 0.f}, {1080.f, 1920.f}};
  for (const std::string& file : ShippedFiles("templates/ui")) {
    const std::string name = file.substr(std::string("templates/").size(), file.size() - 15);
    std::string error;
    const GameObject* proto = library.Prototype(name, &error);
    ASSERT_TRUE(proto) << error;
    walk.file = file;
    walk.Walk(*proto, screen, glm::vec2(1.f), "");
  }
  for (const std::string& file : ShippedFiles("scenes")) {
    const std::string scene = fs::path(file).stem().string();
    GameObject* under = world.CreateObject(scene);
    under->transform().SetParent(&holder->transform());
    std::string error;
    ASSERT_TRUE(library.BuildScene(world, scene, &error, &under->transform())) << error;
    walk.file = file;
    for (const Transform* root : under->transform().children()) walk.Walk(root->gameObject(), screen, glm::vec2(1.f), "");
  }
  for (const auto& f : walk.faults) ADD_FAILURE() << f;
}

TEST_F(ShippedReadabilityTest, EveryBombLabelIsReadableFromTheGamesCameraOnThePhone) {
  // The game's camera as its scene places it; bombs are built at the origin.
  GameObject* scene = world.CreateObject("Core");
  scene->transform().SetParent(&holder->transform());
  std::string error;
  ASSERT_TRUE(library.BuildScene(world, GameApp::kGameScene, &error, &scene->transform())) << error;
  const Camera* camera = nullptr;
  for (const Transform* root : scene->transform().children())
    if (root->gameObject().tag() == "MainCamera") camera = root->gameObject().GetComponent<Camera>();
  ASSERT_TRUE(camera);
  const glm::vec3 eye = camera->transform().position();
  const glm::vec3 forward = glm::normalize(camera->transform().rotation() * glm::vec3(0.f, 0.f, 1.f));
  const float pixelsPerUnitAtOne = kScreenHeight / (2.f * std::tan(glm::radians(camera->fieldOfView) * 0.5f));

  std::vector<std::string> faults;
  size_t measured = 0;
  for (const std::string& file : ShippedFiles("templates/bombs")) {
    const std::string name = file.substr(std::string("templates/").size(), file.size() - 15);
    const GameObject* bomb = library.Prototype(name, &error);
    ASSERT_TRUE(bomb) << error;
    const glm::vec3 centre = bomb->transform().position();
    const float centreDepth = glm::dot(centre - eye, forward);
    std::function<void(const GameObject&, const std::string&)> walk = [&](const GameObject& o, const std::string& path) {
      const std::string here = path + "/" + o.name();
      if (const auto* text = o.GetComponent<TextMesh>()) {
        // Measured on the face that holds it turned to the camera, where the
        // player reads it: its distance along its own facing from the centre
        // brings it that much nearer.
        const glm::mat4 m = o.transform().localToWorldMatrix();
        const glm::vec3 up(m[1]);
        const glm::vec3 facing = glm::normalize(glm::vec3(m[2]));
        const float lift = std::abs(glm::dot(glm::vec3(m[3]) - centre, facing));
        const float pixels = text->characterSize * glm::length(up) * pixelsPerUnitAtOne / (centreDepth - lift);
        ++measured;
        if (pixels < kMinWorldTextPixels)
          faults.push_back(file + ": " + here + ": '" + text->text + "' is " + std::to_string(pixels) +
                           " px tall on a 720x1280 screen, under " + std::to_string(kMinWorldTextPixels));
      }
      for (const Transform* child : o.transform().children()) walk(child->gameObject(), here);
    };
    walk(*bomb, "");
  }
  EXPECT_GT(measured, 76u);
  for (const auto& f : faults) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace fw
