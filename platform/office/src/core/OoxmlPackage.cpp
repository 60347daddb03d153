/*
 * Reads and writes zip packages of XML parts and helps with their names, relationships and text.
 * PackageReader::Open loads the parts into a map and only notes the place of those above a size
 * limit; Begin and Pull, or ReadWhole, fetch these later from the same open archive. All inflating
 * goes through Pull, which counts real bytes against limits shared by the whole reader. ReadRels
 * finds a part's relationship file through RelsName and turns its targets into names that match
 * the map. Esc and Unesc are a pair for text that XML cannot hold as it is.
 */
#include "OoxmlPackage.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/ZipKit.h"

namespace fs = std::filesystem;

namespace plat::office::ooxml {

bool ReadPackage(const std::string& path, std::map<std::string, std::string>& parts, std::string& why) {
  PackageReader reader;
  return reader.Open(path, parts, why);
}

// The entry being read is closed before the archive it belongs to.
PackageReader::~PackageReader() {
  if (uf_) {
    if (open_) unzCloseCurrentFile(uf_);
    unzClose(uf_);
  }
}

// Fills parts with names that have no leading slash. On failure the map may already hold the parts
// read before it, so the result has to be checked first.
bool PackageReader::Open(const std::string& path, std::map<std::string, std::string>& parts, std::string& why,
                         uint64_t deferAbove) {
  parts.clear();
  uf_ = unzOpen64(path.c_str());
  if (!uf_) {
    why = "it is not an Office Open XML package";
    return false;
  }
  std::error_code ec;
  const uint64_t fileSize = fs::file_size(path, ec);
  // The allowance grows with the size of the file on disk, but is at least kInflateFloor before
  // the cap and never above kMaxPackageBytes. A size that cannot be read counts as zero and leaves
  // the floor.
  budget_ = std::min(kMaxPackageBytes, std::max(kInflateFloor, (ec ? 0 : fileSize) * kInflateRatio));
  int count = 0;
  for (int rc = unzGoToFirstFile(uf_); rc == UNZ_OK; rc = unzGoToNextFile(uf_)) {
    if (++count > kMaxParts) {
      why = "the package holds too many parts";
      return false;
    }
    unz_file_info64 info{};
    // Zeroed and passed as one byte shorter than it is, so the name always ends in a zero even
    // when it is cut.
    char name[1024] = {0};
    if (unzGetCurrentFileInfo64(uf_, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) {
      why = "the package is damaged";
      return false;
    }
    std::string n = name;
    if (n.empty() || n.back() == '/') continue;
    if (info.uncompressed_size > kMaxPartBytes) {
      why = "a part of the package is too large";
      return false;
    }
    // Turns away a part by its claimed size before inflating anything; Pull then checks the bytes
    // that really come.
    if (info.uncompressed_size > budget_) {
      why = "the package inflates to too many bytes";
      return false;
    }
    // Part names are kept without the leading slash, the form in which Resolve gives its targets.
    if (n[0] == '/') n.erase(0, 1);
    if (info.uncompressed_size > deferAbove) {
      deferred_[n] = unzGetOffset64(uf_);
      // When a name occurs twice the later entry wins. It is erased here, and from deferred_
      // further down, so a name is never in both maps.
      parts.erase(n);
      continue;
    }
    if (unzOpenCurrentFile(uf_) != UNZ_OK) {
      why = "a part of the package is encrypted or damaged";
      return false;
    }
    open_ = true;
    partBytes_ = 0;
    std::string data;
    // The claimed size is not proven yet, so no more than 64 MiB is set aside in advance.
    data.reserve(static_cast<size_t>(std::min<uint64_t>(info.uncompressed_size, 64ull << 20)));
    while (Pull(data, 1u << 16, why)) {
    }
    // Pull returns false both at the end of a part and on an error; only failed_ tells the two
    // apart.
    if (failed_) return false;
    deferred_.erase(n);
    parts[n] = std::move(data);
  }
  if (parts.empty() && deferred_.empty()) {
    why = "the package is empty";
    return false;
  }
  return true;
}

// Goes to the start of a deferred part. Only names that Open deferred are found here; the others
// are already in its map.
bool PackageReader::Begin(const std::string& name, std::string& why) {
  auto it = deferred_.find(name);
  if (!uf_ || it == deferred_.end()) {
    why = "the package is damaged";
    return false;
  }
  // A part left half read must be closed before another is opened. The count for the single part
  // starts again below, while total_ runs on, so reading a part twice spends the allowance twice.
  if (open_) unzCloseCurrentFile(uf_), open_ = false;
  if (unzSetOffset64(uf_, it->second) != UNZ_OK || unzOpenCurrentFile(uf_) != UNZ_OK) {
    why = "a part of the package is encrypted or damaged";
    return false;
  }
  open_ = true;
  partBytes_ = 0;
  return true;
}

// Appends to out until at least want bytes have come or the part ends, and may go past want by
// less than one buffer. The last bytes still return true; the next call finds nothing, closes the
// part and returns false. After a failure the reader stays failed.
bool PackageReader::Pull(std::string& out, size_t want, std::string& why) {
  if (!open_ || failed_) return false;
  // The size in the header is only a claim: count what inflates.
  char buf[65536];
  size_t got = 0;
  while (got < want) {
    int n = unzReadCurrentFile(uf_, buf, sizeof buf);
    if (n < 0) {
      failed_ = true;
      why = "the package is damaged";
      break;
    }
    if (n == 0) break;
    total_ += static_cast<uint64_t>(n);
    partBytes_ += static_cast<uint64_t>(n);
    if (partBytes_ > kMaxPartBytes || total_ > budget_) {
      failed_ = true;
      why = "the package inflates to too many bytes";
      break;
    }
    out.append(buf, static_cast<size_t>(n));
    got += static_cast<size_t>(n);
  }
  if (failed_ || got == 0) {
    // Closing a fully read entry is where the checksum is compared, so damage may show only here,
    // after all the data was handed out.
    if (unzCloseCurrentFile(uf_) != UNZ_OK && !failed_) {
      failed_ = true;
      why = "the package is damaged";
    }
    open_ = false;
    return false;
  }
  return true;
}

bool PackageReader::ReadWhole(const std::string& name, std::string& data, std::string& why) {
  data.clear();
  if (!Begin(name, why)) return false;
  while (Pull(data, 1u << 20, why)) {
  }
  // A false from Pull ends the loop either way, so the result comes from failed_. On failure data
  // may hold the first bytes of the part.
  return !failed_;
}

bool WritePackage(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts,
                  std::string& why) {
  std::error_code ec;
  fs::path target = fs::absolute(path, ec);
  // A link is kept: the file it points at is the one replaced.
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
    const fs::path to = fs::read_symlink(target, ec);
    if (ec) break;
    // A relative link counts from the folder the link is in, not from the working directory.
    target = (to.is_absolute() ? to : target.parent_path() / to).lexically_normal();
  }
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  // Checked explicitly because replacing a file by renaming depends on the rights of its folder
  // and would not stop at a read-only file.
  if (existed && !(old.st_mode & S_IWUSR)) {
    why = path + " is read-only";
    return false;
  }
  // The lock file LibreOffice keeps beside a document it has open.
  if (fs::exists(target.parent_path() / (".~lock." + target.filename().string() + "#"), ec)) {
    why = path + " is open in another program";
    return false;
  }
  HZIP zip = CreateZipZ(target.string(), 0, ZIP_FILENAME);
  bool ok = zip != nullptr;
  // After the first entry that fails no more are added, but the archive still has to be closed
  // below.
  for (const auto& [name, data] : parts)
    if (ok && ZipAdd(zip, name, data, 0, ZIP_MEMORY) != ZR_OK) ok = false;
  // Closing renames the package over the target, or removes it when an entry failed.
  if (zip && CloseZipZ(zip) != ZR_OK) ok = false;
  if (!ok) why = "cannot write " + path;
  return ok;
}

// Drops the namespace prefix, "w:p" becoming "p", so lookups work whatever prefix a file uses. The
// result points into the node's own name and lives no longer than that.
const char* Local(const pugi::xml_node& n) {
  const char* name = n.name();
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

pugi::xml_node Child(const pugi::xml_node& n, const char* local) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && std::strcmp(Local(c), local) == 0) return c;
  // An empty node is returned when nothing matches. It can be asked for children and attributes in
  // turn, so callers may chain lookups.
  return pugi::xml_node();
}

