#include "QuorCADStd/CAcDimOpr.h"

#include <cmath>
#include <memory>

#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDmUtil.h"
#include "platform/UiHooks.h"

CAcDimOpr::~CAcDimOpr() = default;

namespace {

constexpr double kMinScale = 1e-5;

// Prefix of the arrow blocks this library draws itself for names the host does not know.
constexpr const char* kOwnArrowPrefix = "_QR_";

AcDbDatabase* OrWorking(AcDbDatabase* db) {
  return db ? db : acdbHostApplicationServices()->workingDatabase();
}

bool UsableScale(double s) { return std::isfinite(s) && s >= kMinScale; }
bool UsableDivisor(double d) { return std::isfinite(d) && std::fabs(d) >= kMinScale; }

AcDbObjectId BlockOf(AcDbDatabase* db, const std::string& name) {
  AcDbObjectId id;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) return id;
  if (table->getAt(name.c_str(), id) != Acad::eOk) id = AcDbObjectId::kNull;
  table->close();
  return id;
}

// The library's own arrow: a stroke from (-0.5,-0.5) to (0.5,0.5), 0.3 wide, centred on
// the arrow point. Only the block is made; nothing is placed in the drawing.
AcDbObjectId MakeOwnArrow(AcDbDatabase* db, const std::string& blockName) {
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk || !table) return AcDbObjectId::kNull;
  auto record = std::make_unique<AcDbBlockTableRecord>();
  AcDbObjectId id;
  if (record->setName(blockName.c_str()) != Acad::eOk ||
      table->add(id, record.get()) != Acad::eOk) {
    table->close();
    return AcDbObjectId::kNull;
  }
  AcDbBlockTableRecord* rec = record.release();
  table->close();
  auto stroke = std::make_unique<AcDbPolyline>();
  stroke->addVertexAt(0, AcGePoint2d(-0.5, -0.5), 0, 0.3, 0.3);
  stroke->addVertexAt(1, AcGePoint2d(0.5, 0.5), 0, -1, -1);
  stroke->setColorIndex(0);
  stroke->setLineWeight(AcDb::kLnWtByLayer);
  if (rec->appendAcDbEntity(stroke.get()) == Acad::eOk) stroke.release()->close();
  rec->close();
  return id;
}

// The model's colour number of a host colour: the index, or for a true colour 257 plus
// its RGB word (red in the low byte), the number the write turns back into that colour.
int ModelColour(const AcCmColor& c) {
  if (!c.isByColor()) return c.colorIndex();
  return 257 + c.red() + 256 * c.green() + 65536 * c.blue();
}

}  // namespace

void CAcDimOpr::GetDimStyle(JDimStyle& style, AcDbDimStyleTableRecord* record, double scale,
                            AcDbDatabase*) {
  if (!record) return;
  style.m_sName = record->name();
  if (!UsableScale(scale)) scale = 1.0;
  style.m_sBlk = record->getDimblk();
  style.m_nColor = ModelColour(record->dimclrt());
  style.m_dTxt = record->dimtxt() / scale;
  style.m_dAsz = record->dimasz() / scale;
  style.m_dTsz = record->dimtsz() / scale;
  style.m_dDle = record->dimdle() / scale;
  style.m_dExe = record->dimexe() / scale;
  style.m_dTvp = record->dimtvp() / scale;
  style.m_dExo = record->dimexo() / scale;
  style.m_dGap = record->dimgap() / scale;
  style.m_nTofl = record->dimtofl() ? 1 : 0;
  style.m_nOxd = record->dimsoxd() ? 1 : 0;
  style.m_nTih = record->dimtih() ? 1 : 0;
  style.m_nToh = record->dimtoh() ? 1 : 0;
  style.m_nTix = record->dimtix() ? 1 : 0;
  style.m_nJust = record->dimjust();
  style.m_nTfit = record->dimatfit();
  style.m_nTmove = record->dimtmove();
  style.m_nZin = record->dimzin();
  style.m_nTad = record->dimtad();
  style.m_nDec = record->dimdec();
  style.m_nAdec = record->dimadec();
  record->close();
}

void CAcDimOpr::GetDimStyle(JDimStyle& style, AcDbObjectId id, double scale, AcDbDatabase* db) {
  AcDbDimStyleTableRecord* record = nullptr;
  if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk || !record) return;
  GetDimStyle(style, record, scale, db);
}

void CAcDimOpr::SetDimStyle(AcDbDimStyleTableRecord* record, const JDimStyle& style, double scale,
                            AcDbDatabase* db) {
  if (!record) return;
  // The arrow must be a block of the record's own drawing: an id from another drawing
  // would dangle once saved.
  if (record->database()) db = record->database();
  const AcDbObjectId arrow = AddArrowId(style.m_sBlk.c_str(), db);
  record->setDimclrt(CAcEntOpr::AcColor(style.m_nColor));
  // The fit setting goes first: the host reads DIMATFIT and DIMTMOVE against it.
  record->setDimfit(3);
  record->setDimblk(arrow);
  record->setDimtxt(style.m_dTxt * scale);
  record->setDimasz(style.m_dAsz * scale);
  record->setDimtsz(style.m_dTsz * scale);
  record->setDimdle(style.m_dDle * scale);
  record->setDimexe(style.m_dExe * scale);
  record->setDimtvp(style.m_dTvp * scale);
  record->setDimexo(style.m_dExo * scale);
  record->setDimgap(style.m_dGap * scale);
  record->setDimtofl(style.m_nTofl ? 1 : 0);
  record->setDimsoxd(style.m_nOxd ? 1 : 0);
  record->setDimtih(style.m_nTih ? 1 : 0);
  record->setDimtoh(style.m_nToh ? 1 : 0);
  record->setDimtix(style.m_nTix ? 1 : 0);
  record->setDimjust(style.m_nJust);
  record->setDimatfit(style.m_nTfit);
  record->setDimtmove(style.m_nTmove);
  record->setDimzin(style.m_nZin);
  record->setDimtad(style.m_nTad);
  record->setDimdec(style.m_nDec);
  record->setDimadec(style.m_nAdec);
}

