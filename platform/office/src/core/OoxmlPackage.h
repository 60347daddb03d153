#pragma once
// The ZIP packages of .xlsx and .docx files and small helpers for their XML parts.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace plat::office::ooxml {

// Most bytes one part may inflate to and the whole package, and the most parts read.
inline constexpr uint64_t kMaxPartBytes = 512ull << 20;
inline constexpr uint64_t kMaxPackageBytes = 1024ull << 20;
inline constexpr int kMaxParts = 20000;
// A package may inflate to this many times its own size (XML of real workbooks and
// documents packs some ten to one), and to the floor whatever its size.
inline constexpr uint64_t kInflateRatio = 100;
inline constexpr uint64_t kInflateFloor = 16ull << 20;

// Reads every part of a package (names without a leading "/"). False with why filled
// when the file is no ZIP package, a part is damaged or too large, or the whole inflates
// to more than its size justifies.
bool ReadPackage(const std::string& path, std::map<std::string, std::string>& parts, std::string& why);

// A package read part by part: the large parts can be left packed and inflated later
// piece by piece, under the same bounds as ReadPackage.
class PackageReader {
 public:
  PackageReader() = default;
  PackageReader(const PackageReader&) = delete;
  PackageReader& operator=(const PackageReader&) = delete;
  ~PackageReader();
  // Reads every part into parts except those of more than deferAbove bytes (by their
  // header's claim), which are left for Begin/Pull or ReadWhole.
  bool Open(const std::string& path, std::map<std::string, std::string>& parts, std::string& why,
            uint64_t deferAbove = UINT64_MAX);
  const std::map<std::string, uint64_t>& Deferred() const { return deferred_; }
  // Starts inflating a deferred part.
  bool Begin(const std::string& name, std::string& why);
  // Appends at least want bytes of the part begun (fewer at its end) to out; false at
  // its end, or on a fault, with why filled and Failed() true.
  bool Pull(std::string& out, size_t want, std::string& why);
  bool Failed() const { return failed_; }
  // Reads a deferred part whole.
  bool ReadWhole(const std::string& name, std::string& data, std::string& why);

 private:
  void* uf_ = nullptr;
  std::map<std::string, uint64_t> deferred_;  // name -> offset of its entry
  uint64_t budget_ = 0, total_ = 0, partBytes_ = 0;
  bool open_ = false, failed_ = false;
};
// Writes the parts in order, deflated, to a temporary file beside path and renames it
// over path.
bool WritePackage(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts,
                  std::string& why);

// The name of a node without its namespace prefix.
const char* Local(const pugi::xml_node& n);
// First child, or every child, of a local name.
pugi::xml_node Child(const pugi::xml_node& n, const char* local);
std::vector<pugi::xml_node> Children(const pugi::xml_node& n, const char* local);
// An attribute by local name ("r:id" and "id" both match "id" when prefixed is true).
pugi::xml_attribute Attr(const pugi::xml_node& n, const char* local);
// Parses an XML part; one holding more markup than maxMarkup fails unparsed (parts other
// than sheets stay far below the default).
inline constexpr uint64_t kMaxPartMarkup = 2'000'000;
bool Parse(pugi::xml_document& doc, const std::string& xml, uint64_t maxMarkup = kMaxPartMarkup);
// Markup count of an XML text (its '<'), which bounds the tree parsing builds.
uint64_t MarkupCount(const std::string& xml);

// The relationships of a part: id -> (type, resolved part name).
struct Rel {
  std::string type, target;
  bool external = false;
};
std::map<std::string, Rel> ReadRels(const std::map<std::string, std::string>& parts, const std::string& partName);
// "xl/worksheets/sheet1.xml" -> "xl/worksheets/_rels/sheet1.xml.rels".
std::string RelsName(const std::string& partName);

inline bool EndsWith(const std::string& s, const char* tail) {
  std::string t = tail;
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Text escaped for XML content and attributes; characters XML cannot hold become
// "_xHHHH_" as the office formats write them.
std::string Esc(const std::string& s);
// The reverse of the "_xHHHH_" escape.
std::string Unesc(const std::string& s);

}  // namespace plat::office::ooxml
