/*
 * Creates, updates, reads back and measures text styles of a drawing. Style creation funnels into
 * the longest AddTextStyle, which opens the style table, adds or reopens the record and lets
 * SetFonts choose between SHX files and a TrueType face. The array forms run the single-font forms
 * through EachFont. Reading goes the other way, from a record into a JFont, and the record
 * overload of GetTextStyle closes the record it is given. A null database means the working one,
 * and no state is kept between calls.
 */
#include "QuorCADStd/CAcTextOpr.h"

#include <memory>

#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcGiTextStyle.h"
#include "cadhost/acedhost.h"

CAcTextOpr::~CAcTextOpr() = default;

namespace {

// The working database can be null as well, so callers test the result before using it.
AcDbDatabase* StyleDb(AcDbDatabase* db) {
  return db ? db : acdbHostApplicationServices()->workingDatabase();
}

bool OnSupportPaths(const std::string& file) {
  char found[1024] = {0};
  return acedFindFile(file.c_str(), found, sizeof found) == RTNORM;
}

bool HasShx(const std::string& font) { return CStringOpr::Find(font, ".shx", 0, 0) >= 0; }

// Chinese (GB2312) character set of the suite's TrueType styles.
constexpr int kGb2312Charset = 134;

// A name containing ".shx" is treated as a font file and set only if the support paths hold it;
// otherwise a message is printed and the record keeps the font it had. The big font is handled in
// this branch alone, so it is ignored for a TrueType name.
void SetFonts(AcDbTextStyleTableRecord* rec, const std::string& font, const std::string& bigFont) {
  if (HasShx(font)) {
    if (OnSupportPaths(font))
      rec->setFileName(font.c_str());
    else
      acutPrintf("Could not find file %s.\n", font.c_str());
    if (!bigFont.empty()) {
      if (OnSupportPaths(bigFont))
        rec->setBigFontFileName(bigFont.c_str());
      else
        acutPrintf("Could not find file %s.\n", bigFont.c_str());
    }
    return;
  }
  // The bold and italic flags are read from the name itself: "Arial Bold Italic" is cut at "
  // Bold", giving face "Arial" with both flags set.
  const std::size_t bold = font.find(" Bold"), italic = font.find(" Italic");
  const std::string face = bold != std::string::npos     ? font.substr(0, bold)
                           : italic != std::string::npos ? font.substr(0, italic)
                                                         : font;
  rec->setFont(face.c_str(), bold != std::string::npos, italic != std::string::npos, kGb2312Charset,
               0);
}

// With newOnly zero the result has one id per font in the same order, null ids for failures
// included, so indexes match. Otherwise only ids of styles created by this call are kept, and
// positions no longer match the fonts.
template <class One>
AcArray<AcDbObjectId> EachFont(JFontArray& fonts, AcDbDatabase* db, int newOnly, One one) {
  AcArray<AcDbObjectId> out;
  for (JFont& f : fonts) {
    int created = 0;
    const AcDbObjectId id = one(f, db, &created);
    if (!newOnly || (created && !id.isNull())) out.append(id);
  }
  return out;
}

}  // namespace

