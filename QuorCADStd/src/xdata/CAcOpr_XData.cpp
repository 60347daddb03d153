// Extended data of objects under registered application names, always as text.
#include <cstdio>
#include <memory>

#include "QuorCADStd/CAcOpr.h"
#include "QuorStd/CStringOpr.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/DrawingFileText.h"
#include "xdata/SeparatedText.h"
#include "xdata/XDataParts.h"

using cadstd_xdata::TextChain;
using cadstd_xdata::WithObject;

namespace {

std::string CutAppName(const std::string& app) {
  return app.size() > CAcOpr::kAppNameMax ? app.substr(0, CAcOpr::kAppNameMax) : app;
}

AcDbDatabase* XDataDb(AcDbDatabase* db) {
  return db ? db : acdbHostApplicationServices()->workingDatabase();
}

// Bytes the drawing file spends on a chain: group code and value of each buffer.
std::size_t ChainBytes(const resbuf* rb) {
  std::size_t n = 0;
  for (; rb; rb = rb->rbnext) {
    n += 2;
    switch (acdbGroupCodeToType(rb->restype)) {
      case RTSTR:
        n += 2 + cadhostDrawingFileTextBytes(rb->resval.rstring);
        break;
      case RT3DPOINT:
        n += 24;
        break;
      case RTREAL:
        n += 8;
        break;
      case RTSHORT:
        n += 2;
        break;
      case RTLONG:
        n += 4;
        break;
      case RTDXF0:
        n +=
            1 + static_cast<std::size_t>(rb->resval.rbinary.clen > 0 ? rb->resval.rbinary.clen : 0);
        break;
      default:
        n += 8;
        break;
    }
  }
  return n;
}

// A text group longer than the file keeps (measured as the file writes it).
bool HasLongText(const resbuf* rb) {
  for (; rb; rb = rb->rbnext)
    if (acdbGroupCodeToType(rb->restype) == RTSTR &&
        cadhostDrawingFileTextBytes(rb->resval.rstring) > CAcOpr::kXDataTextMax)
      return true;
  return false;
}

// The object's extended data without the application's part: what stays beside it.
std::size_t OtherAppsBytes(const AcDbObject* obj, const std::string& app) {
  std::size_t n = 0;
  for (const std::string& other : obj->xDataApplications()) {
    if (AcDbSymbolTable::foldName(other) == AcDbSymbolTable::foldName(app)) continue;
    resbuf* rb = obj->xData(other.c_str());
    n += ChainBytes(rb);
    acutRelRb(rb);
  }
  return n;
}

std::string XDataNumber(double v) { return CStringOpr::TrimZero(v, -1, 1); }

// One value of extended data as text; false for groups that carry none (braces, bytes).
bool GroupText(const resbuf* rb, std::string& text) {
  if (rb->restype == 1002 || rb->restype == 1004) return false;
  switch (acdbGroupCodeToType(rb->restype)) {
    case RTSTR:
      text = rb->resval.rstring ? rb->resval.rstring : "";
      return true;
    case RTREAL:
      text = XDataNumber(rb->resval.rreal);
      return true;
    case RT3DPOINT:
      text = XDataNumber(rb->resval.rpoint[0]) + "," + XDataNumber(rb->resval.rpoint[1]) + "," +
             XDataNumber(rb->resval.rpoint[2]);
      return true;
    case RTSHORT:
      text = std::to_string(rb->resval.rint);
      return true;
    case RTLONG:
      text = std::to_string(rb->resval.rlong);
      return true;
    case RTINT64:
      text = std::to_string(rb->resval.mnInt64);
      return true;
    default:
      return false;
  }
}

}  // namespace

int CAcOpr::RegApp(std::string name, AcDbDatabase* db) {
  db = XDataDb(db);
  name = CutAppName(name);
  if (!db || name.empty()) return 0;
  AcDbRegAppTable* table = nullptr;
  if (db->getRegAppTable(table, AcDb::kForRead) != Acad::eOk || !table) return 0;
  if (table->has(name.c_str())) {
    table->close();
    return 1;
  }
  int ok = 0;
  if (table->upgradeOpen() == Acad::eOk) {
    auto* rec = new AcDbRegAppTableRecord;
    if (rec->setName(name.c_str()) == Acad::eOk && table->add(rec) == Acad::eOk) {
      rec->close();
      ok = 1;
    } else {
      delete rec;
    }
  }
  table->close();
  return ok;
}

