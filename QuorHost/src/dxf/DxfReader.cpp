// Reading the DXF drawing file (text form, R12 to R2018) into an empty database.
// Objects keep the handles of the file; references to handles not yet read become
// placeholders filled when their object arrives. A plug-in class's object is read back
// from the binary stream its 310 chunks carry; an object whose class is not loaded is
// kept as a proxy with every group it was read with. Any damage stops the read with
// the line it was found on, and the caller keeps its database unchanged.
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "../db/DatabaseFiles.h"
#include "DxfNames.h"
#include "QuorDxf/DxfGroups.h"
#include "QuorDxf/DxfText.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbPolyFaceMesh.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbGroup.h"
#include "cadhost/AcDbProxyEntity.h"
#include "cadhost/AcDbSymbolTableRecords.h"

// Turns the text of a DXF file into objects of an AcDbDatabase in one forward pass over its
// sections. The text is cut once into code and value pairs that view the text in place, the pairs
// are grouped into records by section, and the later steps walk those records without copying them
// until convert makes filer groups. Objects are linked through ids made from the file's handles,
// so a reference may precede its target. A refusal throws a Failure, which cadhostReadDxfText
// turns into a message and an error code; cadhostReadDxf adds the reading of the file from disk.
AcDbDimension* cadhostNewDimension(int type);

namespace {
using cadhostdxf::isDimBlockName;
using cadhostdxf::kBinaryMarker;

// One group as tokenize found it. The value is a view into Reader::m_text and is not trimmed, so
// it is valid only while that string stays unchanged; the line number serves the error messages.
struct Raw {
  int code;
  std::string_view value;
  int line;
};

// A group 0 and what follows it up to the next group 0. The type is trimmed, and begin and end
// point into m_raw, so copying a Record is cheap but m_raw must not grow once records exist.
struct Record {
  std::string_view type;
  const Raw* begin;  // the groups after the type group
  const Raw* end;
  int line;
};

// What the CLASSES section says of one DXF name. classOf uses cppName to choose the loaded class,
// and proxies carry the names and flags on so that they survive the read.
struct ClassInfo {
  std::string cppName, appName;
  int flags = 0;
  bool isEntity = false;
};

// The exception that ends a read. It is not derived from std::exception, so a handler for that
// type between the throw and cadhostReadDxfText does not swallow it.
struct Failure {
  std::string message;
};

[[noreturn]] void fail(int line, const std::string& what) {
  throw Failure{line > 0 ? "line " + std::to_string(line) + ": " + what : what};
}

using dxfcodec::Trim;
std::string_view trim(std::string_view s) { return Trim(s); }

bool isPointX(int code) { return dxfcodec::IsPointX(code); }
bool isHandleCode(int code) { return dxfcodec::KindOf(code) == dxfcodec::ValueKind::Handle; }
bool isRealCode(int code) { return dxfcodec::KindOf(code) == dxfcodec::ValueKind::Real; }
bool isIntCode(int code) { return dxfcodec::KindOf(code) == dxfcodec::ValueKind::Integer; }
bool isBinaryCode(int code) { return dxfcodec::KindOf(code) == dxfcodec::ValueKind::Binary; }

class Reader {
 public:
  Reader(AcDbDatabase* db, std::string text) : m_db(db), m_text(std::move(text)) {}

  // The order matters. prepareText must come before any text is decoded, reserveHandles before any
  // object is added without a handle of its own, and readClasses before the first call of classOf,
  // which caches its answers. Tables precede blocks and entities, which look up layers and block
  // records by name, and readAcDsData needs the bodies to be in the database. finish comes after
  // all objects, since it follows their references.
  void run() {
    tokenize();
    sections();
    prepareText();
    reserveHandles();
    readHeader();
    readClasses();
    readTables();
    readBlocks();
    readEntities(m_sections["ENTITIES"], AcDbObjectId::kNull);
    readObjects();
    readAcDsData();
    finish();
    readThumbnail();
  }

 private:
  // ---- the group pairs ----
  void tokenize() {
    if (dxfcodec::IsBinaryDxf(m_text))
      fail(0, "binary DXF files are not read; save the drawing as text DXF");
    dxfcodec::GroupReader reader(m_text);
    dxfcodec::Group g;
    // Sets aside one entry for every 12 bytes of text to spare most regrowth: a file of 1,200,000
    // bytes reserves 100,000 entries. It is only an estimate; the vector still grows when groups
    // are shorter.
    m_raw.reserve(m_text.size() / 12);
    while (reader.Next(g)) {
      m_raw.push_back({g.code, g.value, g.line});
      // What follows the end of the file is not part of the drawing.
      if (g.code == 0 && trim(g.value) == "EOF") return;
    }
    // The loop also ends when the text runs out, so damage has to be told apart from a plain end
    // here. A text that merely lacks its EOF is caught by sections.
    if (reader.Failed()) throw Failure{reader.Error()};
  }

  // Splits m_raw into named sections and checks the outer frame: SECTION, a group 2 with the name,
  // records, ENDSEC, and EOF at the end. A section may not appear twice, because the second would
  // be appended to the first one's records.
  void sections() {
    size_t i = 0, n = m_raw.size();
    bool eof = false;
    while (i < n) {
      const Raw& g = m_raw[i];
      if (g.code != 0) fail(g.line, "group 0 (SECTION or EOF) was expected");
      std::string_view v = trim(g.value);
      if (v == "EOF") {
        eof = true;
        break;
      }
      if (v != "SECTION") fail(g.line, "SECTION was expected, found \"" + std::string(v) + "\"");
      if (i + 1 >= n || m_raw[i + 1].code != 2) fail(g.line, "a section without its name");
      std::string name(trim(m_raw[i + 1].value));
      if (m_sections.count(name)) fail(g.line, "section " + name + " appears twice");
      i += 2;
      // A reference into a std::map stays valid when other sections are added later.
      std::vector<Record>& recs = m_sections[name];
      bool closed = false;
      // The header's variables come without a group 0 of their own.
      if (i < n && m_raw[i].code != 0) {
        size_t j = i;
        while (j < n && m_raw[j].code != 0) ++j;
        // A record with an empty type holds the groups that stand before the section's first group
        // 0. readHeader takes its variables from it, and readThumbnail finds its picture the same
        // way.
        recs.push_back({std::string_view(), m_raw.data() + i, m_raw.data() + j, m_raw[i].line});
        i = j;
      }
      while (i < n) {
        const Raw& t = m_raw[i];
        if (t.code != 0) fail(t.line, "group 0 was expected in section " + name);
        std::string_view type = trim(t.value);
        size_t j = i + 1;
        while (j < n && m_raw[j].code != 0) ++j;
        if (type == "ENDSEC") {
          closed = true;
          // Groups that trail ENDSEC before the next group 0 are passed over with it.
          i = j;
          break;
        }
        // Without this test a missing ENDSEC would swallow the following section's start as a
        // record of this one.
        if (type == "EOF" || type == "SECTION") fail(t.line, "section " + name + " is not closed");
        recs.push_back({type, m_raw.data() + i + 1, m_raw.data() + j, t.line});
        i = j;
      }
      if (!closed) fail(m_raw.empty() ? 0 : m_raw.back().line, "the file ends inside section " + name);
    }
    // A file cut off exactly between two sections looks complete up to here; the missing EOF is
    // the one sign that something was lost.
    if (!eof) fail(m_raw.empty() ? 0 : m_raw.back().line, "the file ends without EOF (it is truncated)");
  }

  // The header tells how texts are encoded.
  void prepareText() {
    // Works on the raw text, because the header's own texts cannot be decoded before the version
    // and code page are known. A header that names no version counts as AC1009.
    const dxfcodec::HeaderFacts facts = dxfcodec::ScanHeader(m_text);
    m_version = dxfcodec::VersionNumber(facts.version.empty() ? "AC1009" : facts.version);
    // A version newer than the table knows is still one of the UTF-8 ones.
    if (m_version == 0 && facts.version >= "AC1021") m_version = dxfcodec::kFirstUtf8Version;
    m_codePage = facts.codePage;
    // The drawing is saved in the version it was read in; one newer than this host
    // knows in the newest it writes.
    m_db->cadhostSetFileFormat(facts.version > dxfcodec::VersionText(dxfcodec::kNewestVersion)
                                   ? dxfcodec::kNewestVersion
                                   : m_version,
                               m_codePage);
  }

