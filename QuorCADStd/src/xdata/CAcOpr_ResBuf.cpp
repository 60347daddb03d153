// Values in result-buffer lists and entity lists, group-code kinds, handles, id lists,
// line weights and the archive form of points and vectors.
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcDbHandle.h"
#include "cadhost/acdbads.h"
#include "cadhost/acedads.h"
#include "platform/Archive.h"

namespace {

resbuf* Find(resbuf* list, int code) {
  for (; list; list = list->rbnext)
    if (list->restype == code) return list;
  return nullptr;
}

template <class T>
int GetFromEntity(const int64_t* ent, int code, T&& value) {
  if (!ent) return RTERROR;
  resbuf* list = acdbEntGet(ent);
  if (!list) return RTERROR;
  const int r = CAcOpr::GetListValue(list, code, value);
  acutRelRb(list);
  return r;
}

template <class T>
int SetOnEntity(const int64_t* ent, int code, T value) {
  if (!ent) return RTERROR;
  resbuf* list = acdbEntGet(ent);
  if (!list) return RTERROR;
  int r = CAcOpr::SetListValue(list, code, value);
  if (r == RTNORM) r = acdbEntMod(list);
  acutRelRb(list);
  return r;
}

}  // namespace

int CAcOpr::GetListValue(resbuf* list, int code, int& value) {
  resbuf* rb = Find(list, code);
  if (!rb) return RTERROR;
  value = rb->resval.rint;
  return RTNORM;
}

int CAcOpr::GetListValue(resbuf* list, int code, int64_t* const name) {
  resbuf* rb = Find(list, code);
  if (!rb || !name) return RTERROR;
  name[0] = rb->resval.rlname[0];
  name[1] = rb->resval.rlname[1];
  return RTNORM;
}

int CAcOpr::GetListValue(resbuf* list, int code, double& value) {
  resbuf* rb = Find(list, code);
  if (!rb) return RTERROR;
  value = rb->resval.rreal;
  return RTNORM;
}

int CAcOpr::GetListValue(resbuf* list, int code, double* const point) {
  resbuf* rb = Find(list, code);
  if (!rb || !point) return RTERROR;
  for (int i = 0; i < 3; ++i) point[i] = rb->resval.rpoint[i];
  return RTNORM;
}

int CAcOpr::GetListValue(resbuf* list, int code, std::string& value) {
  resbuf* rb = Find(list, code);
  // Only a text buffer holds a text pointer; another kind's bytes are no text.
  if (!rb || acdbGroupCodeToType(rb->restype) != RTSTR) return RTERROR;
  value = rb->resval.rstring ? rb->resval.rstring : "";
  return RTNORM;
}

int CAcOpr::SetListValue(resbuf* list, int code, int value) {
  resbuf* rb = Find(list, code);
  if (!rb) return RTERROR;
  rb->resval.rint = static_cast<short>(value & 0xFFFF);
  return RTNORM;
}

int CAcOpr::SetListValue(resbuf* list, int code, const int64_t* name) {
  resbuf* rb = Find(list, code);
  if (!rb || !name) return RTERROR;
  rb->resval.rlname[0] = name[0];
  rb->resval.rlname[1] = name[1];
  return RTNORM;
}

int CAcOpr::SetListValue(resbuf* list, int code, double value) {
  resbuf* rb = Find(list, code);
  if (!rb) return RTERROR;
  rb->resval.rreal = value;
  return RTNORM;
}

int CAcOpr::SetListValue(resbuf* list, int code, const double* point) {
  resbuf* rb = Find(list, code);
  if (!rb || !point) return RTERROR;
  for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = point[i];
  return RTNORM;
}

int CAcOpr::SetListValue(resbuf* list, int code, std::string value) {
  resbuf* rb = Find(list, code);
  // Freeing the value of a buffer that holds no text would free a number.
  if (!rb || acdbGroupCodeToType(rb->restype) != RTSTR) return RTERROR;
  acutDelString(rb->resval.rstring);
  rb->resval.rstring = acutNewString(value.c_str());
  return RTNORM;
}

int CAcOpr::GetEntValue(const int64_t* ent, int code, int& value) {
  return GetFromEntity(ent, code, value);
}
int CAcOpr::GetEntValue(const int64_t* ent, int code, int64_t* const name) {
  return GetFromEntity(ent, code, name);
}
int CAcOpr::GetEntValue(const int64_t* ent, int code, double& value) {
  return GetFromEntity(ent, code, value);
}
int CAcOpr::GetEntValue(const int64_t* ent, int code, double* const point) {
  return GetFromEntity(ent, code, point);
}
int CAcOpr::GetEntValue(const int64_t* ent, int code, std::string& value) {
  return GetFromEntity(ent, code, value);
}
int CAcOpr::SetEntValue(const int64_t* ent, int code, int value) {
  return SetOnEntity(ent, code, value);
}
int CAcOpr::SetEntValue(const int64_t* ent, int code, double value) {
  return SetOnEntity(ent, code, value);
}
int CAcOpr::SetEntValue(const int64_t* ent, int code, const double* point) {
  return SetOnEntity(ent, code, point);
}
int CAcOpr::SetEntValue(const int64_t* ent, int code, std::string value) {
  return SetOnEntity(ent, code, value);
}