// An existing style is returned untouched unless modify is set, because rec then stays null and
// the writing step is skipped. The height argument is not written to the record. Returns a null id
// if the table cannot be opened or a new record cannot be named and added.
AcDbObjectId CAcTextOpr::AddTextStyle(const char* name, const char* font, const char* bigFont,
                                      double, double widthFactor, AcDbDatabase* db, int modify,
                                      int* created) {
  db = StyleDb(db);
  AcDbTextStyleTable* table = nullptr;
  if (!db || db->getTextStyleTable(table, AcDb::kForWrite) != Acad::eOk || !table) {
    acutPrintf("TextStyle Table open wrong");
    return AcDbObjectId::kNull;
  }
  // Reached only once the table is open, so after an earlier failure the caller's flag keeps its
  // old value; EachFont therefore starts its own at 0.
  if (created) *created = 0;
  AcDbObjectId id;
  AcDbTextStyleTableRecord* rec = nullptr;
  bool isNew = false;
  if (!name || table->getAt(name, id) != Acad::eOk) {
    rec = new AcDbTextStyleTableRecord;
    isNew = true;
    id = AcDbObjectId::kNull;
    if (!name || rec->setName(name) != Acad::eOk || table->add(id, rec) != Acad::eOk) {
      // Until add succeeds the record belongs to this function and must be deleted; afterwards the
      // database owns it and it is only closed.
      delete rec;
      table->close();
      return AcDbObjectId::kNull;
    }
    if (created) *created = 1;
  } else if (modify) {
    // If the record cannot be opened for writing, the style stays as it is and its id is still
    // returned.
    if (acdbOpenObject(rec, id, AcDb::kForWrite) != Acad::eOk) rec = nullptr;
  }
  if (rec) {
    SetFonts(rec, font ? font : "", bigFont ? bigFont : "");
    rec->setXScale(widthFactor);
    rec->close();
  }
  (void)isNew;
  table->close();
  return id;
}

AcDbObjectId CAcTextOpr::AddTextStyle(JFont& f, AcDbDatabase* db, int* created) {
  return AddTextStyle(f.StyleName.c_str(), f.FontName.c_str(), f.BigFontName.c_str(), f.Height,
                      f.WidthFactor, db, 0, created);
}

// Differs from AddTextStyle only in passing modify as 1, so a style that already exists gets the
// font and width factor too.
AcDbObjectId CAcTextOpr::SetTextStyle(JFont& f, AcDbDatabase* db, int* created) {
  return AddTextStyle(f.StyleName.c_str(), f.FontName.c_str(), f.BigFontName.c_str(), f.Height,
                      f.WidthFactor, db, 1, created);
}

AcArray<AcDbObjectId> CAcTextOpr::AddTextStyle(JFontArray& fonts, AcDbDatabase* db, int newOnly) {
  return EachFont(fonts, db, newOnly,
                  [](JFont& f, AcDbDatabase* d, int* c) { return AddTextStyle(f, d, c); });
}

AcArray<AcDbObjectId> CAcTextOpr::SetTextStyle(JFontArray& fonts, AcDbDatabase* db, int newOnly) {
  return EachFont(fonts, db, newOnly,
                  [](JFont& f, AcDbDatabase* d, int* c) { return SetTextStyle(f, d, c); });
}

// Takes over the open record and closes it at the end, so the caller must neither use nor close it
// afterwards.
void CAcTextOpr::GetTextStyle(JFont& f, AcDbTextStyleTableRecord* rec, AcDbDatabase*) {
  if (!rec) return;
  f.TextTag = rec->name();
  f.StyleName = rec->name();
  std::string face;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  rec->font(face, bold, italic, charset, pitch);
  // An empty face marks a style based on a font file; the extension is appended when missing, so
  // that HasShx recognises the name when the JFont is used again.
  if (face.empty()) {
    const char* file = "";
    rec->fileName(file);
    const std::string name = file ? file : "";
    f.FontName = CStringOpr::Find(name, ".SHX", 0, 0) >= 0 ? name : name + ".shx";
  } else {
    f.FontName = face;
    const std::vector<std::string>& known = STDGlobeInfo()->m_aryFontName;
    // When the face is not found in the known font names, a known name that begins with it is used
    // instead; with several such names the last one wins.
    if (CStringOpr::FindArs(known, face, 1) < 0)
      for (const std::string& k : known)
        if (k.compare(0, face.size(), face) == 0) f.FontName = k;
  }
  const char* big = "";
  rec->bigFontFileName(big);
  f.BigFontName = big ? big : "";
  f.Height = rec->textSize();
  f.WidthFactor = rec->xScale();
  rec->close();
}

void CAcTextOpr::GetTextStyle(JFont& f, AcDbObjectId id, AcDbDatabase* db) {
  AcDbTextStyleTableRecord* rec = nullptr;
  if (id.isNull() || acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk || !rec) return;
  // No close here: the record overload has already done it.
  GetTextStyle(f, rec, db);
}