std::vector<pugi::xml_node> Children(const pugi::xml_node& n, const char* local) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && std::strcmp(Local(c), local) == 0) out.push_back(c);
  return out;
}

// Matches without the prefix, so "id" finds "r:id" too. If a node has both, the first in the order
// of the file is returned.
pugi::xml_attribute Attr(const pugi::xml_node& n, const char* local) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
    const char* name = a.name();
    const char* colon = std::strrchr(name, ':');
    if (std::strcmp(colon ? colon + 1 : name, local) == 0) return a;
  }
  return pugi::xml_attribute();
}

bool Parse(pugi::xml_document& doc, const std::string& xml, uint64_t maxMarkup) {
  doc.reset();
  // Counted before parsing, because the tree takes far more memory than the text it comes from.
  // Refused text leaves doc empty.
  if (MarkupCount(xml) > maxMarkup) return false;
  // The flag for single white space keeps text made only of spaces when it is the sole content of
  // an element, as in a cell holding one space.
  return doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
}

// Counts each "<", closing tags included, so "<a><b/></a>" gives 3. It is an upper measure of the
// elements, found without parsing.
uint64_t MarkupCount(const std::string& xml) {
  uint64_t n = 0;
  for (const char* p = xml.data(); (p = static_cast<const char*>(std::memchr(p, '<', xml.data() + xml.size() - p)));
       ++p)
    ++n;
  return n;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and an empty name gives "_rels/.rels", the
// relationships of the package itself.
std::string RelsName(const std::string& partName) {
  size_t s = partName.find_last_of('/');
  std::string dir = s == std::string::npos ? std::string() : partName.substr(0, s + 1);
  std::string file = s == std::string::npos ? partName : partName.substr(s + 1);
  return dir + "_rels/" + file + ".rels";
}

namespace {
// Turns a target into a full part name, counted from the folder of the part that refers to it.
// From "xl/worksheets/sheet1.xml" the target "../media/image1.png" gives "xl/media/image1.png". A
// leading slash starts at the root instead, and ".." at the root is ignored, so the result never
// climbs out of the package.
std::string Resolve(const std::string& partName, const std::string& target) {
  std::string t = target;
  std::vector<std::string> segs;
  if (!t.empty() && t[0] == '/') {
    t.erase(0, 1);
  } else {
    size_t s = partName.find_last_of('/');
    std::string dir = s == std::string::npos ? std::string() : partName.substr(0, s);
    size_t start = 0;
    while (!dir.empty() && start <= dir.size()) {
      size_t e = dir.find('/', start);
      if (e == std::string::npos) e = dir.size();
      segs.push_back(dir.substr(start, e - start));
      start = e + 1;
    }
  }
  size_t start = 0;
  while (start <= t.size()) {
    size_t e = t.find('/', start);
    if (e == std::string::npos) e = t.size();
    std::string seg = t.substr(start, e - start);
    if (seg == "..") {
      if (!segs.empty()) segs.pop_back();
    } else if (!seg.empty() && seg != ".") {
      segs.push_back(seg);
    }
    start = e + 1;
  }
  std::string out;
  for (size_t i = 0; i < segs.size(); ++i) out += (i ? "/" : "") + segs[i];
  return out;
}
}  // namespace

// Maps relationship ids to their targets. A missing or unreadable relationship file gives an empty
// map, the same as a part without relationships.
std::map<std::string, Rel> ReadRels(const std::map<std::string, std::string>& parts, const std::string& partName) {
  std::map<std::string, Rel> rels;
  auto it = parts.find(RelsName(partName));
  if (it == parts.end()) return rels;
  pugi::xml_document doc;
  if (!Parse(doc, it->second)) return rels;
  pugi::xml_node root = doc.document_element();
  for (pugi::xml_node r : Children(root, "Relationship")) {
    Rel rel;
    rel.type = r.attribute("Type").value();
    rel.external = std::strcmp(r.attribute("TargetMode").value(), "External") == 0;
    // An external target is an address outside the package and is kept as written; only internal
    // ones are resolved to part names.
    rel.target = rel.external ? r.attribute("Target").value() : Resolve(partName, r.attribute("Target").value());
    rels[r.attribute("Id").value()] = rel;
  }
  return rels;
}

// Control characters that XML cannot carry become "_xHHHH_". A carriage return is among them,
// since a parser would turn it into a line feed, while tab and line feed pass. Text that already
// looks like such an escape gets its underscore escaped: "_x0041_" is written "_x005F_x0041_",
// which Unesc turns back into "_x0041_".
std::string Esc(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 8);
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7f)
          out += CFormat("_x%04X_", c);
        else if (c == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_' &&
                 std::isxdigit(static_cast<unsigned char>(s[i + 2])) && std::isxdigit(static_cast<unsigned char>(s[i + 3])) &&
                 std::isxdigit(static_cast<unsigned char>(s[i + 4])) && std::isxdigit(static_cast<unsigned char>(s[i + 5])))
          out += "_x005F_";  // a literal that would read as an escape
        else
          out += static_cast<char>(c);
    }
  }
  return out;
}

