// Curves joined end to end, purging unreferenced records, attributes into bills.
#include <deque>
#include <memory>
#include <unordered_set>

#include "QuorCADStd/CAcOpr.h"
#include "QuorStd/CJSysVar.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCurve.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/acedads.h"

namespace {

constexpr double kHalfSquare = 0.5;
constexpr double kEndTolerance = 0.0001;
constexpr const char* kChainTypes = "LINE,*POLYLINE,CIRCLE,ARC,SPLINE";

struct Ends {
  AcGePoint3d start, end;
};

// The ends of an open curve, flattened to z 0; false for a closed one or one that does not open.
bool OpenEnds(AcDbObjectId id, Ends& ends, std::string* layer = nullptr, bool* closed = nullptr) {
  AcDbCurve* c = nullptr;
  if (id.isNull() || acdbOpenObject(c, id, AcDb::kForRead) != Acad::eOk || !c) return false;
  if (layer) *layer = c->layer();
  const bool isClosed = c->isClosed();
  if (closed) *closed = isClosed;
  const bool ok =
      c->getStartPoint(ends.start) == Acad::eOk && c->getEndPoint(ends.end) == Acad::eOk;
  c->close();
  ends.start.z = 0;
  ends.end.z = 0;
  return ok && !isClosed;
}

resbuf* FencePoints(const AcGePoint3d& p) {
  const double corners[5][2] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  resbuf *head = nullptr, *tail = nullptr;
  for (const auto& c : corners) {
    resbuf* rb = acutNewRb(RT3DPOINT);
    rb->resval.rpoint[0] = p.x + c[0] * kHalfSquare;
    rb->resval.rpoint[1] = p.y + c[1] * kHalfSquare;
    rb->resval.rpoint[2] = 0;
    (head ? tail->rbnext : head) = rb;
    tail = rb;
  }
  return head;
}

resbuf* Filter(const std::string& types, const std::string* layer) {
  resbuf *head = nullptr, *tail = nullptr;
  auto add = [&](int code, const std::string& text) {
    resbuf* rb = acutNewRb(code);
    rb->resval.rstring = acutNewString(text.c_str());
    (head ? tail->rbnext : head) = rb;
    tail = rb;
  };
  if (!types.empty()) add(0, types);
  if (layer) add(8, *layer);
  return head;
}

}  // namespace

int CAcOpr::SearchNearEnts(AcGePoint3d point, AcDbObjectId own, std::string types, int sameLayer,
                           AcArray<AcDbObjectId>& found) {
  found.setLogicalLength(0);
  std::string layer;
  {
    AcDbCurve* c = nullptr;
    if (own.isNull() || acdbOpenObject(c, own, AcDb::kForRead) != Acad::eOk || !c) return -1;
    layer = c->layer();
    c->close();
  }
  resbuf* fence = FencePoints(point);
  resbuf* filter = Filter(types, sameLayer ? &layer : nullptr);
  ads_name set;
  const int rc = acedSSGet("F", fence, nullptr, filter, set);
  acutRelRb(fence);
  acutRelRb(filter);
  if (rc != RTNORM) return 0;
  int32_t length = 0;
  acedSSLength(set, &length);
  for (int32_t i = 0; i < length; ++i) {
    ads_name ent;
    AcDbObjectId id;
    if (acedSSName(set, i, ent) != RTNORM || acdbGetObjectId(id, ent) != Acad::eOk || id == own)
      continue;
    Ends ends;
    if (!OpenEnds(id, ends)) continue;
    if (point.distanceTo(ends.start) < kEndTolerance || point.distanceTo(ends.end) < kEndTolerance)
      found.append(id);
  }
  acedSSFree(set);
  return found.length();
}

void CAcOpr::FindConCurve(AcArray<AcDbObjectId>& chain, AcDbObjectId curve) {
  // The walk a curve at a time, each looking at its start side and then at its end side
  // before the curve that reached it goes on: an explicit stack in place of recursion.
  struct Step {
    AcDbObjectId curve;
    Ends ends;
    int side = 0;  // 0 start next, 1 end next, 2 done
  };
  std::deque<AcDbObjectId> order;
  std::unordered_set<AcDbObjectId> inChain;
  for (int i = 0; i < chain.length(); ++i) {
    order.push_back(chain[i]);
    inChain.insert(chain[i]);
  }
  std::vector<Step> stack;
  auto enter = [&](AcDbObjectId id) {
    Step s;
    s.curve = id;
    if (OpenEnds(id, s.ends)) stack.push_back(s);
  };
  enter(curve);
  while (!stack.empty()) {
    Step& top = stack.back();
    if (top.side == 2) {
      stack.pop_back();
      continue;
    }
    const bool atStart = top.side == 0;
    ++top.side;
    const AcGePoint3d at = atStart ? top.ends.start : top.ends.end;
    const AcDbObjectId from = top.curve;
    AcArray<AcDbObjectId> next;
    if (SearchNearEnts(at, from, kChainTypes, 1, next) != 1 || inChain.count(next[0])) continue;
    inChain.insert(next[0]);
    if (atStart)
      order.push_front(next[0]);
    else
      order.push_back(next[0]);
    enter(next[0]);  // may move the stack: top is not used after this
  }
  AcArray<AcDbObjectId> out;
  for (const AcDbObjectId& id : order) out.append(id);
  chain = out;
}

