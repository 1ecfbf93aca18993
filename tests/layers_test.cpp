// The layers of the program as its includes draw them: every arrow points down. A folder of
// src/ includes only its own headers and those of the folders below it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::set<std::string> Features = {"entry", "listings", "reconcile", "summary", "checks"};

// What each folder may include besides itself. The program's top (app) runs the screens and the
// commands and may use every folder; nothing includes it. No screen folder reaches into another
// one, and none of them into the export.
const std::map<std::string, std::set<std::string>> Below = {
    {"base", {}},
    {"console", {"base"}},
    {"core", {"base"}},
    {"files", {"core", "base"}},
    {"devices", {"core", "base"}},
    {"ui", {"console", "files", "core", "base"}},
    {"export", {"devices", "files", "core", "base"}},
    {"statement", {"devices", "files", "core", "base"}},
    {"session", {"devices", "files", "console", "core", "base"}},
    {"app",
     {"export", "statement", "session", "entry", "listings", "reconcile", "summary", "checks", "ui",
      "devices", "files", "console", "core", "base"}},
};

std::set<std::string> allowedFor(const std::string& folder) {
  if (Features.count(folder) != 0) {
    return {"session", "ui", "devices", "files", "console", "core", "base"};
  }
  return Below.at(folder);
}

// Each project include as written ("core/amounts.h"); system headers are written with angle
// brackets and are left out.
std::vector<std::string> includedHeaders(const fs::path& file) {
  std::vector<std::string> headers;
  std::ifstream in(file);
  std::string line;
  const std::string directive = "#include \"";
  while (std::getline(in, line)) {
    if (line.rfind(directive, 0) == 0) {
      const std::string target = line.substr(directive.size());
      headers.push_back(target.substr(0, target.find('"')));
    }
  }
  return headers;
}

// The folder of each project include ("core/amounts.h" gives "core").
std::vector<std::string> includedFolders(const fs::path& file) {
  std::vector<std::string> folders;
  for (const std::string& header : includedHeaders(file)) {
    const std::size_t slash = header.find('/');
    folders.push_back(slash == std::string::npos ? "" : header.substr(0, slash));
  }
  return folders;
}

std::vector<fs::path> sourcesOf(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
      files.push_back(entry.path());
    }
  }
  return files;
}

const fs::path SourceRoot = fs::path(TALLYMATE_SOURCE_DIR) / "src";

TEST(Layers, NoIncludeClimbs) {
  std::vector<std::string> climbing;
  std::size_t checked = 0;
  for (const auto& entry : fs::directory_iterator(SourceRoot)) {
    if (!entry.is_directory()) {
      continue;
    }
    const std::string folder = entry.path().filename().string();
    ASSERT_TRUE(Below.count(folder) != 0 || Features.count(folder) != 0)
        << "src/" << folder << " has no place among the layers";
    const std::set<std::string> allowed = allowedFor(folder);
    for (const fs::path& file : sourcesOf(entry.path())) {
      for (const std::string& target : includedFolders(file)) {
        ++checked;
        if (target != folder && allowed.count(target) == 0) {
          climbing.push_back(fs::relative(file, SourceRoot).string() + " -> " + target);
        }
      }
    }
  }
  EXPECT_GT(checked, 100u);
  EXPECT_EQ(climbing, std::vector<std::string>{});
}

// The statement readers know the formats of the banks' files and nothing of the register: they
// include the plain rules of base and core (characters, dates, cents), what a line of a text
// file is and one another (the rows they give among them), never the register, the session or the
// files of a folder.
TEST(Layers, TheStatementReadersKnowNothingOfTheRegister) {
  const std::vector<std::string> allowedStarts = {"base/", "core/calendar.h", "core/cents.h",
                                                  "files/text_lines.h", "statement/formats/"};
  std::vector<std::string> reaching;
  std::size_t checked = 0;
  for (const fs::path& file : sourcesOf(SourceRoot / "statement" / "formats")) {
    for (const std::string& header : includedHeaders(file)) {
      ++checked;
      bool allowed = false;
      for (const std::string& start : allowedStarts) {
        allowed = allowed || header.starts_with(start);
      }
      if (!allowed) {
        reaching.push_back(fs::relative(file, SourceRoot).string() + " -> " + header);
      }
    }
  }
  EXPECT_GT(checked, 50u);
  EXPECT_EQ(reaching, std::vector<std::string>{});
}

// A screen folder uses the session's state and the screen names, never another screen or the
// dispatcher: no screen calls another.
TEST(Layers, ScreenFoldersUseOnlyTheSessionState) {
  const std::set<std::string> allowed = {"session/session.h", "session/screen.h",
                                         "session/return_context.h", "session/summary_state.h"};
  std::vector<std::string> reaching;
  for (const std::string& feature : Features) {
    for (const fs::path& file : sourcesOf(SourceRoot / feature)) {
      for (const std::string& header : includedHeaders(file)) {
        if (header.starts_with("session/") && allowed.count(header) == 0) {
          reaching.push_back(fs::relative(file, SourceRoot).string() + " -> " + header);
        }
      }
    }
  }
  EXPECT_EQ(reaching, std::vector<std::string>{});
}

// The session is below every screen: it holds what the screens hand on to one another, and
// includes none of them, nor the program's top.
TEST(Layers, TheSessionIncludesNoScreenFolder) {
  std::vector<std::string> reaching;
  for (const fs::path& file : sourcesOf(SourceRoot / "session")) {
    for (const std::string& target : includedFolders(file)) {
      if (Features.count(target) != 0 || target == "app" || target == "ui") {
        reaching.push_back(fs::relative(file, SourceRoot).string() + " -> " + target);
      }
    }
  }
  EXPECT_EQ(reaching, std::vector<std::string>{});
}

// What the screens hand on to one another is plain data: the register model and the standard
// library.
TEST(Layers, HandedOnStatesArePlainData) {
  std::size_t states = 0;
  for (const fs::path& file : sourcesOf(SourceRoot / "session")) {
    if (file.filename().string().ends_with("_state.h")) {
      ++states;
      for (const std::string& target : includedFolders(file)) {
        EXPECT_TRUE(target == "core" || target == "base") << file << " includes " << target;
      }
    }
  }
  EXPECT_EQ(states, 4u);
}

// Code works through the interfaces it is given: nothing asks what a file layer, a console or a
// printer sink really is.
TEST(Layers, NothingCastsAnInterfaceToFindOutWhatItIs) {
  std::vector<std::string> casting;
  for (const fs::path& file : sourcesOf(SourceRoot)) {
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      if (line.find("dynamic_cast") != std::string::npos) {
        casting.push_back(fs::relative(file, SourceRoot).string() + ":" + std::to_string(number));
      }
    }
  }
  EXPECT_EQ(casting, std::vector<std::string>{});
}

}  // namespace
