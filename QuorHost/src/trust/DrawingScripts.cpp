/*
 * Decides whether a script kept in a drawing may run. The TRUSTEDPATHS folders are checked first,
 * then the confirmations saved on disk, then the refusals held in the Host; only when none of
 * these settles it is the person asked. A Yes goes to the file and outlasts the process, while a
 * No stays in memory. Scripts copied between drawings carry an origin path, which has to pass the
 * folder check as well.
 */
#include "cadhost/DrawingScripts.h"

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "QuorStd/CAutoUpdater.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace cadhost {

namespace {

namespace fs = std::filesystem;

std::string Trim(std::string s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The drawing and its script together: the same script pasted into another drawing, or
// a changed script in this one, is asked about again.
std::string KeyOf(const std::string& drawing, const std::string& script) {
  std::string data = drawing;
  // The zero byte marks where the path ends, so "ab" with "c" and "a" with "bc" hash differently.
  data.push_back('\0');
  data += script;
  return CAutoUpdater::Sha256Hex(data);
}

// One key per line, blank lines skipped. A file that can't be read gives an empty set, so nothing
// counts as confirmed.
std::set<std::string> ReadConfirmed() {
  std::set<std::string> keys;
  std::string text;
  if (!plat::ReadWholeFile(ConfirmedScriptsFile(), text)) return keys;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!Trim(line).empty()) keys.insert(Trim(line));
  return keys;
}

void KeepConfirmed(const std::string& key) {
  std::set<std::string> keys = ReadConfirmed();
  // A key already on file needs no rewrite.
  if (!keys.insert(key).second) return;
  std::string text;
  for (const std::string& k : keys) text += k + "\n";
  const std::string file = ConfirmedScriptsFile();
  plat::MakeDirs(fs::path(file).parent_path().string());
  plat::WriteFileAtomic(file, text);
}

}  // namespace

std::string ConfirmedScriptsFile() { return plat::ConfigDir() + "/cadhost/confirmed-drawing-scripts.txt"; }

bool IsInTrustedPaths(const std::string& file) {
  // An unsaved drawing has an empty name and so never matches a folder.
  if (file.empty() || file[0] != '/') return false;
  std::error_code ec;
  // Symbolic links and ".." are resolved first, so the file is judged by where it really lies, not
  // by how its path is spelled.
  const fs::path target = fs::weakly_canonical(fs::path(file), ec);
  if (ec) return false;
  const std::string list = Host::Current().Vars().GetText("TRUSTEDPATHS");
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    std::string entry = Trim(list.substr(start, end - start));
    // Advanced before any continue below, so a skipped entry can't stall the loop.
    start = end + 1;
    for (char& c : entry)
      if (c == '\\') c = '/';
    bool subfolders = false;
    // "/work/lib/..." covers the whole tree and is cut to "/work/lib"; without the dots an entry
    // covers only files directly in that folder.
    if (EndsWith(entry, "...")) {
      subfolders = true;
      entry.erase(entry.size() - 3);
    }
    while (entry.size() > 1 && entry.back() == '/') entry.pop_back();
    // Empty and relative entries match nothing; "/" survives the trimming above.
    if (entry.empty() || entry[0] != '/') continue;
    if (subfolders) {
      if (plat::IsInsideFolder(entry, target.string())) return true;
      continue;
    }
    const fs::path folder = fs::weakly_canonical(fs::path(entry), ec);
    if (!ec && folder == target.parent_path()) return true;
  }
  return false;
}

// Picks the origin a copied script carries on. An origin outside the folders is kept through
// further copies, so passing a script through a listed folder doesn't hide where it came from;
// otherwise a source drawing outside the folders becomes the origin.
std::string ScriptOriginOfCopy(const AcDbDatabase* source, const std::string& origin) {
  const std::string drawing = source ? source->filename() : "";
  if (drawing.empty()) return origin;
  if (!origin.empty() && !IsInTrustedPaths(origin)) return origin;
  return IsInTrustedPaths(drawing) ? origin : drawing;
}

bool IsDrawingScriptTrusted(const AcDbDatabase* db, const std::string& origin) {
  return IsInTrustedPaths(db ? db->filename() : "") && (origin.empty() || IsInTrustedPaths(origin));
}

bool MayRunDrawingScript(const AcDbDatabase* db, const std::string& script, const std::string& origin) {
  const std::string drawing = db ? db->filename() : "";
  if (IsDrawingScriptTrusted(db, origin)) return true;
  const std::string key = KeyOf(drawing, script);
  if (ReadConfirmed().count(key)) return true;
  Host& host = Host::Current();
  const std::string name = drawing.empty() ? std::string("this unsaved drawing") : drawing;
  // A script copied in from elsewhere is told by where it came from.
  const bool copied = !origin.empty() && !IsInTrustedPaths(origin);
  // A refused key isn't asked about again while the Host remembers it, but each further attempt
  // still ends in the message below.
  if (!host.declinedDrawingScripts.count(key)) {
    const std::string question =
        copied ? "The drawing " + name + " keeps a script copied from " + origin +
                     ", which runs its own code.\n"
                     "That drawing is not in a folder of TRUSTEDPATHS. Run its script only when you trust "
                     "whoever made it.\n\nRun the script?"
               : "The drawing " + name +
                     " keeps a script that runs its own code.\n"
                     "It is not in a folder of TRUSTEDPATHS. Run its script only when you trust "
                     "whoever made the drawing.\n\nRun the script?";
    // MB_DEFBUTTON2 preselects No, so a stray Enter doesn't start the script.
    const int answer = plat::Ui().Question(question, "Script in drawing",
                                           plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2, plat::IDNO);
    if (answer == plat::IDYES) {
      KeepConfirmed(key);
      return true;
    }
    // Every answer other than Yes counts as a refusal.
    host.declinedDrawingScripts.insert(key);
  }
  if (copied)
    host.Fail("The script kept in " + name + " was not run: it was copied from " + origin +
              ", which is not in a folder of TRUSTEDPATHS, and running it was not confirmed.");
  else
    host.Fail("The script kept in " + name +
              " was not run: the drawing is not in a folder of TRUSTEDPATHS and running it was not confirmed.");
  return false;
}

}  // namespace cadhost