// Undoes the "_xHHHH_" escapes only; the entities such as "&amp;" are left to the XML parser.
// Anything without exactly four hex digits and the closing underscore is copied as it stands.
std::string Unesc(const std::string& s) {
  if (s.find("_x") == std::string::npos) return s;
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
      bool hex = true;
      for (size_t k = 2; k < 6; ++k) hex = hex && std::isxdigit(static_cast<unsigned char>(s[i + k]));
      if (hex) {
        unsigned v = 0;
        for (size_t k = 2; k < 6; ++k) {
          char h = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i + k])));
          v = v * 16 + static_cast<unsigned>(h <= '9' ? h - '0' : h - 'a' + 10);
        }
        // Writes the value as UTF-8. Four hex digits reach at most FFFF, so three bytes are
        // enough; "_x00E9_" becomes the two bytes C3 A9.
        if (v < 0x80) {
          out += static_cast<char>(v);
        } else if (v < 0x800) {
          out += static_cast<char>(0xC0 | (v >> 6));
          out += static_cast<char>(0x80 | (v & 0x3F));
        } else {
          out += static_cast<char>(0xE0 | (v >> 12));
          out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (v & 0x3F));
        }
        // Together with the loop's own step this passes all seven characters of the escape. The
        // underscore just produced is not read again, which keeps an escaped literal from being
        // decoded twice.
        i += 6;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

}  // namespace plat::office::ooxml