int CAcOpr::GetAllAppName(std::vector<std::string>& names, AcDbDatabase* db) {
  db = XDataDb(db);
  AcDbRegAppTable* table = nullptr;
  if (!db || db->getRegAppTable(table, AcDb::kForRead) != Acad::eOk || !table)
    return static_cast<int>(names.size());
  AcDbRegAppTableIterator* it = nullptr;
  if (table->newIterator(it) == Acad::eOk && it) {
    for (; !it->done(); it->step()) {
      AcDbRegAppTableRecord* rec = nullptr;
      if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk || !rec) continue;
      if (!rec->isErased()) names.push_back(rec->name());
      rec->close();
    }
    delete it;
  }
  table->close();
  return static_cast<int>(names.size());
}

int CAcOpr::CopyRegAppTable(AcDbDatabase* source, AcDbDatabase* target) {
  if (!source || !target) return 0;
  std::vector<std::string> names;
  GetAllAppName(names, source);
  AcDbRegAppTable* table = nullptr;
  if (target->getRegAppTable(table, AcDb::kForRead) != Acad::eOk || !table) return 0;
  int added = 0;
  for (const std::string& n : names) {
    if (table->has(n.c_str())) continue;
    table->close();
    added += RegApp(n, target);
    if (target->getRegAppTable(table, AcDb::kForRead) != Acad::eOk || !table) return added;
  }
  table->close();
  return added;
}

int CAcOpr::SetXdata(AcDbObject* obj, std::string app, resbuf* values, int replace) {
  if (!obj) return 0;
  app = CutAppName(app);
  if (app.empty() || HasLongText(values)) return 0;
  resbuf* old = obj->xData(app.c_str());
  resbuf* head = old;
  if (!head) {
    if (!RegApp(app, obj->database())) return 0;
    head = acutNewRb(1001);
    head->resval.rstring = acutNewString(app.c_str());
  }
  // Where the caller's values hang: behind the name, or behind the last old value.
  resbuf* at = head;
  resbuf* dropped = nullptr;
  if (replace) {
    dropped = head->rbnext;
  } else {
    while (at->rbnext) at = at->rbnext;
  }
  at->rbnext = values;
  int ok = 0;
  if (OtherAppsBytes(obj, app) + ChainBytes(head) <= kXDataObjectMax)
    ok = obj->setXData(head) == Acad::eOk ? 1 : 0;
  at->rbnext = replace ? dropped : nullptr;
  acutRelRb(head);
  return ok;
}

int CAcOpr::SetXdata(AcDbObject* obj, std::string app, const std::vector<std::string>& values) {
  if (!obj) return 0;
  if (values.empty()) return DeleteXData(obj, app);
  resbuf* chain = TextChain(values);
  const int ok = SetXdata(obj, app, chain, 1);
  acutRelRb(chain);
  return ok;
}

int CAcOpr::SetXdata(AcDbObject* obj, std::string app, std::string value) {
  return SetXdata(obj, app, std::vector<std::string>{value});
}

int CAcOpr::SetXdata(BillRecord& record, AcDbObject* obj, std::string app) {
  std::vector<std::string> texts;
  for (const BillItem& item : record)
    texts.push_back(cadstd_text::JoinFields({item.m_sName, item.m_sValue}, kBillSeparator));
  return SetXdata(obj, app, texts);
}

int CAcOpr::SetXdata(AcDbObjectId id, std::string app, resbuf* values, int replace) {
  return WithObject(id, AcDb::kForWrite,
                    [&](AcDbObject* o) { return SetXdata(o, app, values, replace); });
}

int CAcOpr::SetXdata(AcDbObjectId id, std::string app, const std::vector<std::string>& values) {
  return WithObject(id, AcDb::kForWrite, [&](AcDbObject* o) { return SetXdata(o, app, values); });
}

int CAcOpr::SetXdata(AcDbObjectId id, std::string app, std::string value) {
  return WithObject(id, AcDb::kForWrite, [&](AcDbObject* o) { return SetXdata(o, app, value); });
}

int CAcOpr::SetXdata(BillRecord& record, AcDbObjectId id, std::string app) {
  return WithObject(id, AcDb::kForWrite, [&](AcDbObject* o) { return SetXdata(record, o, app); });
}

int CAcOpr::SetXdata(BillRecord& record, const AcArray<AcDbObjectId>& ids, std::string app) {
  int all = 1;
  for (int i = 0; i < ids.length(); ++i) all &= SetXdata(record, ids[i], app);
  return all;
}

int CAcOpr::SetXdata(const AcArray<AcDbObjectId>& ids, std::string app, std::string value) {
  int all = 1;
  for (int i = 0; i < ids.length(); ++i) all &= SetXdata(ids[i], app, value);
  return all;
}

