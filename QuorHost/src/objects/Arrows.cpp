#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDmUtil.h"

namespace {
using Parts = std::vector<std::unique_ptr<AcDbEntity>>;

AcGePoint3d P(double x, double y) { return AcGePoint3d(x, y, 0); }

std::unique_ptr<AcDbEntity> polyline(const std::vector<AcGePoint2d>& pts, bool closed, double width = 0,
                                     double bulge = 0) {
  auto pl = std::make_unique<AcDbPolyline>();
  for (unsigned i = 0; i < pts.size(); ++i) pl->addVertexAt(i, pts[i], bulge);
  pl->setClosed(closed);
  if (width > 0) pl->setConstantWidth(width);
  return pl;
}
// A filled disc: a closed two-arc polyline as wide as its radius.
std::unique_ptr<AcDbEntity> disc(double radius) {
  const double r = radius / 2;
  return polyline({{-r, 0}, {r, 0}}, true, radius, 1.0);
}
std::unique_ptr<AcDbEntity> circle(double x, double r) {
  return std::make_unique<AcDbCircle>(P(x, 0), AcGeVector3d::kZAxis, r);
}
std::unique_ptr<AcDbEntity> line(double x0, double y0, double x1, double y1) {
  return std::make_unique<AcDbLine>(P(x0, y0), P(x1, y1));
}

struct Arrow {
  const char* name;
  std::function<void(Parts&)> draw;
};

const std::vector<Arrow>& arrows() {
  const double h = 1.0 / 6, t15 = std::tan(M_PI / 12);
  static const std::vector<Arrow> all = {
      {"ClosedFilled", [=](Parts& p) { p.push_back(std::make_unique<AcDbSolid>(P(0, 0), P(-1, h), P(-1, -h))); }},
      {"ClosedBlank", [=](Parts& p) { p.push_back(polyline({{0, 0}, {-1, h}, {-1, -h}}, true)); }},
      {"Closed",
       [=](Parts& p) {
         p.push_back(polyline({{0, 0}, {-1, h}, {-1, -h}}, true));
         p.push_back(line(-1, 0, 0, 0));
       }},
      {"Dot", [](Parts& p) { p.push_back(disc(0.5)); }},
      {"DotSmall", [](Parts& p) { p.push_back(disc(0.25)); }},
      {"DotBlank",
       [](Parts& p) {
         p.push_back(circle(0, 0.5));
         p.push_back(line(-1, 0, -0.5, 0));
       }},
      {"Small", [](Parts& p) { p.push_back(circle(0, 0.25)); }},
      {"ArchTick", [](Parts& p) { p.push_back(polyline({{-0.5, -0.5}, {0.5, 0.5}}, false, 0.15)); }},
      {"Oblique", [](Parts& p) { p.push_back(line(-0.5, -0.5, 0.5, 0.5)); }},
      {"Open", [=](Parts& p) { p.push_back(polyline({{-1, h}, {0, 0}, {-1, -h}}, false)); }},
      {"Open90", [](Parts& p) { p.push_back(polyline({{-0.5, 0.5}, {0, 0}, {-0.5, -0.5}}, false)); }},
      {"Open30", [=](Parts& p) { p.push_back(polyline({{-1, t15}, {0, 0}, {-1, -t15}}, false)); }},
      {"Origin", [](Parts& p) { p.push_back(circle(0, 0.5)); }},
      {"Origin2",
       [](Parts& p) {
         p.push_back(circle(0, 0.5));
         p.push_back(circle(0, 0.25));
       }},
      {"BoxBlank", [](Parts& p) { p.push_back(polyline({{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}, true)); }},
      {"BoxFilled",
       [](Parts& p) { p.push_back(std::make_unique<AcDbSolid>(P(-0.5, -0.5), P(0.5, -0.5), P(-0.5, 0.5), P(0.5, 0.5))); }},
      {"DatumBlank", [](Parts& p) { p.push_back(polyline({{0, 0.5}, {-1, 0}, {0, -0.5}}, true)); }},
      {"DatumFilled", [](Parts& p) { p.push_back(std::make_unique<AcDbSolid>(P(0, 0.5), P(-1, 0), P(0, -0.5))); }},
      {"Integral",
       [](Parts& p) {
         const double b = std::tan(M_PI / 8);  // quarter arcs
         auto pl = std::make_unique<AcDbPolyline>();
         pl->addVertexAt(0, AcGePoint2d(-0.5, -0.5), b);
         pl->addVertexAt(1, AcGePoint2d(0, 0), -b);
         pl->addVertexAt(2, AcGePoint2d(0.5, 0.5));
         p.push_back(std::move(pl));
       }},
      {"None", [](Parts&) {}},
  };
  return all;
}

const Arrow* find(const ACHAR* name) {
  if (!name) return nullptr;
  if (*name == '_') ++name;
  for (const Arrow& a : arrows())
    if (strcasecmp(a.name, name) == 0) return &a;
  return nullptr;
}
}  // namespace

bool AcDmUtil::isStandardArrow(const ACHAR* name) { return name && (!*name || find(name)); }

Acad::ErrorStatus AcDmUtil::getArrowId(const ACHAR* name, AcDbObjectId& id, AcDbDatabase* db) {
  id = AcDbObjectId::kNull;
  if (!db) db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return Acad::eNoDatabase;
  if (!name) return Acad::eInvalidInput;
  if (!*name) return Acad::eOk;
  const Arrow* arrow = find(name);
  if (!arrow) return Acad::eInvalidInput;
  const std::string blockName = std::string("_") + arrow->name;
  AcDbBlockTable* table = nullptr;
  Acad::ErrorStatus es = db->getBlockTable(table, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  if (table->getAt(blockName.c_str(), id) == Acad::eOk) {
    table->close();
    return Acad::eOk;
  }
  auto* rec = new AcDbBlockTableRecord;
  rec->setName(blockName.c_str());
  es = table->add(id, rec);
  table->close();
  if (es != Acad::eOk) {
    delete rec;
    id = AcDbObjectId::kNull;
    return es;
  }
  Parts parts;
  arrow->draw(parts);
  for (auto& part : parts) {
    part->setDatabaseDefaults(db);
    part->setLayer("0");
    part->setColorIndex(0);  // the colour of the dimension that shows it
    if (rec->appendAcDbEntity(part.get()) == Acad::eOk) part.release()->close();
  }
  rec->close();
  return Acad::eOk;
}