  // A text ends at a NUL byte, as the file's writers and its C readers take it: a name
  // with one would be written back as another name.
  std::string text(std::string_view v) {
    std::string t = dxfcodec::DecodeText(v, m_version, m_codePage);
    if (const size_t nul = t.find('\0'); nul != std::string::npos) t.resize(nul);
    return t;
  }

  // Objects without a handle (R12 files may have none) get numbers past every handle
  // the file uses.
  void reserveHandles() {
    // Handle values are hexadecimal: with 2F as the highest one in use, the seed becomes 30.
    // Values that do not parse are passed over here; where they matter, head or idOf reports them
    // with their line. Owners, reactors and other references count too, so a fresh number cannot
    // land on a handle that is only referred to.
    uint64_t top = 0;
    for (auto& [name, recs] : m_sections) {
      for (const Record& r : recs)
        for (const Raw* g = r.begin; g != r.end; ++g)
          if (g->code == 5 || g->code == 105 || isHandleCode(g->code)) {
            AcDbHandle h;
            if (AcDbHandle::fromString(std::string(trim(g->value)), h)) top = std::max(top, h.value());
          }
    }
    m_db->cadhostSetHandseed(AcDbHandle(top + 1));
  }

  // An empty value or "0" is the null id. For any other handle the database is asked to create the
  // id if it has none yet, so the same handle gives the same id before and after its object is
  // read.
  AcDbObjectId idOf(std::string_view hex, int line) {
    AcDbHandle h;
    std::string t(trim(hex));
    if (t.empty() || t == "0") return AcDbObjectId::kNull;
    if (!AcDbHandle::fromString(t, h)) fail(line, "\"" + t + "\" is not a handle");
    AcDbObjectId id;
    m_db->getAcDbObjectId(id, true, h);
    return id;
  }

  double real(const Raw& g) {
    // The message quotes at most 40 characters of the value, so a damaged line of great length
    // does not flood it.
    double d = 0;
    if (!dxfcodec::ParseReal(g.value, d))
      fail(g.line, "group " + std::to_string(g.code) + " needs a number, found \"" +
                       std::string(trim(g.value).substr(0, 40)) + "\"");
    return d;
  }
  int64_t integer(const Raw& g) {
    int64_t k = 0;
    if (!dxfcodec::ParseInteger(g.value, k))
      fail(g.line, "group " + std::to_string(g.code) + " needs a whole number, found \"" +
                       std::string(trim(g.value).substr(0, 40)) + "\"");
    return k;
  }

  // Groups as the filers take them: points folded, handles resolved, binary decoded.
  void convert(const Raw* b, const Raw* e, std::vector<AcDbDxfGroup>& out) {
    // Appends to out and does not clear it; appendRaw and readAcDsData rely on this to gather
    // several records in one list.
    for (const Raw* g = b; g != e; ++g) {
      AcDbDxfGroup d;
      d.code = g->code;
      int c = g->code;
      if (isPointX(c)) {
        d.point.x = real(*g);
        // The groups 10, 20, 30 become one group 10 with x, y and z. With 10, 20 and then 40 the
        // point gets twoD, z keeps its default and 40 is read as a group of its own. The Y and Z
        // must follow directly, in this order, or they are not folded in.
        if (g + 1 != e && g[1].code == c + 10) {
          ++g;
          d.point.y = real(*g);
          if (g + 1 != e && g[1].code == c + 20) {
            ++g;
            d.point.z = real(*g);
          } else {
            d.twoD = true;
          }
        } else {
          d.twoD = true;
        }
      } else if (isHandleCode(c)) {
        d.text = std::string(trim(g->value));
        // Handles inside extended data (1005) stay as text. Resolving them would create a
        // placeholder for an object that may not exist in the drawing.
        if (c != 1005) d.id = idOf(g->value, g->line);
      } else if (isBinaryCode(c)) {
        // Unlike the preview picture in readThumbnail, bad digits here stop the read: the bytes
        // belong to an object.
        std::string bytes;
        if (!dxfcodec::ParseBinary(g->value, bytes))
          fail(g->line, trim(g->value).size() % 2
                            ? "binary group " + std::to_string(c) + " has an odd number of digits"
                            : "binary group " + std::to_string(c) + " holds a non-hexadecimal digit");
        d.binary.assign(bytes.begin(), bytes.end());
      } else if (isRealCode(c)) {
        d.real = real(*g);
      } else if (isIntCode(c)) {
        d.integer = integer(*g);
      } else {
        d.text = text(g->value);
      }
      out.push_back(std::move(d));
    }
  }

  // ---- header ----
  void readHeader() {
    auto it = m_sections.find("HEADER");
    if (it == m_sections.end() || it->second.empty()) return;
    // The first record is the one sections made from the groups before the section's first group
    // 0.
    const Record& h = it->second.front();
    std::vector<AcDbDxfGroup> gs;
    convert(h.begin, h.end, gs);
    std::string var;
    // Group 9 names a variable and the groups after it are its values, so var stays set until the
    // next 9. A variable not listed below is passed over.
    for (const AcDbDxfGroup& g : gs) {
      if (g.code == 9) {
        var = g.text;
        continue;
      }
      if (var == "$HANDSEED") {
        AcDbHandle seed;
        // The seed is only raised. reserveHandles has already put it past the handles in use, and
        // a lower value from the header would hand out numbers that are taken.
        if (AcDbHandle::fromString(g.text, seed) && m_db->handseed() < seed) m_db->cadhostSetHandseed(seed);
      } else if (var == "$INSBASE") {
        m_db->setInsbase(g.point);
      } else if (var == "$EXTMIN") {
        // The extents wait in members until finish, which sets them after the drawing has been
        // completed.
        m_extmin = g.point;
      } else if (var == "$EXTMAX") {
        m_extmax = g.point;
      } else if (var == "$CLAYER") {
        // The current layer, text style, dimension style and line type are kept as names, since
        // the tables they refer to are not read yet; finish turns them into ids.
        m_clayer = g.text;
      } else if (var == "$TEXTSTYLE") {
        m_textstyle = g.text;
      } else if (var == "$DIMSTYLE") {
        m_dimstyle = g.text;
      } else if (var == "$CELTYPE") {
        m_celtype = g.text;
      } else if (var == "$TILEMODE") {
        m_db->setTilemode(g.integer != 0);
      } else if (var == "$LTSCALE") {
        // A scale of zero or less is ignored and the database keeps the value it has.
        if (g.real > 0) m_db->setLtscale(g.real);
      } else if (var == "$PDMODE") {
        m_db->setPdmode(static_cast<int16_t>(g.integer));
      } else if (var == "$PDSIZE") {
        m_db->setPdsize(g.real);
      } else if (var == "$INSUNITS") {
        m_db->setInsunits(static_cast<int16_t>(g.integer));
      } else if (var == "$ELEVATION") {
        m_db->setElevation(g.real);
      } else if (var == "$PELEVATION") {
        m_db->setPelevation(g.real);
      } else if (var == "$UCSORG") {
        m_db->setUcsorg(g.point);
      } else if (var == "$UCSXDIR") {
        m_db->setUcsxdir(AcGeVector3d(g.point.x, g.point.y, g.point.z));
      } else if (var == "$UCSYDIR") {
        m_db->setUcsydir(AcGeVector3d(g.point.x, g.point.y, g.point.z));
      } else if (var == "$PUCSORG") {
        m_db->setPucsorg(g.point);
      } else if (var == "$PUCSXDIR") {
        m_db->setPucsxdir(AcGeVector3d(g.point.x, g.point.y, g.point.z));
      } else if (var == "$PUCSYDIR") {
        m_db->setPucsydir(AcGeVector3d(g.point.x, g.point.y, g.point.z));
      }
    }
  }

