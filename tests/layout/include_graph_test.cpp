// The folders of src/ form layers: every #include points down. A circle
// between folders (directly or through a chain) or an engine file reaching
// above the engine fails here, naming the include lines that close it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// folder -> folder it includes -> one "file:line" that does it.
using FolderGraph = std::map<std::string, std::map<std::string, std::string>>;

FolderGraph ReadIncludes(const fs::path& src) {
  std::set<std::string> folders;
  for (const auto& e : fs::directory_iterator(src))
    if (e.is_directory()) folders.insert(e.path().filename().string());
  FolderGraph graph;
  for (const std::string& folder : folders) {
    graph[folder];
    for (const auto& e : fs::recursive_directory_iterator(src / folder)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(e.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        const size_t hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line[hash] != '#') continue;
        const size_t inc = line.find("include", hash);
        const size_t open = line.find('"', hash);
        if (inc == std::string::npos || open == std::string::npos || open < inc) continue;
        const size_t slash = line.find('/', open);
        const size_t close = line.find('"', open + 1);
        if (slash == std::string::npos || close == std::string::npos || slash > close) continue;
        const std::string target = line.substr(open + 1, slash - open - 1);
        if (target == folder || !folders.count(target)) continue;
        graph[folder].emplace(target, fs::relative(e.path(), src).string() + ":" + std::to_string(n));
      }
    }
  }
  return graph;
}

// The first circle found, as folders from its start back to it ("a b a"),
// with the include that makes each step; empty when there is none.
std::vector<std::string> FindCircle(const FolderGraph& graph) {
  std::map<std::string, int> mark;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::vector<std::string> circle;
  std::function<bool(const std::string&)> visit = [&](const std::string& u) {
    mark[u] = 1;
    path.push_back(u);
    for (const auto& [v, where] : graph.at(u)) {
      if (mark[v] == 1) {
        auto from = std::find(path.begin(), path.end(), v);
        for (auto it = from; it != path.end(); ++it) {
          const std::string& next = (it + 1 == path.end()) ? v : *(it + 1);
          circle.push_back(*it + " -> " + next + " (" + graph.at(*it).at(next) + ")");
        }
        return true;
      }
      if (mark[v] == 0 && visit(v)) return true;
    }
    path.pop_back();
    mark[u] = 2;
    return false;
  };
  for (const auto& [folder, _] : graph)
    if (mark[folder] == 0 && visit(folder)) break;
  return circle;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += "\n  " + l;
  return s;
}

TEST(IncludeGraphTest, FoldersOfSrcIncludeEachOtherWithoutCircles) {
  const FolderGraph graph = ReadIncludes(fs::path(FW_SOURCE_DIR) / "src");
  ASSERT_TRUE(graph.count("engine"));
  const std::vector<std::string> circle = FindCircle(graph);
  EXPECT_TRUE(circle.empty()) << "a circle of includes:" << Join(circle);
  std::vector<std::string> upward;
  for (const auto& [target, where] : graph.at("engine")) upward.push_back("engine -> " + target + " (" + where + ")");
  EXPECT_TRUE(upward.empty()) << "the engine includes above itself:" << Join(upward);
}

// The check itself: a small tree where one planted include closes a circle
// through a chain of three folders.
TEST(IncludeGraphTest, APlantedIncludeThatClosesACircleIsNamed) {
  const fs::path root = fs::temp_directory_path() / ("fw_include_graph_" + std::to_string(::getpid()));
  fs::remove_all(root);
  auto write = [&](const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  };
  write("engine/core.h", "#pragma once\n#include <vector>\n");
  write("bomb/round.h", "#pragma once\n#include \"engine/core.h\"\n");
  write("modules/wire.cpp", "#include \"bomb/round.h\"\n#include \"modules/wire.h\"\n");
  write("game/controller.cpp", "  #  include \"modules/wire.h\"\n// #include \"nowhere/x.h\"\n");
  EXPECT_TRUE(FindCircle(ReadIncludes(root)).empty());

  write("bomb/round.cpp", "#include \"bomb/round.h\"\n\n#include \"game/controller.h\"\n");
  const std::vector<std::string> circle = FindCircle(ReadIncludes(root));
  fs::remove_all(root);
  ASSERT_EQ(circle.size(), 3u) << Join(circle);
  EXPECT_EQ(circle[0], "bomb -> game (bomb/round.cpp:3)");
  EXPECT_EQ(circle[1], "game -> modules (game/controller.cpp:1)");
  EXPECT_EQ(circle[2], "modules -> bomb (modules/wire.cpp:1)");
}

}  // namespace