AcDbObjectId CAcDimOpr::addDimStyle(JDimStyle& style, CAcTextStyle text, std::string name,
                                    double linearFactor, double scale, AcDbDatabase* db,
                                    int* created) {
  if (created) *created = 0;
  // Zero lengths and a factor that is no number make a style no dimension can be drawn
  // with: refused before anything is looked up.
  if (!UsableScale(scale) || !std::isfinite(linearFactor)) return AcDbObjectId::kNull;
  db = OrWorking(db);
  if (!db) return AcDbObjectId::kNull;
  AcDbDimStyleTable* table = nullptr;
  if (db->getDimStyleTable(table, AcDb::kForWrite) != Acad::eOk || !table) {
    plat::Ui().MessageBox("Dimstyletable open wrong", "", plat::MB_OK);
    return AcDbObjectId::kNull;
  }
  AcDbObjectId id;
  if (table->has(name.c_str())) {
    if (table->getAt(name.c_str(), id) != Acad::eOk) id = AcDbObjectId::kNull;
    table->close();
    return id;
  }
  auto owned = std::make_unique<AcDbDimStyleTableRecord>();
  if (owned->setName(name.c_str()) != Acad::eOk || table->add(id, owned.get()) != Acad::eOk) {
    table->close();
    return AcDbObjectId::kNull;
  }
  AcDbDimStyleTableRecord* record = owned.release();
  table->close();
  record->setDimlfac(linearFactor);
  record->setDimtxsty(text.StyleId);
  record->setDimtfac(text.WidthFactor);
  SetDimStyle(record, style, scale, db);
  record->close();
  if (created) *created = 1;
  return id;
}

AcDbObjectId CAcDimOpr::addDimStyle(JDimStyle& style, CAcTextStyle text, double first,
                                    double second, double third, AcDbDatabase* db,
                                    std::string* name, int* created) {
  if (created) *created = 0;
  std::string styleName = style.GetDimStyleName(first, second, third);
  if (name) {
    if (name->empty())
      *name = styleName;
    else
      styleName = *name;
  }
  if (!UsableDivisor(second) || !UsableDivisor(third)) return AcDbObjectId::kNull;
  return addDimStyle(style, text, styleName, first / second / third, second, db, created);
}

AcDbObjectId CAcDimOpr::addDimStyle(JDimScale& scale, CAcTextStyle text, AcDbDatabase* db,
                                    int* created) {
  if (created) *created = 0;
  if (!UsableDivisor(scale.m_dScaleB) || !UsableDivisor(scale.m_dUnit)) return AcDbObjectId::kNull;
  return addDimStyle(scale, text, scale.GetDimStyleName(),
                     scale.m_dScaleA / scale.m_dScaleB / scale.m_dUnit, scale.m_dScaleB, db,
                     created);
}

AcDbObjectId CAcDimOpr::GetDimStyleId(const char* name, AcDbDatabase* db) {
  db = OrWorking(db);
  AcDbObjectId id;
  if (!db || !name) return id;
  AcDbDimStyleTable* table = nullptr;
  if (db->getDimStyleTable(table, AcDb::kForRead) != Acad::eOk || !table) return id;
  if (table->has(name) && table->getAt(name, id) != Acad::eOk) id = AcDbObjectId::kNull;
  table->close();
  return id;
}

AcArray<AcDbObjectId> CAcDimOpr::GetDatabaseDimStyle(std::string prefix, AcDbDatabase* db) {
  AcArray<AcDbObjectId> ids;
  if (!db) return ids;
  AcDbDimStyleTable* table = nullptr;
  if (db->getDimStyleTable(table, AcDb::kForRead) != Acad::eOk || !table) return ids;
  AcDbDimStyleTableIterator* raw = nullptr;
  const Acad::ErrorStatus es = table->newIterator(raw);
  table->close();
  if (es != Acad::eOk || !raw) return ids;
  std::unique_ptr<AcDbDimStyleTableIterator> it(raw);
  for (; !it->done(); it->step()) {
    AcDbDimStyleTableRecord* record = nullptr;
    if (it->getRecord(record, AcDb::kForRead) != Acad::eOk || !record) continue;
    if (prefix.empty() || record->name().rfind(prefix, 0) == 0) ids.append(record->objectId());
    record->close();
  }
  return ids;
}

AcDbObjectId CAcDimOpr::AddArrowId(const char* name, AcDbDatabase* db) {
  db = OrWorking(db);
  if (!db) return AcDbObjectId::kNull;
  const std::string arrow = name ? name : "";
  if (!arrow.empty()) {
    const AcDbObjectId present = BlockOf(db, arrow);
    if (!present.isNull()) return present;
  }
  AcDbObjectId id;
  if (AcDmUtil::getArrowId(arrow.c_str(), id, db) == Acad::eOk) return id;
  // A name neither the drawing nor the host knows: one block of our own per name, found
  // again on the next write instead of made anew.
  const std::string own = kOwnArrowPrefix + arrow;
  const AcDbObjectId made = BlockOf(db, own);
  if (!made.isNull()) return made;
  return MakeOwnArrow(db, own);
}