// Appends to fonts without clearing it. One JFont is added per id, even when its record cannot be
// opened, so the new fonts stay in step with the returned ids.
AcArray<AcDbObjectId> CAcTextOpr::GetTextStyle(JFontArray& fonts, AcDbDatabase* db) {
  AcArray<AcDbObjectId> ids;
  db = StyleDb(db);
  AcDbTextStyleTable* table = nullptr;
  if (!db || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk || !table) return ids;
  AcDbTextStyleTableIterator* raw = nullptr;
  if (table->newIterator(raw) == Acad::eOk && raw) {
    std::unique_ptr<AcDbTextStyleTableIterator> it(raw);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getRecordId(id) == Acad::eOk) ids.append(id);
    }
  }
  table->close();
  // The records are opened only after the iterator and the table are finished with.
  for (int i = 0; i < ids.length(); ++i) {
    JFont f;
    GetTextStyle(f, ids[i], db);
    fonts.push_back(f);
  }
  return ids;
}

AcDbObjectId CAcTextOpr::GetTextStyleId(const char* name, AcDbDatabase* db) {
  db = StyleDb(db);
  AcDbTextStyleTable* table = nullptr;
  if (!db || !name || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk || !table)
    return AcDbObjectId::kNull;
  AcDbObjectId id;
  if (table->getAt(name, id) != Acad::eOk) id = AcDbObjectId::kNull;
  table->close();
  return id;
}

// Both outputs are left alone when 0 is returned, so a caller can preset its defaults.
int CAcTextOpr::GetTextHeightAndFactor(AcDbObjectId id, double& height, double& widthFactor) {
  AcDbTextStyleTableRecord* rec = nullptr;
  if (id.isNull() || acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk || !rec) return 0;
  height = rec->textSize();
  widthFactor = rec->xScale();
  rec->close();
  return 1;
}

double CAcTextOpr::GetTextLength(std::string text, CAcTextStyle style, AcDbDatabase* db) {
  // Any character of the Chinese fonts' full width stands for a blank here.
  static const std::string kFullWidth = "中";
  // Only text that starts with a blank is changed, but then every occurrence of that same
  // character is replaced: a space by one full-width character, a tab by two. Thus "  A" is
  // measured as two full-width characters and an A.
  if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) {
    const char blank = text[0];
    const std::string with = blank == ' ' ? kFullWidth : kFullWidth + kFullWidth;
    std::string out;
    for (char c : text) out += c == blank ? with : std::string(1, c);
    text = out;
  }
  db = StyleDb(db);
  // Measured on a text that never enters the drawing: the drawing keeps its handles
  // and its undo record.
  AcDbText* t = CAcEntAdd::CreateText(AcGePoint3d::kOrigin, text, style, AcDb::kTextMid,
                                      AcDb::kTextVertMid, AcDbObjectId::kNull, nullptr);
  if (!t) return 0;
  if (!style.StyleId.isValid() && db) {
    t->setDatabaseDefaults(db);
    // The height is set after the database defaults so that the defaults cannot override the
    // requested one.
    t->setHeight(style.Height);
  }
  // The text is aligned by its middle, so its real position has to be worked out before the
  // extents are taken.
  t->adjustAlignment(db);
  const AcDbExtents box = CAcEntOpr::GetGeomExtents(static_cast<AcDbEntity*>(t));
  // The text was never added to a database, so it is still owned here.
  delete t;
  return box.maxPoint().x - box.minPoint().x;
}

// Measures from the font description alone, without a database or a style record. A name that is
// not an SHX file is set as a TrueType face, since the constructor takes font file names.
double CAcTextOpr::GetTextLength(std::string text, JFont font) {
  AcGiTextStyle style(font.FontName.c_str(), font.BigFontName.c_str(), font.Height,
                      font.WidthFactor, 0, 1, false, false, false, false, false, false);
  if (!HasShx(font.FontName)) style.setFont(font.FontName.c_str(), false, false, kGb2312Charset, 0);
  return style.extents(text.c_str(), false, -1, false, nullptr).x;
}
