#include "QuorCADStd/CAcDwgSet.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "QuorCADStd/CAcDimOpr.h"
#include "QuorCADStd/CAcLayerOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CAcTextOpr.h"
#include "QuorStd/CStringOpr.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/acedhost.h"
#include "platform/UiHooks.h"
#include "xdata/SeparatedText.h"

CAcDwgSet::~CAcDwgSet() = default;

namespace {

constexpr const char* kOptionApp = "QR_CURRENT_OPTION";
constexpr const char* kSelectApp = "QR_CURRENT_SELECT";
constexpr const char* kDrawScaleApp = "QR_DRAW_SCALE";
constexpr const char* kPlotScaleApp = "QR_PLOT_SCALE";
constexpr const char* kUnitScaleApp = "QR_UNIT_SCALE";

bool HasCurrentDocument() { return acDocManager && acDocManager->curDocument(); }

AcDbDatabase* SettingsDb(AcDbDatabase* db) {
  return db ? db : acdbHostApplicationServices()->workingDatabase();
}

// The texts of one setting; empty when the drawing holds none (or the record does not open).
std::vector<std::string> ReadEntry(AcDbDatabase* db, const char* app) {
  std::vector<std::string> texts;
  if (AcDbObject* rec = CAcDwgSet::GetAcDbSaveRecord(1, db)) {
    CAcOpr::GetXdata(rec, app, texts);
    rec->close();
  }
  return texts;
}

int WriteEntry(AcDbDatabase* db, const char* app, const std::vector<std::string>& texts) {
  AcDbObject* rec = CAcDwgSet::GetAcDbSaveRecord(0, db);
  if (!rec) return 0;
  const int ok = CAcOpr::SetXdata(rec, app, texts);
  rec->close();
  return ok;
}

std::string ScaleText(double v) { return CStringOpr::TrimZero(v, -1, 1); }

// The whole text as a number; false for anything else (a damaged entry).
bool ParseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || end == text.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool ParseInt(const std::string& text, int& value) {
  double v = 0;
  if (!ParseNumber(text, v) || v != std::floor(v) || std::abs(v) > 1e9) return false;
  value = static_cast<int>(v);
  return true;
}

// A scale the drawing holds: a positive number, else the settings file's (1 when that
// is no positive number either).
double StoredScale(AcDbDatabase* db, const char* app, const char* fileKey) {
  if (HasCurrentDocument()) {
    const std::vector<std::string> texts = ReadEntry(SettingsDb(db), app);
    double v = 0;
    if (!texts.empty() && ParseNumber(texts.front(), v) && v > 0) return v;
  }
  double v = 1.0;
  CJSysVar::GetVar(fileKey, v);
  return std::isfinite(v) && v > 0 ? v : 1.0;
}

int StoreScale(AcDbDatabase* db, const char* app, double scale) {
  db = SettingsDb(db);
  if (!HasCurrentDocument() || !db) return 0;
  return WriteEntry(db, app, {ScaleText(scale)});
}

// Removes the key's record from the object's extension dictionary, when there is one.
void DropRecord(AcDbObject* obj, const char* key) {
  AcDbDictionary* dict = nullptr;
  if (obj->extensionDictionary().isNull() ||
      acdbOpenObject(dict, obj->extensionDictionary(), AcDb::kForWrite) != Acad::eOk || !dict)
    return;
  AcDbObjectId id;
  if (dict->remove(key, id) == Acad::eOk) {
    AcDbObject* old = nullptr;
    if (acdbOpenObject(old, id, AcDb::kForWrite) == Acad::eOk && old) {
      old->erase();
      old->close();
    }
  }
  dict->close();
}

// "Continuous", then one record per line-type line ("*NAME,picture") of the file. The
// window library's reader does the same for the editors; a core library cannot link it.
void ReadLineTypes(JLayerArray& layers, const std::string& path) {
  JLayer continuous;
  continuous.LineType = "Continuous";
  continuous.LineView = std::string(39, '_');
  layers.push_back(continuous);
  std::vector<std::string> lines;
  if (!CStringOpr::LoadTextFile(lines, path, "chs")) return;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] != '*') continue;
    const std::size_t comma = line.find(',');
    bool control = false;
    for (unsigned char c : line) control = control || c < 0x20 || c == 0x7F;
    if (comma == std::string::npos || comma == 1 || control) continue;
    JLayer rec;
    rec.LineType = line.substr(1, comma - 1);
    rec.LineView = line.substr(comma + 1);
    layers.push_back(rec);
  }
}

}  // namespace