  // ---- classes ----
  void readClasses() {
    // Indexing the map makes an empty section when the file has none, so a file without classes
    // simply runs no loop. The same holds for the other sections fetched this way.
    for (const Record& r : m_sections["CLASSES"]) {
      if (r.type != "CLASS") fail(r.line, "CLASS was expected in the classes section");
      std::vector<AcDbDxfGroup> gs;
      convert(r.begin, r.end, gs);
      std::string dxf;
      ClassInfo info;
      for (const AcDbDxfGroup& g : gs) {
        if (g.code == 1) dxf = g.text;
        else if (g.code == 2) info.cppName = g.text;
        else if (g.code == 3) info.appName = g.text;
        else if (g.code == 90) info.flags = static_cast<int>(g.integer);
        else if (g.code == 281) info.isEntity = g.integer != 0;
      }
      if (dxf.empty()) fail(r.line, "a class without its DXF name");
      // A DXF name listed twice keeps the later entry.
      m_classes[dxf] = info;
    }
  }

  // ---- the common start of every object ----
  struct Head {
    // Stays null when the file gives no handle or gives 0; the object then gets a fresh number.
    AcDbHandle handle;
    AcDbObjectId owner, extDict;
    std::vector<AcDbObjectId> reactors;
    // Tells a group 330 that was read as 0 from none at all. After the first 330 a second one
    // belongs to the object's own data even if the owner is null.
    bool ownerGiven = false;
    const Raw* body = nullptr;   // first group after the head
    const Raw* xdata = nullptr;  // first 1001 group (or the end)
  };

  // Takes the handle, the application groups in braces and the owner in whatever order they come
  // and stops at the first group that is none of these. The body is then [body, xdata) and the
  // extended data [xdata, r.end), so either part may be empty.
  Head head(const Record& r) {
    Head h;
    const Raw* g = r.begin;
    bool handleSeen = false;
    while (g != r.end) {
      // Only the first 5 or 105 is the handle. A later one ends the head and is read as data of
      // the object.
      if ((g->code == 5 || g->code == 105) && !handleSeen) {
        handleSeen = true;
        std::string t(trim(g->value));
        if (!AcDbHandle::fromString(t, h.handle) && t != "0") fail(g->line, "\"" + t + "\" is not a handle");
        ++g;
      } else if (g->code == 102 && trim(g->value).size() > 1 && trim(g->value)[0] == '{') {
        bool xdict = trim(g->value) == "{ACAD_XDICTIONARY";
        bool reactors = trim(g->value) == "{ACAD_REACTORS";
        int line = g->line;
        ++g;
        // The inner loop consumes the 330 groups of the reactors, which would otherwise be taken
        // for the owner. Groups of other applications are skipped up to the closing brace and not
        // kept.
        while (g != r.end && !(g->code == 102 && trim(g->value) == "}")) {
          if (xdict && g->code == 360) h.extDict = idOf(g->value, g->line);
          if (reactors && g->code == 330)
            if (AcDbObjectId id = idOf(g->value, g->line); !id.isNull()) h.reactors.push_back(id);
          ++g;
        }
        if (g == r.end) fail(line, "an application group ({...}) is not closed");
        ++g;
      } else if (g->code == 330 && !h.ownerGiven) {
        h.ownerGiven = true;
        h.owner = idOf(g->value, g->line);
        ++g;
      } else {
        break;
      }
    }
    h.body = g;
    // For the body 8, 10, 20, 1001, 1000 the pointer stops at 1001. A code below 1000 behind it,
    // such as another 8, is refused.
    h.xdata = g;
    while (h.xdata != r.end && h.xdata->code != 1001) ++h.xdata;
    // Extended data is last; a group of the object after it means damage.
    for (const Raw* x = h.xdata; x != r.end; ++x)
      if (x->code < 1000) fail(x->line, "group " + std::to_string(x->code) + " after the extended data");
    return h;
  }

  // Adds the object under the file's handle (a fresh one when the file gave none).
  AcDbObjectId add(AcDbObject* obj, const Head& h, AcDbObjectId owner, int line) {
    // Consumes obj: on failure it is deleted here before the throw, so callers have nothing to
    // clean up. The owner is set first, so the object already has it when it enters the database.
    obj->setOwnerId(owner);
    AcDbObjectId id;
    Acad::ErrorStatus es = m_db->cadhostAddWithHandle(obj, h.handle, id);
    if (es == Acad::eHandleInUse) {
      delete obj;
      fail(line, "handle " + h.handle.asString() + " is used by two objects");
    }
    if (es != Acad::eOk) {
      delete obj;
      fail(line, "the object could not be added");
    }
    // An empty head leaves the object's own values alone.
    if (!h.extDict.isNull()) obj->cadhostSetExtDict(h.extDict);
    if (!h.reactors.empty()) obj->cadhostSetReactors(h.reactors);
    return id;
  }

  void setXData(AcDbObject* obj, const Head& h, const Record& r) {
    // An object without extended data is left untouched. Otherwise the application names are
    // registered first, so that a name the APPID table lacks still has a record when the groups
    // are stored.
    if (h.xdata == r.end) return;
    std::vector<AcDbDxfGroup> x;
    convert(h.xdata, r.end, x);
    for (const AcDbDxfGroup& g : x)
      if (g.code == 1001) ensureRegApp(g.text);
    obj->cadhostSetXDataGroups(std::move(x));
  }

  // Reads the object's own groups; a plug-in class reads its binary stream. A plug-in's
  // object that does not know the version of its data asks to be kept as read: the
  // answer is then eMakeMeProxy, and a proxy takes its place. Any other failure stops
  // the read, with the reason the object gave when it gave one.
  Acad::ErrorStatus fill(AcDbObject* obj, std::vector<AcDbDxfGroup>& groups, const Record& r,
                         const AcDbHandle& handle, bool mayBeProxy) {
    const std::string what = std::string(r.type) + " " + handle.asString();
    // An index equal to groups.size() means that there is no binary stream. Should the marker
    // occur more than once, the last one counts.
    size_t marker = groups.size();
    for (size_t i = 0; i < groups.size(); ++i)
      if (groups[i].code == 100 && groups[i].text == kBinaryMarker) marker = i;
    if (marker < groups.size()) {
      std::vector<unsigned char> data;
      int64_t size = -1;
      for (size_t i = marker + 1; i < groups.size(); ++i) {
        // The first group 90 after the marker is the length, and the 310 chunks are joined in file
        // order. With a length of 300 and chunks of 127, 127 and 46 bytes the stream is whole.
        if (groups[i].code == 90 && size < 0) size = groups[i].integer;
        else if (groups[i].code == 310) data.insert(data.end(), groups[i].binary.begin(), groups[i].binary.end());
      }
      // Worked out before data is moved into the filer. A stream without a length has size -1 and
      // is never whole.
      const bool whole = size >= 0 && static_cast<uint64_t>(size) == data.size();
      // A plug-in's object gets to see even an incomplete stream, because it may ask to become a
      // proxy before the missing bytes matter. If it does not ask, the same failure follows after
      // dwgInFields.
      if (!whole && !mayBeProxy) fail(r.line, what + ": its binary data is incomplete");
      AcDbMemoryDwgFiler f(m_db, AcDb::kFileFiler, std::move(data));
      // Saved because dwgInFields may overwrite them from the stream. For a plug-in's object not
      // yet added, add sets the real owner afterwards.
      AcDbObjectId owner = obj->ownerId(), xdict = obj->extensionDictionary();
      Acad::ErrorStatus es = obj->dwgInFields(&f);
      if (es == Acad::eMakeMeProxy && mayBeProxy) return es;
      if (!whole) fail(r.line, what + ": its binary data is incomplete");
      // Bytes left over count as failure too: the object's reader and the data then disagree about
      // the layout even if the reader reported success.
      if (es != Acad::eOk || f.remaining() != 0)
        fail(r.line, what + ": " +
                         (!f.errorMessage().empty() ? f.errorMessage()
                                                    : "its binary data does not read (" +
                                                          std::to_string(static_cast<int>(es)) + ")"));
      // The file's owner and extension dictionary stand.
      obj->setOwnerId(owner);
      obj->cadhostSetExtDict(xdict);
      // The stream holds no transparency: the entity's groups before it do.
      if (auto* e = AcDbEntity::cast(obj)) {
        // Group 440 counts only between the AcDbEntity marker and the next group 100, since the
        // same code may mean something else in another subclass.
        bool common = false;
        for (size_t i = 0; i < marker; ++i) {
          if (groups[i].code == 100) common = groups[i].text == "AcDbEntity";
          else if (common && groups[i].code == 440) {
            AcCmTransparency t;
            t.serializeIn(static_cast<uint32_t>(groups[i].integer));
            e->setTransparency(t);
          }
        }
      }
      return Acad::eOk;
    }
    // A plug-in's object may still give way to a proxy, which needs the groups.
    AcDbDxfFiler f(m_db, mayBeProxy ? groups : std::move(groups));
    // Unless a proxy is possible, the groups were moved into the filer, so a caller must take what
    // it needs from them (a name, the flags of a vertex) before it calls fill.
    Acad::ErrorStatus es = obj->dxfInFields(&f);
    if (es == Acad::eMakeMeProxy && mayBeProxy) return es;
    // eEndOfFile is accepted, as a reader that takes groups until none are left may end with it.
    if (es != Acad::eOk && es != Acad::eEndOfFile)
      fail(r.line, std::string(r.type) + ": " + (f.errorMessage().empty() ? "its groups do not read" : f.errorMessage()));
    return Acad::eOk;
  }

