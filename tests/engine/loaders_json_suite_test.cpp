// Every loader that reads JSON from files must survive the public parser
// suite: no crash, no hang, a clear error naming the file for what it rejects.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/asset_library.h"
#include "engine/core/world.h"
#include "engine/settings/settings.h"
#include "support/temp_dir.h"

namespace fw {
namespace {

// Runs each suite file through three loaders. A name starting with 'n' marks input a parser must
// refuse, so every loader has to fail on it. The other files are run for crashes and hangs: they
// may still fail, since valid JSON need not be a valid scene.
TEST(LoadersJsonSuiteTest, TemplatesScenesAndSettingsRejectMalformedFilesCleanly) {
  const std::filesystem::path suite = FW_TESTDATA_DIR "/json-test-suite/test_parsing";
  ASSERT_TRUE(std::filesystem::is_directory(suite)) << suite;
  ComponentRegistry registry;
  int rejected = 0;
  for (const auto& entry : std::filesystem::directory_iterator(suite)) {
    const std::string name = entry.path().filename().string();
    // Binary mode and the iterator read keep the bytes as they are, including any NUL or broken
    // UTF-8.
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // A new directory and library for each case keep an earlier file from answering for this one.
    test::TempDir dir;
    dir.Write("templates/t.json", text);
    dir.Write("scenes/s.json", text);
    dir.Write("settings.json", text);
    AssetLibrary library(dir.str(), registry);
    World world;
    std::string error;
    GameObject* obj = library.Instantiate(world, "t", nullptr, &error);
    if (name[0] == 'n') {
      EXPECT_EQ(obj, nullptr) << name;
      EXPECT_NE(error.find("templates/t.json"), std::string::npos) << name << ": " << error;
      ++rejected;
    }
    std::string sceneError;
    const bool sceneOk = library.BuildScene(world, "s", &sceneError);
    if (name[0] == 'n') {
      EXPECT_FALSE(sceneOk) << name;
    }
    if (!sceneOk) {
      EXPECT_NE(sceneError.find("scenes/s.json"), std::string::npos) << name << ": " << sceneError;
    }

    std::string settingsError;
    auto settings = Settings::Load(dir.str() + "/settings.json", "", &settingsError);
    if (name[0] == 'n') {
      EXPECT_FALSE(settings.has_value()) << name;
    }
    if (!settings) {
      EXPECT_FALSE(settingsError.empty()) << name;
    }
  }
  // An existing but empty directory would skip the loop and pass; this count catches that.
  EXPECT_GT(rejected, 100);
}

}  // namespace
}  // namespace fw
