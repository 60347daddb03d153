/*
 * Checks how names and references found in model files become file names and paths on disk.
 * SafeFileName and UniqueFileName work on text alone, while ResolveInside and ReadFileCapped run
 * against a small folder tree built in the temporary directory. An empty string is the refusal
 * value of the name and path functions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "QuorView/ModelFiles.h"

namespace fs = std::filesystem;

TEST(ModelFiles, SafeFileNameKeepsOnlyABaseName) {
  // Both kinds of slash and a drive colon end a directory part, whatever the platform. What
  // remains is refused if it is empty, "." or "..", while a leading dot or non-ASCII letters stay.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"wood.png", "wood.png"},
      {"tex/wood.png", "wood.png"},
      {"..\\..\\.bashrc", ".bashrc"},
      {"../../etc/passwd", "passwd"},
      {"C:\\Users\\a\\stone.jpg", "stone.jpg"},
      {"C:stone.jpg", "stone.jpg"},
      {"..", ""},
      {"a/..", ""},
      {".", ""},
      {"", ""},
      {"dir/", ""},
      {"bad\nname.png", "badname.png"},
      {"石材.png", "石材.png"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(quor::SafeFileName(in), want) << in;
}

TEST(ModelFiles, UniqueFileNamesDifferIgnoringCase) {
  std::set<std::string> used;
  EXPECT_EQ(quor::UniqueFileName("a/wood.png", used), "wood.png");
  EXPECT_EQ(quor::UniqueFileName("b/WOOD.png", used), "WOOD_1.png");
  // The suffix skips to 2 because wood_1.png would match WOOD_1.png once case is ignored.
  EXPECT_EQ(quor::UniqueFileName("wood.png", used), "wood_2.png");
  EXPECT_EQ(quor::UniqueFileName("noext", used), "noext");
  EXPECT_EQ(quor::UniqueFileName("noext", used), "noext_1");
  EXPECT_EQ(quor::UniqueFileName("..", used), "");
}

TEST(ModelFiles, ReferencesResolveOnlyInsideTheFolder) {
  const fs::path root = fs::temp_directory_path() / ("quor_modelfiles_" + std::to_string(::getpid()));
  // The process id keeps concurrent runs apart; this clears what an aborted run with the same id
  // left.
  fs::remove_all(root);
  fs::create_directories(root / "model" / "tex");
  fs::create_directories(root / "outside");
  std::ofstream(root / "outside" / "secret.txt") << "secret";
  std::ofstream(root / "model" / "tex" / "a.png") << "png";
  // A link inside the folder that leads out of it: link/secret.txt has no ".." yet must be
  // refused.
  fs::create_symlink(root / "outside", root / "model" / "link");
  const std::string folder = (root / "model").string();

  EXPECT_EQ(quor::ResolveInside(folder, "tex/a.png"), (root / "model" / "tex" / "a.png").string());
  EXPECT_EQ(quor::ResolveInside(folder, "tex\\a.png"), (root / "model" / "tex" / "a.png").string());
  EXPECT_EQ(quor::ResolveInside(folder, "tex/../tex/a.png"), (root / "model" / "tex" / "a.png").string());
  // A file that does not exist still resolves, so an empty result means refused, not absent.
  EXPECT_NE(quor::ResolveInside(folder, "missing.png"), "");
  for (const char* bad : {"../outside/secret.txt", "tex/../../outside/secret.txt", "/etc/passwd",
                          "C:\\secret.txt", "\\\\server\\share\\x", "link/secret.txt", ""})
    EXPECT_EQ(quor::ResolveInside(folder, bad), "") << bad;

  std::vector<unsigned char> bytes;
  EXPECT_TRUE(quor::ReadFileCapped((root / "model" / "tex" / "a.png").string(), bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "png");
  // The file holds 3 bytes against a cap of 2. The failure must also empty the buffer, which still
  // held "png" from the read before.
  EXPECT_FALSE(quor::ReadFileCapped((root / "model" / "tex" / "a.png").string(), bytes, 2));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(quor::ReadFileCapped((root / "model").string(), bytes));
  fs::remove_all(root);
}