  // A plug-in's object reads its data once, before it joins the drawing: its reader may
  // ask for a proxy instead. Null when it did (the object is deleted).
  AcDbObject* readPlugInObject(AcRxClass* cls, std::vector<AcDbDxfGroup>& groups, const Record& r, const Head& h) {
    // The object is read before add gives it the file's handle. If it were added first, the proxy
    // that takes its place would find the handle in use.
    AcRxObject* made = cls->create();
    AcDbObject* obj = made ? AcDbObject::cast(made) : nullptr;
    if (!obj) {
      delete made;
      return nullptr;
    }
    // fill throws on damaged data, and the object has no other owner yet.
    try {
      if (fill(obj, groups, r, h.handle, true) == Acad::eMakeMeProxy) {
        delete obj;
        return nullptr;
      }
    } catch (...) {
      delete obj;
      throw;
    }
    return obj;
  }

  // ---- tables ----
  struct TableKind {
    // The order decides which table is read first. APPID leads because extended data of later
    // records looks up names there: ensureRegApp would otherwise create the table itself, and the
    // file's own would then be refused as appearing twice.
    const char* name;
    const char* recordType;
    int index;
    int order;  // line types before layers, which name them
  };
  static const TableKind* tableKind(std::string_view name) {
    static const TableKind kinds[] = {
        {"APPID", "APPID", AcDbDatabase::kAppId, 0},       {"LTYPE", "LTYPE", AcDbDatabase::kLtype, 1},
        {"STYLE", "STYLE", AcDbDatabase::kStyle, 2},       {"LAYER", "LAYER", AcDbDatabase::kLayer, 3},
        {"DIMSTYLE", "DIMSTYLE", AcDbDatabase::kDimStyle, 4}, {"VIEW", "VIEW", AcDbDatabase::kView, 5},
        {"UCS", "UCS", AcDbDatabase::kUcs, 6},             {"VPORT", "VPORT", AcDbDatabase::kVport, 7},
        {"BLOCK_RECORD", "BLOCK_RECORD", AcDbDatabase::kBlock, 8}};
    for (const TableKind& k : kinds)
      if (name == k.name) return &k;
    // A table of an unknown name gives null, and readTables passes over it with all its records.
    return nullptr;
  }

  // Must agree with newRecord index for index, as a record is appended to the table made here.
  // Both take the viewport kind for whatever is not listed.
  static AcDbSymbolTable* newTable(int index) {
    switch (index) {
      case AcDbDatabase::kBlock: return new AcDbBlockTable;
      case AcDbDatabase::kLayer: return new AcDbLayerTable;
      case AcDbDatabase::kStyle: return new AcDbTextStyleTable;
      case AcDbDatabase::kLtype: return new AcDbLinetypeTable;
      case AcDbDatabase::kDimStyle: return new AcDbDimStyleTable;
      case AcDbDatabase::kView: return new AcDbViewTable;
      case AcDbDatabase::kUcs: return new AcDbUCSTable;
      case AcDbDatabase::kAppId: return new AcDbRegAppTable;
      default: return new AcDbViewportTable;
    }
  }
  static AcDbSymbolTableRecord* newRecord(int index) {
    switch (index) {
      case AcDbDatabase::kBlock: return new AcDbBlockTableRecord;
      case AcDbDatabase::kLayer: return new AcDbLayerTableRecord;
      case AcDbDatabase::kStyle: return new AcDbTextStyleTableRecord;
      case AcDbDatabase::kLtype: return new AcDbLinetypeTableRecord;
      case AcDbDatabase::kDimStyle: return new AcDbDimStyleTableRecord;
      case AcDbDatabase::kView: return new AcDbViewTableRecord;
      case AcDbDatabase::kUcs: return new AcDbUCSTableRecord;
      case AcDbDatabase::kAppId: return new AcDbRegAppTableRecord;
      default: return new AcDbViewportTableRecord;
    }
  }

  AcDbSymbolTable* table(int index) {
    // Null when the drawing has no such table yet. Callers that append to the result go through
    // ensureTable first or have just read the table.
    AcDbStub* s = m_db->cadhostTableId(index).stub();
    return s && s->object ? AcDbSymbolTable::cast(s->object) : nullptr;
  }

  AcDbObjectId ensureTable(int index) {
    // Returns the existing table or adds an empty one under a fresh handle, for files that leave
    // the table out.
    AcDbObjectId id = m_db->cadhostTableId(index);
    if (!id.isNull()) return id;
    AcDbSymbolTable* t = newTable(index);
    m_db->addAcDbObject(id, t);
    t->close();
    m_db->cadhostSetTableId(index, id);
    return id;
  }

  AcDbObjectId recordId(int index, const std::string& name) {
    // Null both for a missing table and for a name the table does not hold; callers use it to test
    // whether a name is defined.
    AcDbSymbolTable* t = table(index);
    AcDbObjectId id;
    if (t) t->getAt(name.c_str(), id);
    return id;
  }

  // A record the drawing names without defining it (a layer of an entity, say).
  AcDbObjectId ensureRecord(int index, const std::string& name) {
    AcDbObjectId id = recordId(index, name);
    // An empty name yields a null id and creates nothing.
    if (!id.isNull() || name.empty()) return id;
    AcDbSymbolTableRecord* rec = newRecord(index);
    rec->cadhostSetName(name);
    // Creates the table if needed, which the append at the end of this method depends on.
    rec->setOwnerId(ensureTable(index));
    m_db->addAcDbObject(id, rec);
    // A layer made this way gets colour 7 and, if the drawing defines it, the line type
    // Continuous. An entity on an undefined layer WALLS thus still finds a complete layer record.
    if (index == AcDbDatabase::kLayer) {
      auto* layer = AcDbLayerTableRecord::cast(rec);
      AcCmColor white;
      white.setColorIndex(7);
      layer->setColor(white);
      AcDbObjectId cont = recordId(AcDbDatabase::kLtype, "Continuous");
      if (!cont.isNull()) layer->setLinetypeObjectId(cont);
    }
    rec->close();
    table(index)->cadhostAppendRecord(id, name);
    return id;
  }
  void ensureRegApp(const std::string& name) { ensureRecord(AcDbDatabase::kAppId, name); }