AcDbObject* CAcDwgSet::GetAcDbSaveRecord(int forRead, AcDbDatabase* db) {
  db = SettingsDb(db);
  if (!db) return nullptr;
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk || !table) {
    plat::Ui().MessageBox("Layer Table open wrong!", "", plat::MB_OK);
    return nullptr;
  }
  AcDbLayerTableRecord* rec = nullptr;
  const Acad::ErrorStatus es = table->getAt("0", rec, forRead ? AcDb::kForRead : AcDb::kForWrite);
  table->close();
  return es == Acad::eOk ? rec : nullptr;
}

int CAcDwgSet::GetCurrentOptions(BillRecord& options, AcDbDatabase* db) {
  db = SettingsDb(db);
  if (!HasCurrentDocument() || !db) return 0;
  AcAxDocLock lock(db);
  std::vector<std::string> texts;
  if (AcDbObject* rec = GetAcDbSaveRecord(1, db)) {
    if (!CAcOpr::GetXdata(rec, kOptionApp, texts)) CAcOpr::GetXDict(rec, kOptionApp, texts);
    rec->close();
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::vector<std::string> parts = cadstd_text::SplitFields(texts[i], kOptionSeparator);
    options.ValidCount(static_cast<int>(i) + 1);
    BillItem& item = options[i];
    item.m_sName = parts[0];
    item.m_sValue = parts.size() > 1 ? parts[1] : std::string();
    // An information text written before escaping may hold further separators.
    std::string info;
    for (std::size_t k = 2; k < parts.size(); ++k)
      info += (k > 2 ? kOptionSeparator : "") + parts[k];
    item.m_sInfo = info;
  }
  return options.GetSize();
}

int CAcDwgSet::SetCurrentOptions(BillRecord& options, AcDbDatabase* db) {
  db = SettingsDb(db);
  if (!HasCurrentDocument() || !db) return 0;
  AcAxDocLock lock(db);
  std::vector<std::string> texts;
  for (const BillItem& item : options)
    texts.push_back(
        cadstd_text::JoinFields({item.m_sName, item.m_sValue, item.m_sInfo}, kOptionSeparator));
  AcDbObject* rec = GetAcDbSaveRecord(0, db);
  if (!rec) return 0;
  int ok = CAcOpr::SetXdata(rec, kOptionApp, texts);
  if (ok) {
    DropRecord(rec, kOptionApp);
  } else if (CAcOpr::SetXDict(rec, kOptionApp, texts)) {
    // More than extended data holds: the record carries it, the old entry goes.
    ok = CAcOpr::DeleteXData(rec, kOptionApp);
  }
  rec->close();
  return ok;
}

std::string CAcDwgSet::GetCurrentSelect(AcDbDatabase* db) {
  db = SettingsDb(db);
  if (!HasCurrentDocument() || !db) return std::string();
  AcAxDocLock lock(db);
  const std::vector<std::string> texts = ReadEntry(db, kSelectApp);
  return texts.empty() ? std::string() : texts.front();
}

int CAcDwgSet::SetCurrentSelect(std::string name, AcDbDatabase* db) {
  db = SettingsDb(db);
  if (!HasCurrentDocument() || !db) return 0;
  AcAxDocLock lock(db);
  return WriteEntry(db, kSelectApp, {name});
}

double CAcDwgSet::GetDrawScale(AcDbDatabase* db) {
  return StoredScale(db, kDrawScaleApp, "DWG_D_DRAW_SCALE");
}
double CAcDwgSet::GetPlotScale(AcDbDatabase* db) {
  return StoredScale(db, kPlotScaleApp, "DWG_D_PLOT_SCALE");
}
int CAcDwgSet::SetDrawScale(double scale, AcDbDatabase* db) {
  return StoreScale(db, kDrawScaleApp, scale);
}
int CAcDwgSet::SetPlotScale(double scale, AcDbDatabase* db) {
  return StoreScale(db, kPlotScaleApp, scale);
}