int CAcOpr::Purge(AcDbDatabase* db, int flags) {
  if (!db) return 1;
  for (;;) {
    AcDbObjectIdArray ids;
    auto collect = [&](AcDbSymbolTable* table) {
      if (!table) return;
      AcDbSymbolTableIterator* raw = nullptr;
      if (table->newIterator(raw) == Acad::eOk && raw) {
        std::unique_ptr<AcDbSymbolTableIterator> it(raw);
        for (; !it->done(); it->step()) {
          AcDbObjectId id;
          if (it->getRecordId(id) == Acad::eOk && !id.isErased()) ids.append(id);
        }
      }
      table->close();
    };
    if (flags & 0x10) {
      AcDbBlockTable* t = nullptr;
      if (db->getBlockTable(t, AcDb::kForRead) == Acad::eOk) collect(t);
    }
    if (flags & 0x1) {
      AcDbLayerTable* t = nullptr;
      if (db->getLayerTable(t, AcDb::kForRead) == Acad::eOk) collect(t);
    }
    if (flags & 0x100) {
      AcDbLinetypeTable* t = nullptr;
      if (db->getLinetypeTable(t, AcDb::kForRead) == Acad::eOk) collect(t);
    }
    if (flags & 0x1000) {
      AcDbTextStyleTable* t = nullptr;
      if (db->getTextStyleTable(t, AcDb::kForRead) == Acad::eOk) collect(t);
    }
    if (flags & 0x10000) {
      AcDbDimStyleTable* t = nullptr;
      if (db->getDimStyleTable(t, AcDb::kForRead) == Acad::eOk) collect(t);
    }
    if (ids.isEmpty() || db->purge(ids) != Acad::eOk || ids.isEmpty()) break;
    int erased = 0;
    for (int i = 0; i < ids.length(); ++i) {
      AcDbSymbolTableRecord* rec = nullptr;
      if (acdbOpenObject(rec, ids[i], AcDb::kForWrite) != Acad::eOk || !rec) continue;
      if (rec->erase() == Acad::eOk) ++erased;
      rec->close();
    }
    if (!erased) break;
  }
  return 1;
}

void CAcOpr::GetAttBlock(BillRecord& record, AcDbObject* obj) {
  auto* ref = obj ? AcDbBlockReference::cast(obj) : nullptr;
  if (!ref) return;
  AcDbBlockTableRecord* def = nullptr;
  if (acdbOpenObject(def, ref->blockTableRecord(), AcDb::kForRead) != Acad::eOk || !def) return;
  BillRecord items;
  std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
  if (it) {
    for (it->start(); !it->done(); it->step(false, true)) {
      AcDbAttribute* att = nullptr;
      if (acdbOpenObject(att, it->objectId(), AcDb::kForRead) != Acad::eOk || !att) continue;
      items.Add(BillItem(att->tagConst(), att->textStringConst(), std::string()));
      att->close();
    }
  }
  if (CJSysVar::GetVar("DWG_N_STATNORP") == 1) {
    AcDbBlockTableRecordIterator* raw = nullptr;
    if (def->newIterator(raw) == Acad::eOk && raw) {
      std::unique_ptr<AcDbBlockTableRecordIterator> defs(raw);
      int k = 0;
      for (; !defs->done() && k < items.GetSize(); defs->step()) {
        AcDbEntity* e = nullptr;
        if (defs->getEntity(e, AcDb::kForRead) != Acad::eOk || !e) continue;
        if (auto* ad = AcDbAttributeDefinition::cast(e)) items[k++].m_sName = ad->promptConst();
        e->close();
      }
    }
  }
  def->close();
  for (const BillItem& item : items) record.Add(item);
}

void CAcOpr::GetAttBlock(BillRecord& record, AcDbObjectId id) {
  AcDbObject* obj = nullptr;
  if (id.isNull() || acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk || !obj) return;
  GetAttBlock(record, obj);
  obj->close();
}

void CAcOpr::GetAttBlock(BillRecord& record, const AcArray<AcDbObjectId>& ids) {
  for (int i = 0; i < ids.length(); ++i) GetAttBlock(record, ids[i]);
}