int CAcOpr::SetXdata(const AcArray<AcDbObjectId>& ids, std::string app,
                     const std::vector<std::string>& values) {
  int all = 1;
  for (int i = 0; i < ids.length(); ++i) all &= SetXdata(ids[i], app, values);
  return all;
}

int CAcOpr::SetXdata(AcArray<void*>& objects, std::string app, std::string value) {
  int all = 1;
  for (int i = 0; i < objects.length(); ++i)
    all &= SetXdata(static_cast<AcDbObject*>(objects[i]), app, value);
  return all;
}

int CAcOpr::GetXdata(AcDbObject* obj, std::string app, std::vector<std::string>& values) {
  values.clear();
  if (!obj) return 0;
  app = CutAppName(app);
  resbuf* rb = obj->xData(app.c_str());
  if (!rb) return 0;
  for (const resbuf* p = rb->rbnext; p; p = p->rbnext) {
    std::string text;
    if (GroupText(p, text)) values.push_back(text);
  }
  acutRelRb(rb);
  return 1;
}

std::string CAcOpr::GetXdata(AcDbObject* obj, std::string app) {
  std::vector<std::string> values;
  GetXdata(obj, app, values);
  return values.empty() ? std::string() : values.front();
}

std::string CAcOpr::GetXdata(AcDbObjectId id, std::string app) {
  std::string first;
  WithObject(id, AcDb::kForRead, [&](AcDbObject* o) {
    first = GetXdata(o, app);
    return 1;
  });
  return first;
}

int CAcOpr::GetXdata(AcDbObjectId id, std::string app, std::vector<std::string>& values) {
  values.clear();
  return WithObject(id, AcDb::kForRead, [&](AcDbObject* o) { return GetXdata(o, app, values); });
}

int CAcOpr::GetXdata(const AcArray<AcDbObjectId>& ids, std::string app,
                     std::vector<std::string>& values) {
  int all = 1;
  for (int i = 0; i < ids.length(); ++i) {
    std::vector<std::string> one;
    all &= GetXdata(ids[i], app, one);
    values.insert(values.end(), one.begin(), one.end());
  }
  return all;
}

void CAcOpr::GetXdata(BillRecord& record, AcDbObject* obj, std::string app) {
  record.Reset();
  std::vector<std::string> texts;
  GetXdata(obj, app, texts);
  for (const std::string& t : texts) {
    const std::vector<std::string> parts = cadstd_text::SplitFields(t, kBillSeparator);
    record.Add(BillItem(parts[0], parts.size() > 1 ? parts[1] : std::string(), std::string()));
  }
}

void CAcOpr::GetXdata(BillRecord& record, AcDbObjectId id, std::string app) {
  WithObject(id, AcDb::kForRead, [&](AcDbObject* o) {
    GetXdata(record, o, app);
    return 1;
  });
}

void CAcOpr::GetXdata(BillRecord& record, const AcArray<AcDbObjectId>& ids, std::string app) {
  for (int i = 0; i < ids.length(); ++i) GetXdata(record, ids[i], app);
}

int CAcOpr::DeleteXData(AcDbObject* obj, std::string app) {
  if (!obj) return 0;
  app = CutAppName(app);
  // Nothing to remove; an application the drawing never registered carries none.
  resbuf* old = obj->xData(app.c_str());
  if (!old) return 1;
  acutRelRb(old);
  resbuf* rb = acutNewRb(1001);
  rb->resval.rstring = acutNewString(app.c_str());
  const Acad::ErrorStatus es = obj->setXData(rb);
  acutRelRb(rb);
  return es == Acad::eOk ? 1 : 0;
}

int CAcOpr::DeleteXData(AcDbObjectId id, std::string app) {
  return WithObject(id, AcDb::kForWrite, [&](AcDbObject* o) { return DeleteXData(o, app); });
}

int CAcOpr::DeleteAllXData(AcDbObject* obj) {
  if (!obj) return 0;
  int all = 1;
  for (const std::string& app : obj->xDataApplications()) all &= DeleteXData(obj, app);
  return all;
}

int CAcOpr::DeleteAllXData(AcDbObjectId id) {
  return WithObject(id, AcDb::kForWrite, [&](AcDbObject* o) { return DeleteAllXData(o); });
}

int CAcOpr::CopyXData(AcDbObjectId source, AcDbObjectId target) {
  if (source == target) return WithObject(source, AcDb::kForRead, [](AcDbObject*) { return 1; });
  return WithObject(source, AcDb::kForRead, [&](AcDbObject* s) {
    return WithObject(target, AcDb::kForWrite, [&](AcDbObject* t) { return CopyXData(s, t); });
  });
}