double CAcDwgSet::GetUnitScale(int* kind, double* drawingUnitScale, double* unitScale,
                               AcDbDatabase* db) {
  const bool asked = kind && *kind > 9;
  int stored = 0;
  double cad = 1.0, unit = 1.0;
  bool fromDrawing = false;
  if (HasCurrentDocument()) {
    const std::vector<std::string> texts = ReadEntry(SettingsDb(db), kUnitScaleApp);
    int k = 0;
    double c = 0, u = 0;
    if (texts.size() >= 3 && ParseInt(texts[0], k) && ParseNumber(texts[1], c) &&
        ParseNumber(texts[2], u)) {
      stored = k, cad = c, unit = u;
      fromDrawing = true;
    }
  }
  if (!fromDrawing) {
    CJSysVar::GetVar("DWG_N_UNIT_SCALE", stored);
    CJSysVar::GetVar("DWG_D_UNIT_CAD_SCALE", cad);
    CJSysVar::GetVar("DWG_D_UNIT_SCALE", unit);
  }
  const int use = asked ? *kind - 10 : stored;
  if (use == 0 || use == 1 || use == 2) {
    cad = 1.0;
    unit = use == 0 ? 1.0 : use == 1 ? 10.0 : 1000.0;
  }
  if (cad < 1e-5) cad = 1.0;
  if (kind) *kind = stored;
  if (drawingUnitScale) *drawingUnitScale = cad;
  if (unitScale) *unitScale = unit;
  return unit / cad;
}

double CAcDwgSet::GetUnitScale(int kind, AcDbDatabase* db) {
  int asked = kind + 10;
  return GetUnitScale(&asked, nullptr, nullptr, db);
}

int CAcDwgSet::SetUnitScale(int kind, double drawingUnitScale, double unitScale, AcDbDatabase* db) {
  db = SettingsDb(db);
  if (!HasCurrentDocument() || !db) return 0;
  return WriteEntry(db, kUnitScaleApp,
                    {std::to_string(kind), ScaleText(drawingUnitScale), ScaleText(unitScale)});
}

double CAcDwgSet::GetLineScale(double* baseScale, int* byPlot) {
  double base = 10.0;
  int flag = 1;
  CJSysVar::GetVar("DWG_D_LINE_SCALE", base);
  CJSysVar::GetVar("DWG_N_LINE_SCALE", flag);
  if (baseScale) *baseScale = base;
  if (byPlot) *byPlot = flag;
  return flag ? base * GetPlotScale(nullptr) : base;
}

AcDbObjectId CAcDwgSet::GetLayer(std::string logicalName, AcDbDatabase* db) {
  JLayer layer = GetLayerParam(logicalName);
  if (layer.bByUser == 2 || layer.Name.empty()) return AcDbObjectId::kNull;
  return CAcLayerOpr::AddLayer(layer.Name.c_str(), layer.Color, layer.LineType.c_str(), db, 0,
                               nullptr);
}

CAcTextStyle CAcDwgSet::GetAcTextStyle(std::string logicalName, AcDbDatabase* db) {
  JFont font = GetTextParam(logicalName);
  if (font.bByUser == 2 || font.StyleName.empty()) return CAcTextStyle();
  CAcTextStyle style;
  static_cast<JFont&>(style) = font;
  style.StyleId = CAcTextOpr::AddTextStyle(font.StyleName.c_str(), font.FontName.c_str(),
                                           font.BigFontName.c_str(), font.Height, font.WidthFactor,
                                           db, 0, nullptr);
  return style;
}

AcDbObjectId CAcDwgSet::GetTextStyle(std::string logicalName, AcDbDatabase* db) {
  return GetAcTextStyle(logicalName, db).StyleId;
}

AcDbObjectId CAcDwgSet::GetDimStyle(std::string logicalName, JDimScale scale, AcDbDatabase* db) {
  JDimStyle style = GetDimStyleParam(logicalName);
  const CAcTextStyle text = GetAcTextStyle("尺寸标注", db);
  return CAcDimOpr::addDimStyle(style, text, scale.m_dScaleA, scale.m_dScaleB, scale.m_dUnit, db,
                                nullptr, nullptr);
}

int CAcDwgSet::ReadLineTypeFile(JLayerArray& layers, std::string file) {
  char found[1024] = {0};
  if (acedFindFile(file.c_str(), found, sizeof found) != RTNORM) {
    acutPrintf("Could not find file %s.\n", file.c_str());
    return 0;
  }
  ReadLineTypes(layers, found);
  return 1;
}
