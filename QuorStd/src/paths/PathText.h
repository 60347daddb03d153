#pragma once
// Path text helpers shared by the path classes of this folder (not exported).
#include <string>
#include <vector>

namespace quorpaths {

inline bool IsSep(char c) { return c == '/' || c == '\\'; }

// Every trailing "/" or "\" removed, a lone root included.
inline void StripTrailingSeps(std::string& s) {
  while (!s.empty() && IsSep(s.back())) s.pop_back();
}

// Every "\" turned into "/".
std::string ToSlash(std::string s);

// Length of the root of a "/" path: "C:/" -> 3, "/" -> 1, "C:" alone -> 2, none -> 0.
std::size_t RootLength(const std::string& s);

// "." and ".." resolved without touching the disk ("C:/a/../b" -> "C:/b"); ".." never
// climbs above a root. A trailing "/" is kept. Input uses "/".
std::string Canonicalize(const std::string& s);

// The non-empty components of a "/" path.
std::vector<std::string> Components(const std::string& s);

// The existing entry a path names: the exact text first, then each component matched
// ignoring letter case (the smallest name wins when several match). A drive form
// ("C:/x") never resolves. False when nothing matches.
bool Resolve(const std::string& path, std::string& found);

// Something (even a dangling link) exists under exactly this text.
bool ExistsExact(const std::string& path);

}  // namespace quorpaths