  void readTables() {
    struct Span {
      const TableKind* kind;
      size_t first, last;  // records of the table (the TABLE record itself at first - 1)
    };
    // The tables are only located in the first loop and read in the second, because the file may
    // list them in another order than the one their references need.
    std::vector<Span> spans;
    std::vector<Record>& recs = m_sections["TABLES"];
    for (size_t i = 0; i < recs.size(); ++i) {
      if (recs[i].type != "TABLE") fail(recs[i].line, "TABLE was expected, found " + std::string(recs[i].type));
      std::string name;
      for (const Raw* g = recs[i].begin; g != recs[i].end; ++g)
        if (g->code == 2) {
          name = std::string(trim(g->value));
          break;
        }
      size_t j = i + 1;
      while (j < recs.size() && recs[j].type != "ENDTAB") {
        if (recs[j].type == "TABLE") fail(recs[j].line, "table " + name + " is not closed");
        ++j;
      }
      if (j == recs.size()) fail(recs[i].line, "table " + name + " is not closed");
      const TableKind* kind = tableKind(name);
      if (kind) spans.push_back({kind, i + 1, j});
      // Lands on ENDTAB, and the loop's increment moves on to the next TABLE.
      i = j;
    }
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.kind->order < b.kind->order; });
    for (const Span& s : spans) {
      const Record& t = recs[s.first - 1];
      // A table that exists by now was read from the file or created by ensureTable, and a second
      // one would displace its records.
      if (!m_db->cadhostTableId(s.kind->index).isNull()) fail(t.line, std::string("table ") + s.kind->name + " appears twice");
      Head th = head(t);
      // In a TABLE record the name (group 2) usually stands before the handle, so head stops at
      // once and finds none. This loop then looks for group 5 further on; it does nothing when
      // head already has the handle.
      for (const Raw* g = t.begin; g != t.end && th.handle.isNull(); ++g)
        if (g->code == 5) {
          std::string hex(trim(g->value));
          if (!AcDbHandle::fromString(hex, th.handle) && hex != "0") fail(g->line, "\"" + hex + "\" is not a handle");
        }
      AcDbSymbolTable* tableObj = newTable(s.kind->index);
      AcDbObjectId tid = add(tableObj, th, AcDbObjectId::kNull, t.line);
      setXData(tableObj, th, t);
      tableObj->close();
      m_db->cadhostSetTableId(s.kind->index, tid);
      // The table's id must be set before its records are read, since readRecord finds the table
      // through it to check names and append.
      for (size_t k = s.first; k < s.last; ++k) readRecord(recs[k], s.kind, tid);
    }
  }

  void readRecord(const Record& r, const TableKind* kind, AcDbObjectId tableId) {
    if (r.type != kind->recordType)
      fail(r.line, std::string(r.type) + " found in table " + kind->name);
    Head h = head(r);
    std::vector<AcDbDxfGroup> gs;
    convert(h.body, h.xdata, gs);
    if (kind->index == AcDbDatabase::kLayer) {
      // The layer names its line type.
      for (AcDbDxfGroup& g : gs)
        if (g.code == 6) {
          // Code -6 hands the line type over as an id instead of a name. The lookup works because
          // LTYPE is read before LAYER; an unknown line type leaves the id null.
          g.code = -6;
          g.id = recordId(AcDbDatabase::kLtype, g.text);
        }
    }
    std::string name;
    // The first group 2 is the name. It is taken before fill, which moves the groups away.
    for (const AcDbDxfGroup& g : gs)
      if (g.code == 2) {
        name = g.text;
        break;
      }
    if (name.empty()) fail(r.line, std::string(kind->recordType) + " record without a name");
    if (kind->index == AcDbDatabase::kBlock) name = spaceName(name);
    // Dimension pictures ("*D" blocks) are drawn again from the dimensions.
    if (kind->index == AcDbDatabase::kBlock && isDimBlockName(name)) return;
    // The test must come before add, after which the record would already be in the database.
    if (!recordId(kind->index, name).isNull()) fail(r.line, std::string(kind->name) + " " + name + " is defined twice");
    AcDbSymbolTableRecord* rec = newRecord(kind->index);
    AcDbObjectId id = add(rec, h, tableId, r.line);
    fill(rec, gs, r, h.handle, false);
    // Set again after fill because spaceName may have changed it: a record read as $MODEL_SPACE
    // has to carry the same name it is filed under in the table.
    rec->cadhostSetName(name);
    setXData(rec, h, r);
    if (kind->index == AcDbDatabase::kStyle) {
      // The style's typeface travels as the ACAD application's data, which the record
      // reads and writes itself.
      std::vector<AcDbDxfGroup> x = rec->cadhostXData(), mine, rest;
      bool acad = false;
      // Splits by application: with 1001 ACAD, 1000, 1071, 1001 OTHER, 1040 the first three groups
      // go to mine and the last two to rest. The groups come from a copy, so a record without ACAD
      // data keeps its extended data as set.
      for (AcDbDxfGroup& g : x) {
        if (g.code == 1001) acad = g.text == "ACAD";
        (acad ? mine : rest).push_back(std::move(g));
      }
      if (!mine.empty()) {
        AcDbDxfFiler f(m_db, std::move(mine));
        rec->dxfInFields(&f);
        rec->cadhostSetXDataGroups(std::move(rest));
      }
    }
    rec->close();
    table(kind->index)->cadhostAppendRecord(id, name);
  }

  // R12 files name the spaces "$MODEL_SPACE" and "$PAPER_SPACE".
  static std::string spaceName(const std::string& name) {
    // Both spellings of each space lead to one name, so that lookups by ACDB_MODEL_SPACE and
    // ACDB_PAPER_SPACE find the record in old and new files alike. Other names come back
    // unchanged.
    std::string f = AcDbSymbolTable::foldName(name);
    if (f == AcDbSymbolTable::foldName("$MODEL_SPACE") || f == AcDbSymbolTable::foldName(ACDB_MODEL_SPACE))
      return ACDB_MODEL_SPACE;
    if (f == AcDbSymbolTable::foldName("$PAPER_SPACE") || f == AcDbSymbolTable::foldName(ACDB_PAPER_SPACE))
      return ACDB_PAPER_SPACE;
    return name;
  }

  AcDbBlockTableRecord* block(AcDbObjectId id) {
    // Null for a placeholder whose object has not arrived and for an object that is not a block
    // record.
    AcDbStub* s = id.stub();
    return s && s->object ? AcDbBlockTableRecord::cast(s->object) : nullptr;
  }

  // ---- blocks ----
  void readBlocks() {
    std::vector<Record>& recs = m_sections["BLOCKS"];
    ensureTable(AcDbDatabase::kBlock);
    // Every block exists before any entity is read, so references find blocks
    // defined further down.
    struct Def {
      // The entity records of one block, without BLOCK and ENDBLK: a BLOCK at 3 and its ENDBLK at
      // 8 give first 4 and last 8, the latter excluded.
      AcDbObjectId btr;
      size_t first, last;
    };
    std::vector<Def> defs;
    for (size_t i = 0; i < recs.size(); ++i) {
      if (recs[i].type != "BLOCK") fail(recs[i].line, "BLOCK was expected, found " + std::string(recs[i].type));
      size_t j = i + 1;
      while (j < recs.size() && recs[j].type != "ENDBLK") {
        if (recs[j].type == "BLOCK") fail(recs[j].line, "a block inside a block (ENDBLK missing)");
        ++j;
      }
      if (j == recs.size()) fail(recs[i].line, "the block is not closed (ENDBLK missing)");
      const Record& b = recs[i];
      Head h = head(b);
      std::vector<AcDbDxfGroup> gs;
      convert(h.body, h.xdata, gs);
      std::string name, path, comments;
      AcGePoint3d origin;
      for (const AcDbDxfGroup& g : gs) {
        // The first group 2 wins; of the other values the last one read stands.
        if (g.code == 2 && name.empty()) name = g.text;
        else if (g.code == 10) origin = g.point;
        else if (g.code == 1) path = g.text;
        else if (g.code == 4) comments = g.text;
      }
      if (name.empty()) fail(b.line, "a block without its name");
      name = spaceName(name);
      if (isDimBlockName(name)) {
        // Skips the block with all its entities, in step with readRecord, which leaves out the
        // matching block record.
        i = j;
        continue;
      }
      AcDbObjectId id = recordId(AcDbDatabase::kBlock, name);
      if (id.isNull()) {
        // Files without a block record table (R12) define blocks here only.
        auto* rec = new AcDbBlockTableRecord;
        rec->cadhostSetName(name);
        // An empty head, so the record gets a fresh handle and no reactors; the handle of the
        // BLOCK group is not used.
        Head none;
        id = add(rec, none, m_db->cadhostTableId(AcDbDatabase::kBlock), b.line);
        rec->close();
        table(AcDbDatabase::kBlock)->cadhostAppendRecord(id, name);
      } else if (std::any_of(defs.begin(), defs.end(), [&](const Def& d) { return d.btr == id; })) {
        fail(b.line, "block " + name + " is defined twice");
      }
      // The record is in the drawing by now: its setters want it open for write, and
      // would otherwise leave the base point at 0 without a word.
      AcDbBlockTableRecord* rec = nullptr;
      if (acdbOpenObject(rec, id, AcDb::kForWrite) != Acad::eOk || !rec) fail(b.line, "block " + name + " cannot be set");
      rec->setOrigin(origin);
      if (!path.empty()) rec->setPathName(path.c_str());
      if (!comments.empty()) rec->setComments(comments.c_str());
      rec->close();
      defs.push_back({id, i + 1, j});
      i = j;
    }
    // The second pass. The inner vector copies only views and pointers, not the groups themselves.
    for (const Def& d : defs) {
      std::vector<Record> inner(recs.begin() + static_cast<long>(d.first), recs.begin() + static_cast<long>(d.last));
      readEntities(inner, d.btr);
    }
  }

  // ---- entities ----
  AcRxClass* classOf(std::string_view type) {
    // Finds the loaded class for a DXF name, or null when the object has to be kept as a proxy.
    // Null answers are cached too, so an unknown type is looked up once.
    std::string key(type);
    auto it = m_classCache.find(key);
    if (it != m_classCache.end()) return it->second;
    AcRxClass* cls = acrxFindClassByDxfName(key.c_str());
    auto info = m_classes.find(key);
    // The C++ name in the file's CLASSES section outranks the DXF name, since two plug-ins may use
    // the same DXF name. If that class is not loaded, a plug-in class found by DXF name is
    // rejected, while a built-in one is still used.
    if (info != m_classes.end() && !info->second.cppName.empty()) {
      AcRxClass* byName = acrxFindClass(info->second.cppName.c_str());
      if (byName) cls = byName;
      else if (cls && cls->isCustom()) cls = nullptr;  // another plug-in's class of that DXF name
    }
    m_classCache.emplace(key, cls);
    return cls;
  }

  // Model space, or paper space for entities flagged so (group 67), unless the file
  // names a block as the owner.
  AcDbObjectId spaceOf(const Head& h, const Record& r) {
    // An owner that is not a block record, or is not yet read, does not count, and the choice
    // falls to group 67. The scan stops before the extended data.
    if (!h.owner.isNull() && block(h.owner)) return h.owner;
    for (const Raw* g = h.body; g != h.xdata; ++g)
      if (g->code == 67 && integer(*g) == 1) return recordId(AcDbDatabase::kBlock, ACDB_PAPER_SPACE);
    (void)r;
    return recordId(AcDbDatabase::kBlock, ACDB_MODEL_SPACE);
  }

  void readEntities(const std::vector<Record>& recs, AcDbObjectId owner) {
    // A null owner means the ENTITIES section, where each entity finds its own space. Both spaces
    // must exist by then, because readEntity adds to the block without testing it for null.
    if (owner.isNull()) {
      ensureRecord(AcDbDatabase::kBlock, ACDB_MODEL_SPACE);
      ensureRecord(AcDbDatabase::kBlock, ACDB_PAPER_SPACE);
    }
    for (size_t i = 0; i < recs.size(); ++i) {
      const Record& r = recs[i];
      // Followers are consumed together with their entity below, so one that turns up here has no
      // entity before it.
      if (r.type == "SEQEND" || r.type == "ATTRIB" || r.type == "VERTEX")
        fail(r.line, std::string(r.type) + " without the entity it belongs to");
      // Attributes and vertices follow their entity up to a SEQEND.
      size_t j = i + 1;
      bool complex = false;
      // Only references, polylines and entities kept as read own following records.
      bool owns = r.type == "INSERT" || r.type == "POLYLINE" || !classOf(r.type);
      while (owns && j < recs.size() && (recs[j].type == "ATTRIB" || recs[j].type == "VERTEX")) ++j;
      // Takes [i + 1, j) as followers and requires a SEQEND at j. With an INSERT at 4, ATTRIB at 5
      // and 6 and SEQEND at 7, j is 7 and reading goes on at 8. A POLYLINE needs its SEQEND even
      // without vertices.
      if (j > i + 1 || r.type == "POLYLINE") {
        if (j == recs.size() || recs[j].type != "SEQEND")
          fail(r.line, std::string(r.type) + " is not closed by SEQEND");
        complex = true;
      } else if (r.type == "INSERT") {
        // An INSERT flagged by group 66 but followed by no attribute may still have a SEQEND. It
        // is consumed here, or the next turn would refuse it as a stray one.
        for (const Raw* g = r.begin; g != r.end; ++g)
          if (g->code == 66 && integer(*g) == 1 && j < recs.size() && recs[j].type == "SEQEND") complex = true;
      }
      readEntity(r, owner, recs.data() + i + 1, recs.data() + j);
      i = complex ? j : i;
    }
  }

  void prepareEntityGroups(std::vector<AcDbDxfGroup>& gs) {
    // Must run before the groups are given to the object, so that a layer named there already
    // exists when the object looks it up.
    for (const AcDbDxfGroup& g : gs)
      if (g.code == 8 && !g.text.empty()) ensureRecord(AcDbDatabase::kLayer, g.text);
  }

  void readEntity(const Record& r, AcDbObjectId owner, const Record* subBegin, const Record* subEnd) {
    Head h = head(r);
    AcDbObjectId space = owner.isNull() ? spaceOf(h, r) : owner;
    std::vector<AcDbDxfGroup> gs;
    convert(h.body, h.xdata, gs);
    prepareEntityGroups(gs);
    AcRxClass* cls = classOf(r.type);
    AcRxObject* made = nullptr;
    bool filled = false;
    if (r.type == "DIMENSION") {
      // One DXF name for every kind: group 70 tells which.
      for (const AcDbDxfGroup& g : gs)
        if (g.code == 70 && !made) made = cadhostNewDimension(static_cast<int>(g.integer));
    } else if (r.type == "POLYLINE") {
      // 2-D or 3-D by group 70; meshes are kept as read.
      int flags = 0;
      for (const AcDbDxfGroup& g : gs)
        if (g.code == 70) flags = static_cast<int>(g.integer);
      // Bit 64 is tested first, then 16, then 8: a value of 65 gives a polyface mesh, 16 a polygon
      // mesh, 9 a 3-D polyline and 1 a 2-D one. A missing group 70 counts as 0.
      if (flags & 64) made = new AcDbPolyFaceMesh;
      else if (flags & 16) made = new AcDbPolygonMesh;
      else made = flags & 8 ? static_cast<AcRxObject*>(new AcDb3dPolyline) : new AcDb2dPolyline;
    } else if (cls && cls->isCustom()) {
      // Null leads to the proxy branch below. The groups are still intact then, as fill works on a
      // copy for a plug-in's object.
      made = readPlugInObject(cls, gs, r, h);
      filled = made != nullptr;
    } else if (cls) {
      made = cls->create();
    }
    AcDbEntity* e = made ? AcDbEntity::cast(made) : nullptr;
    // An object that is not an entity cannot stand in a block; it is dropped and the record kept
    // as a proxy instead.
    if (made && !e) delete made;
    AcDbObjectId id;
    if (!e) {
      // Kept as read: the groups of the entity and of what follows it.
      auto* proxy = new AcDbProxyEntity;
      // The proxy takes the file's handle, so references to the entity from elsewhere in the
      // drawing still lead to it.
      id = add(proxy, h, space, r.line);
      {
        // Reads only the common entity part, such as the layer, by naming the base class's reader.
        // The filer gets a copy, because the full list goes to the proxy further down.
        AcDbDxfFiler f(m_db, gs);
        proxy->AcDbEntity::dxfInFields(&f);
      }
      for (const Record* s = subBegin; s != subEnd; ++s) appendRaw(gs, *s);
      if (subBegin != subEnd || std::string_view(r.type) == "POLYLINE") {
        // subEnd may be followed here because readEntities has made sure that a SEQEND stands
        // there whenever there are followers.
        const Record& seqend = *subEnd;
        appendRaw(gs, seqend);
      }
      auto info = m_classes.find(std::string(r.type));
      std::string cppName = info != m_classes.end() ? info->second.cppName : std::string(r.type);
      int flags = info != m_classes.end() ? info->second.flags : 0;
      proxy->cadhostSetOriginal(std::string(r.type), cppName, flags, std::move(gs));
      if (info != m_classes.end()) proxy->cadhostSetAppName(info->second.appName);
      setXData(proxy, h, r);
      proxy->close();
      block(space)->cadhostAdd(id);
      return;
    }
    // A built-in object is added before it is read, the reverse of a plug-in's object: it cannot
    // ask for a proxy, and its handle can go to no other object.
    id = add(e, h, space, r.line);
    if (!filled) fill(e, gs, r, h.handle, false);
    setXData(e, h, r);
    // The entity stays open until its followers are attached, each owned by it and appended in
    // file order, which is the order of the polyline's points.
    if (auto* pl = dynamic_cast<AcDbVertexedPolyline*>(e)) {
      bool threeD = AcDb3dPolyline::cast(e) != nullptr;
      bool polyface = AcDbPolyFaceMesh::cast(e) != nullptr, grid = AcDbPolygonMesh::cast(e) != nullptr;
      for (const Record* s = subBegin; s != subEnd; ++s) {
        if (s->type != "VERTEX") fail(s->line, std::string(s->type) + " inside a polyline");
        Head vh = head(*s);
        std::vector<AcDbDxfGroup> vgs;
        convert(vh.body, vh.xdata, vgs);
        prepareEntityGroups(vgs);
        int vflags = 0;
        for (const AcDbDxfGroup& g : vgs)
          if (g.code == 70) vflags = static_cast<int>(g.integer);
        AcDbVertex* v = nullptr;
        // Bit 128 without bit 64 marks a face, which lists vertices instead of being one: 128
        // makes a face record, 192 (128 + 64) a vertex.
        if (polyface) v = (vflags & 128) && !(vflags & 64) ? static_cast<AcDbVertex*>(new AcDbFaceRecord)
                                                            : new AcDbPolyFaceMeshVertex;
        else if (grid) v = new AcDbPolygonMeshVertex;
        else v = threeD ? static_cast<AcDbVertex*>(new AcDb3dPolylineVertex) : new AcDb2dVertex;
        AcDbObjectId vid = add(v, vh, id, s->line);
        fill(v, vgs, *s, vh.handle, false);
        setXData(v, vh, *s);
        v->close();
        pl->cadhostAppendVertexId(vid);
      }
    }
    if (auto* ref = AcDbBlockReference::cast(e)) {
      for (const Record* s = subBegin; s != subEnd; ++s) {
        if (s->type != "ATTRIB") fail(s->line, std::string(s->type) + " inside a block reference");
        Head ah = head(*s);
        std::vector<AcDbDxfGroup> ags;
        convert(ah.body, ah.xdata, ags);
        prepareEntityGroups(ags);
        auto* att = new AcDbAttribute;
        AcDbObjectId aid = add(att, ah, id, s->line);
        fill(att, ags, *s, ah.handle, false);
        setXData(att, ah, *s);
        att->close();
        ref->cadhostAddAttributeId(aid);
      }
    }
    e->close();
    // Adding in reading order keeps the block's entities in the order of the file.
    block(space)->cadhostAdd(id);
  }

  // A following record kept verbatim inside a proxy: its type, then its groups.
  void appendRaw(std::vector<AcDbDxfGroup>& gs, const Record& s) {
    // The whole record is converted, with its head and extended data, since no object is made that
    // could hold them separately.
    AcDbDxfGroup t;
    t.code = 0;
    t.text = std::string(s.type);
    gs.push_back(std::move(t));
    convert(s.begin, s.end, gs);
  }

  // ---- objects ----
  void readObjects() {
    bool first = true;
    for (const Record& r : m_sections["OBJECTS"]) {
      Head h = head(r);
      std::vector<AcDbDxfGroup> gs;
      convert(h.body, h.xdata, gs);
      AcRxClass* cls = classOf(r.type);
      const bool filled = cls && cls->isCustom();
      // As with entities, a plug-in's object is read before it is added, while a built-in one is
      // read afterwards; filled remembers which way was taken. A plug-in's object that asks for a
      // proxy returns null and falls into the proxy branch.
      AcRxObject* made = filled ? readPlugInObject(cls, gs, r, h) : cls ? cls->create() : nullptr;
      AcDbObject* obj = made ? AcDbObject::cast(made) : nullptr;
      // An entity needs a block to stand in, which nothing in this section gives it.
      if (obj && AcDbEntity::cast(obj)) {
        delete obj;
        fail(r.line, std::string(r.type) + " is an entity, found among the objects");
      }
      if (made && !obj) delete made;
      if (!obj) {
        auto* proxy = new AcDbProxyObject;
        AcDbObjectId id = add(proxy, h, h.owner, r.line);
        auto info = m_classes.find(std::string(r.type));
        // The proxy holds the body groups only. The handle, owner, dictionary and reactors are set
        // through add, and the extended data through setXData.
        proxy->cadhostSetOriginal(std::string(r.type),
                                  info != m_classes.end() ? info->second.cppName : std::string(r.type), std::move(gs));
        if (info != m_classes.end()) proxy->cadhostSetAppName(info->second.appName, info->second.flags);
        setXData(proxy, h, r);
        proxy->close();
        (void)id;
        first = false;
        continue;
      }
      AcDbObjectId id = add(obj, h, h.owner, r.line);
      if (!filled) fill(obj, gs, r, h.handle, false);
      setXData(obj, h, r);
      obj->close();
      // The named-object dictionary comes first and is owned by nothing.
      if (first && AcDbDictionary::cast(obj) && h.owner.isNull()) m_db->cadhostSetNod(id);
      first = false;
    }
  }

  // ---- data sections of R2013 and later ----
  // Each body's binary modeler data goes to its entity (which keeps it through copies
  // and saves); the rest of the section (head, schemas, other records) is kept as read.
  void readAcDsData() {
    auto it = m_sections.find("ACDSDATA");
    if (it == m_sections.end()) return;
    std::vector<AcDbDxfGroup> kept;
    for (const Record& r : it->second) {
      // A record whose bytes went to a body is left out of the kept groups, so the same data is
      // not held twice.
      if (r.type == "ACDSRECORD" && takeBodyData(r)) continue;
      // Groups before the section's first record have no type and are kept without a group 0, so
      // the list has the same sequence as the file.
      if (!r.type.empty()) {
        AcDbDxfGroup t;
        t.code = 0;
        t.text = std::string(r.type);
        kept.push_back(std::move(t));
      }
      convert(r.begin, r.end, kept);
    }
    m_db->cadhostSetKeptAcDsData(std::move(kept));
  }

  // A record of a body's modeler data (its "ASM_Data" part naming the body in its
  // "AcDbDs::ID" part): the bytes go to the body. False for any other record.
  bool takeBodyData(const Record& r) {
    std::string_view part;
    std::string handle;
    std::string bytes;
    bool data = false;
    int64_t size = -1;
    // Group 2 opens a named part, and the codes after it mean something only within that part.
    // Handle and data are collected separately, so either part may come first.
    for (const Raw* g = r.begin; g != r.end; ++g) {
      if (g->code == 2) {
        part = trim(g->value);
        data = data || part == "ASM_Data";
      } else if (g->code == 320 && part == "AcDbDs::ID" && handle.empty()) {
        handle = std::string(trim(g->value));
      } else if (g->code == 94 && part == "ASM_Data") {
        size = integer(*g);
      } else if (g->code == 310 && part == "ASM_Data") {
        std::string chunk;
        if (!dxfcodec::ParseBinary(g->value, chunk)) fail(g->line, "binary group 310 does not read");
        bytes += chunk;
      }
    }
    AcDbHandle h;
    AcDbObjectId id;
    // The lookup does not create an id here: a record that names no existing object must not leave
    // a placeholder behind. Returning false keeps the record with the rest of the section.
    if (!data || !AcDbHandle::fromString(handle, h) || m_db->getAcDbObjectId(id, false, h) != Acad::eOk) return false;
    AcDbStub* stub = id.stub();
    auto* body = stub && stub->object ? dynamic_cast<AcDbMeshBody*>(stub->object) : nullptr;
    if (!body) return false;
    // Checked only when the record states a length; without group 94 the joined chunks are taken
    // as they are.
    if (size >= 0 && static_cast<uint64_t>(size) != bytes.size())
      fail(r.line, "the modeler data of " + handle + " holds " + std::to_string(bytes.size()) + " bytes, not " +
                       std::to_string(size));
    body->cadhostSetKeptModelerBinary(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    return true;
  }

  // ---- the preview picture ----
  // A damaged picture is dropped; the drawing itself does not depend on it.
  void readThumbnail() {
    auto it = m_sections.find("THUMBNAILIMAGE");
    if (it == m_sections.end() || it->second.empty()) return;
    const Record& r = it->second.front();
    long long declared = -1;
    std::string dib;
    // Decodes by hand rather than through convert, whose failures would stop the whole read.
    auto digit = [](char c) {
      return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    for (const Raw* g = r.begin; g != r.end; ++g) {
      const std::string_view v = trim(g->value);
      if (g->code == 90) {
        declared = std::atoll(std::string(v).c_str());
        // Two digits make one byte, so a picture cannot hold more bytes than half the text: a file
        // of 1,000,000 bytes allows at most 500,000. The check stands before reserve, so a wild
        // count cannot claim that memory.
        if (declared < 0 || static_cast<unsigned long long>(declared) > m_text.size() / 2) return;
        dib.reserve(static_cast<size_t>(declared));
      } else if (g->code == 310) {
        if (v.size() % 2) return;
        for (size_t i = 0; i < v.size(); i += 2) {
          const int hi = digit(v[i]), lo = digit(v[i + 1]);
          if (hi < 0 || lo < 0) return;
          // The first digit is the high half: "4D" gives 4 * 16 + 13 = 77.
          dib.push_back(static_cast<char>(hi << 4 | lo));
        }
      }
    }
    // Drops a picture of fewer than 40 bytes or one that differs from its declared length. A
    // missing length (-1) is accepted.
    if (dib.size() < 40 || (declared >= 0 && static_cast<size_t>(declared) != dib.size())) return;
    m_db->setThumbnailDib(std::move(dib));
  }

  // A block that holds a reference to itself, directly or through other blocks, has
  // no shape: drawing, extents and explode would never end.
  void refuseBlockCycles() {
    // Walks the references depth first with a stack of its own, so deep nesting does not use up
    // the call stack. Reaching a block marked 1 means that it is one of those being walked. With A
    // holding B and B holding A, A is marked, then B, and the step back to A fails the read. A
    // block reached by two separate paths is marked 2 after the first and not walked again.
    std::unordered_map<AcDbStub*, int> state;  // 1: on the path, 2: done
    auto refs = [&](AcDbStub* b) {
      std::vector<AcDbStub*> out;
      auto* rec = b && b->object ? AcDbBlockTableRecord::cast(b->object) : nullptr;
      // Placeholders without an object, and objects that are not blocks, have no references to
      // follow.
      if (!rec) return out;
      for (AcDbObjectId id : rec->entityIds()) {
        AcDbStub* s = id.stub();
        auto* ref = s && s->object ? AcDbBlockReference::cast(s->object) : nullptr;
        if (ref && ref->blockTableRecord().stub()) out.push_back(ref->blockTableRecord().stub());
      }
      return out;
    };
    for (const AcDbStub& root : m_db->cadhostStubs()) {
      auto* start = const_cast<AcDbStub*>(&root);
      if (!root.object || !AcDbBlockTableRecord::cast(root.object) || state[start]) continue;
      std::vector<std::pair<AcDbStub*, std::vector<AcDbStub*>>> stack;
      state[start] = 1;
      stack.push_back({start, refs(start)});
      while (!stack.empty()) {
        // An empty list means that all references of the block on top have been followed, so it
        // leaves the path.
        if (stack.back().second.empty()) {
          state[stack.back().first] = 2;
          stack.pop_back();
          continue;
        }
        AcDbStub* next = stack.back().second.back();
        stack.back().second.pop_back();
        // The reference stays valid through the code below: refs does not touch the map, and an
        // unordered_map does not move its elements when it grows.
        int& st = state[next];
        if (st == 1) {
          auto* rec = AcDbBlockTableRecord::cast(next->object);
          fail(0, "block " + std::string(rec ? rec->name() : "?") + " contains a reference to itself");
        }
        if (st == 0) {
          st = 1;
          stack.push_back({next, refs(next)});
        }
      }
    }
  }

  // ---- what a drawing must have ----
  void finish() {
    // Comes first, so that nothing that follows runs over a drawing whose blocks contain
    // themselves.
    refuseBlockCycles();
    for (const AcDbStub& s : m_db->cadhostStubs())
      if (auto* g = s.object ? AcDbGroup::cast(s.object) : nullptr) g->cadhostMarkMembers();
    m_db->cadhostCompleteDrawing();
    // An empty name, or one the table lacks, gives a null id rather than a failure.
    auto pick = [&](int index, const std::string& name) { return name.empty() ? AcDbObjectId() : recordId(index, name); };
    m_db->cadhostSetHeader(pick(AcDbDatabase::kLayer, m_clayer), pick(AcDbDatabase::kStyle, m_textstyle),
                           pick(AcDbDatabase::kDimStyle, m_dimstyle), pick(AcDbDatabase::kLtype, m_celtype));
    m_db->cadhostCompleteDrawing();
    // Set last, so the file's extents stand after the calls that complete the drawing.
    m_db->cadhostSetExtents(m_extmin, m_extmax);
  }

  AcDbDatabase* m_db;
  // The values in m_raw and the types in the records are views into this string, so it must not be
  // changed or moved while the reader runs.
  std::string m_text;
  // Filled by tokenize alone. Records point into it from then on, so adding a group later could
  // leave them dangling.
  std::vector<Raw> m_raw;
  std::map<std::string, std::vector<Record>> m_sections;
  std::map<std::string, ClassInfo> m_classes;
  // Holds answers of classOf for this read, null ones included; it is filled only after m_classes
  // is complete.
  std::unordered_map<std::string, AcRxClass*> m_classCache;
  int m_version = 11;  // AC1009 when the header names none
  std::string m_codePage;
  std::string m_clayer, m_textstyle, m_dimstyle, m_celtype;
  // The minimum starts above the maximum, the usual mark of an empty box, and stays so when the
  // header gives no extents.
  AcGePoint3d m_extmin{1e20, 1e20, 1e20}, m_extmax{-1e20, -1e20, -1e20};
};
}  // namespace

