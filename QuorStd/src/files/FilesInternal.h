#pragma once
// Private helpers of the file and folder members: path texts in the "/" form, Windows
// wildcard matching, directory reads that never follow links, containment checks for
// item lists, file copies through a temporary name, and progress for long runs.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class ProgressScope;
}

namespace quorfiles {

// Longest path text the file operations take (bytes, without the terminating zero).
inline constexpr size_t kMaxPathBytes = 4095;
// Long runs open a progress window only after this many items.
inline constexpr int64_t kProgressAfter = 200;
// The progress title while a listing is gathered.
inline constexpr const char* kListingTitle = "正在搜索文件...";

// "\" becomes "/".
std::string Slashes(std::string_view p);
// Trailing "/" removed, the root "/" kept.
std::string StripTrailing(std::string s);
// The folder part up to and including the last "/", or empty.
std::string FolderPart(const std::string& p);
// What follows the last "/".
std::string NamePart(const std::string& p);
// The extension of the name part with its dot, or empty.
std::string ExtOf(const std::string& p);
// The name part without its extension.
std::string TitleOf(const std::string& p);
// Bytes outside letters, digits and "-._~/" as %XX (file addresses, trash records).
std::string PercentEncode(std::string_view path);
// folder and name joined with one "/"; an empty folder gives the name alone.
std::string Combine(const std::string& folder, const std::string& name);
// "C:..." — a drive form, which never resolves here.
bool HasDrive(std::string_view p);

bool HasWildcard(std::string_view s);
// Windows wildcard match, Latin letters without regard to case; "*.*" matches every
// name and a trailing ".*" also matches a name without a dot.
bool WildMatch(std::string_view pattern, std::string_view text);
// The shell's spec match: '*' spans separators; ';' separates several specs.
bool SpecMatch(std::string_view path, std::string_view spec);

bool IsValidFileName(std::string_view name);

// The path as it is on disk: the exact path when an entry of that name exists (links
// not followed), else each component matched without regard to case; empty when
// nothing matches.
std::string ResolveCase(const std::string& p);
bool EntryExists(const std::string& p);
// The folder of a listing as on disk (letter case resolved); an empty folder part is the
// current folder and gives the empty text. False when it does not resolve.
bool ResolveFolder(const std::string& folderPart, std::string& onDisk);

enum class Kind { kMissing, kFile, kDir, kLinkToDir, kLink, kOther };
// What the entry itself is (a link is reported as a link).
Kind KindOf(const std::string& p);

struct DirEntry {
  std::string name;
  Kind kind;
};
// The entries of a folder except "." and "..", sorted by name without regard to case.
// False when the folder cannot be read.
bool ReadDir(const std::string& dir, std::vector<DirEntry>& out);

// Copies a regular file through a temporary name beside dst, keeping its mode and
// times; addOwnerWrite clears a read-only mode. Never writes through a link at dst.
bool CopyRegularFile(const std::string& src, const std::string& dst, bool addOwnerWrite);

// item ("\" or "/" form, relative to base or absolute) resolved lexically against base.
// False when it leaves base, names the base itself while mustBeBelow is set, or has a
// drive form. rel gets the components below base joined with "/".
bool ContainedRelative(const std::string& base, const std::string& item, bool mustBeBelow,
                       std::string& rel);
// True when no existing component of base/rel below base is a link (the last one only
// when includeLast).
bool NoLinkBelow(const std::string& base, const std::string& rel, bool includeLast);

// "<folder>/<title><ext>", or with unique the first free one of it, title + addition and
// numbered forms (the suite's unique file names); empty when none is free.
std::string UniqueFilePath(const std::string& folder, const std::string& title,
                           const std::string& ext, bool unique, const std::string& addition);

// Progress that opens its window only once a run turns out long.
class LazyProgress {
 public:
  LazyProgress(std::string title, int64_t total);
  ~LazyProgress();
  // Counts one item; false once the user asked to stop.
  bool Step(const std::string& text = std::string());
  bool Cancelled() const { return cancelled_; }

 private:
  std::string title_;
  int64_t total_;
  int64_t done_ = 0;
  bool cancelled_ = false;
  std::unique_ptr<plat::ProgressScope> scope_;
};

// The pattern listing behind CStringOpr::FindFile; false once the run was cancelled.
bool ListPattern(LazyProgress& progress, std::vector<std::string>& out, const std::string& pattern,
                 int recursive, std::vector<std::string>* folders);

}  // namespace quorfiles