int CAcOpr::GetDxfType(int c) {
  auto in = [c](int a, int b) { return c >= a && c <= b; };
  if (in(0, 9) || c == 100 || c == 102 || in(300, 309) || in(410, 419) || in(430, 439) ||
      in(470, 479) || in(999, 1009))
    return 3;
  if (in(10, 39)) return 1;
  if (in(40, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059)) return 0;
  if (in(60, 79) || in(170, 179) || in(270, 299) || in(370, 389) || in(400, 409) || in(1060, 1070))
    return 2;
  if (in(90, 99) || in(420, 429) || in(440, 459) || c == 1071) return 5;
  if (in(310, 319)) return 6;
  if (c == 105 || in(320, 369) || in(390, 399)) return 7;
  return -1;
}

void CAcOpr::Print_resbuf(resbuf* list) {
  enum Kind { kNone, kText, kPoint, kReal, kShort, kLong, kName, kMinus3 };
  int counter = 0;
  for (resbuf* rb = list; rb; rb = rb->rbnext) {
    const int t = rb->restype;
    Kind k = kNone;
    int own = 0;
    if (t < 0) {
      k = t == -1 ? kName : t == -3 ? kMinus3 : kNone;
    } else if (t <= 9 || (t >= 100 && t <= 105) || (t >= 290 && t <= 319)) {
      k = kText;
    } else if ((t >= 10 && t <= 37) || (t >= 370 && t <= 998)) {
      k = kPoint;
    } else if ((t >= 38 && t <= 59) || (t >= 106 && t <= 147)) {
      k = kReal;
    } else if ((t >= 60 && t <= 79) || (t >= 148 && t <= 289)) {
      k = kShort;
    } else if (t >= 80 && t <= 99) {
      k = kLong;
    } else if (t >= 320 && t <= 369) {
      k = kName;
    } else if (t >= 999) {
      switch (t) {
        case RTREAL:
          k = kReal;
          own = 1;
          break;
        case RTSHORT:
          k = kShort;
          own = 1;
          break;
        case RTSTR:
          k = kText;
          own = 1;
          break;
        case RTENAME:
          k = kName;
          own = 1;
          break;
        case RT3DPOINT:
          k = kPoint;
          own = 1;
          break;
        case RTLONG:
          k = kLong;
          own = 1;
          break;
        default:
          break;
      }
    }
    const resbuf& b = *rb;
    switch (k) {
      case kText: {
        const char* s = b.resval.rstring ? b.resval.rstring : "";
        if (own)
          acutPrintf("RTSTR : %s\n", s);
        else
          acutPrintf("(%d . \"%s\")\n", t, s);
        break;
      }
      case kReal:
        if (own)
          acutPrintf("RTREAL : %0.3f\n", b.resval.rreal);
        else
          acutPrintf("(%d . %0.3f)\n", t, b.resval.rreal);
        break;
      case kShort:
        if (own)
          acutPrintf("RTSHORT : %d\n", b.resval.rint);
        else
          acutPrintf("(%d . %d)\n", t, b.resval.rint);
        break;
      case kPoint:
        if (own)
          acutPrintf("RT3DPOINT : %0.3f, %0.3f, %0.3f\n", b.resval.rpoint[0], b.resval.rpoint[1],
                     b.resval.rpoint[2]);
        else
          acutPrintf("(%d %0.3f %0.3f %0.3f)\n", t, b.resval.rpoint[0], b.resval.rpoint[1],
                     b.resval.rpoint[2]);
        break;
      case kLong:
        acutPrintf("RTLONG : %dl\n", b.resval.rlong);
        break;
      case kName:
        acutPrintf("(%d . <Entity name: %8lx>)\n", t, static_cast<long>(b.resval.rlname[0]));
        break;
      case kMinus3:
        acutPrintf("(-3)\n");
        break;
      case kNone:
        break;
    }
    if (counter == 23 && rb->rbnext) {
      char answer[133] = {0};
      acedGetString(0, "Press <ENTER> to continue...", answer, sizeof answer);
      counter = 0;
    }
    ++counter;
  }
}

void CAcOpr::GetAdsName(const AcArray<AcDbObjectId>& ids, ads_name set) {
  acedSSAdd(nullptr, nullptr, set);
  for (int i = 0; i < ids.length(); ++i) {
    ads_name ent;
    if (ids[i].isNull() || acdbGetAdsName(ent, ids[i]) != Acad::eOk) continue;
    ads_name same;
    acedSSAdd(ent, set, same);
  }
}