Acad::ErrorStatus cadhostReadDxfText(AcDbDatabase* db, const std::string& text, std::string& error) {
  // Failure is the one type caught, so a refusal inside the reader has to be raised through it.
  // The reader writes into db as it goes: after eDxfReadAborted it holds whatever was read up to
  // that point, and the caller should discard it.
  try {
    Reader(db, text).run();
  } catch (const Failure& f) {
    error = f.message;
    return Acad::eDxfReadAborted;
  }
  return Acad::eOk;
}

Acad::ErrorStatus cadhostReadDxf(AcDbDatabase* db, const std::string& path, std::string& error) {
  // A folder opens as a stream on Linux and only fails (by throwing) once read.
  struct stat st {};
  // Refuses whatever is not a regular file, such as a pipe, before it is opened. A path that does
  // not exist passes this test and is reported by the open below.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = path + " is not a drawing file";
    return Acad::eFileAccessErr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return Acad::eFileNotFound;
  }
  std::string text;
  try {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    // The iterators read from the stream's buffer directly, which leaves the stream's own state
    // alone, so the failure is recorded by hand for the test that follows.
    in.setstate(std::ios::badbit);
  }
  if (in.bad()) {
    error = "cannot read " + path;
    return Acad::eFileAccessErr;
  }
  Acad::ErrorStatus es = cadhostReadDxfText(db, text, error);
  if (es != Acad::eOk) error = path + ": " + error;
  return es;
}