void CAcOpr::FilterIds(AcArray<AcDbObjectId>& ids) {
  std::unordered_set<AcDbObjectId> seen;
  AcArray<AcDbObjectId> kept;
  for (int i = 0; i < ids.length(); ++i)
    if (seen.insert(ids[i]).second) kept.append(ids[i]);
  ids = kept;
}

void CAcOpr::ObjectIdToHandleStr(AcDbObject* obj, std::string& text) {
  text.clear();
  if (!obj) return;
  char buf[17] = {0};
  if (obj->handle().getIntoAsciiBuffer(buf, sizeof buf)) text = buf;
}

void CAcOpr::ObjectIdToHandleStr(AcDbObjectId id, std::string& text) {
  text.clear();
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk || !obj) return;
  ObjectIdToHandleStr(obj, text);
  obj->close();
}

void CAcOpr::ObjectIdToHandleStrs(const AcArray<AcDbObjectId>& ids,
                                  std::vector<std::string>& texts) {
  texts.clear();
  for (int i = 0; i < ids.length(); ++i) {
    std::string t;
    ObjectIdToHandleStr(ids[i], t);
    texts.push_back(t);
  }
}

int CAcOpr::HandleStrToObjectId(std::string text, AcDbObjectId& id, AcDbDatabase* db) {
  id.setNull();
  if (!db) db = acdbHostApplicationServices()->workingDatabase();
  AcDbHandle h;
  if (!db || !AcDbHandle::fromString(text, h) || h.isNull()) return 0;
  AcDbObjectId found;
  if (db->getAcDbObjectId(found, false, h) != Acad::eOk || found.isNull()) return 0;
  id = found;
  return 1;
}

int CAcOpr::HandleStrToObjectIds(const std::vector<std::string>& texts,
                                 AcArray<AcDbObjectId>& ids) {
  ids.setLogicalLength(0);
  for (const std::string& t : texts) {
    AcDbObjectId id;
    if (HandleStrToObjectId(t, id, nullptr)) ids.append(id);
  }
  return 1;
}

AcDbObjectId CAcOpr::GetObjectOwnerId(AcDbObjectId id) {
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk || !obj) return AcDbObjectId::kNull;
  const AcDbObjectId owner = obj->ownerId();
  obj->close();
  return owner;
}

int CAcOpr::DoubleToLnWeight(double w) {
  if (std::isnan(w)) return -1;
  if (w <= -2.99) return -3;
  if (w <= -1.99) return -2;
  if (w < -0.99) return -1;
  if (w < 0.00001) return 0;
  static const double kLimits[] = {0.05, 0.09, 0.13, 0.15, 0.18, 0.20, 0.25, 0.30,
                                   0.35, 0.40, 0.50, 0.53, 0.60, 0.70, 0.80, 0.90,
                                   1.00, 1.06, 1.20, 1.40, 1.58, 2.00};
  static const int kWeights[] = {5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200};
  for (std::size_t i = 0; i < sizeof kLimits / sizeof kLimits[0]; ++i)
    if (w <= kLimits[i]) return kWeights[i];
  return 211;
}

namespace {
void Triple(plat::CArchive& ar, double& x, double& y, double& z) {
  if (ar.IsStoring())
    ar << x << y << z;
  else
    ar >> x >> y >> z;
}

template <class T>
int SerializeList(plat::CArchive& ar, AcArray<T>& list) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(list.length());
    for (int i = 0; i < list.length(); ++i) Triple(ar, list[i].x, list[i].y, list[i].z);
    return 1;
  }
  list.setLogicalLength(0);
  int32_t n = 0;
  ar >> n;
  // A damaged count reads nothing rather than running past the stored points.
  if (n < 0 || ar.BytesLeft() < static_cast<uint64_t>(n) * 24) return 0;
  for (int32_t i = 0; i < n; ++i) {
    T v;
    Triple(ar, v.x, v.y, v.z);
    list.append(v);
  }
  return 1;
}
}  // namespace

int CAcOpr::ESerialize(plat::CArchive& ar, AcGePoint3d& p) {
  Triple(ar, p.x, p.y, p.z);
  return 1;
}

int CAcOpr::ESerialize(plat::CArchive& ar, AcGeVector3d& v) {
  Triple(ar, v.x, v.y, v.z);
  return 1;
}

int CAcOpr::ESerialize(plat::CArchive& ar, AcArray<AcGePoint3d>& points) {
  return SerializeList(ar, points);
}
int CAcOpr::ESerialize(plat::CArchive& ar, AcArray<AcGeVector3d>& vectors) {
  return SerializeList(ar, vectors);
}
