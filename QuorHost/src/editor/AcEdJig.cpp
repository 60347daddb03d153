#include "cadhost/AcEdJig.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"
#include "cadhost/DragGraphics.h"
#include "cadhost/GraphicsModified.h"
#include "cadhost/acedads.h"
#include "editor/EditorUtil.h"

using cadhost::Host;
using cadhost::InputQueue;

// The answer drag() read for the sampler now running.
struct AcEdJig::Pending {
  InputQueue::Item item;
  bool final = false;  // a pick or a typed answer ends the drag; a pointer move does not
  bool used = false;
};

namespace {

enum What { kPoint, kDist, kAngle, kString };

int KeywordIndex(const std::string& typed, const std::string& list) {
  if (typed.empty()) return 0;
  std::vector<std::string> words;
  std::string cur;
  for (char c : list) {
    if (c == ' ' || c == ',') {
      if (!cur.empty()) words.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) words.push_back(cur);
  std::vector<std::string> local;
  for (const auto& w : words) {
    if (w == "_") break;
    local.push_back(w);
  }
  // The same abbreviation rule as the input calls: acedInitGet + acedGetKword decides.
  for (std::size_t i = 0; i < local.size() && i < 9; ++i) {
    const std::string& kw = local[i];
    if (strcasecmp(typed.c_str(), kw.c_str()) == 0) return static_cast<int>(i) + 1;
    std::size_t lead = 0;
    while (lead < kw.size() && ((kw[lead] >= 'A' && kw[lead] <= 'Z') || (kw[lead] >= '0' && kw[lead] <= '9'))) ++lead;
    if (lead > 0 && typed.size() >= lead && typed.size() <= kw.size() &&
        strncasecmp(typed.c_str(), kw.c_str(), typed.size()) == 0)
      return static_cast<int>(i) + 1;
  }
  return 0;
}

bool Same(const double a[3], const double b[3]) {
  // Equal within a tolerance relative to the size of the coordinates themselves.
  for (int i = 0; i < 3; ++i) {
    const double tol = 1e-10 * std::max(1.0, std::max(std::fabs(a[i]), std::fabs(b[i])));
    if (std::fabs(a[i] - b[i]) > tol) return false;
  }
  return true;
}

}  // namespace

AcEdJig::AcEdJig() = default;
AcEdJig::~AcEdJig() = default;

AcRxClass* AcEdJig::desc() {
  static AcRxClass* cls = nullptr;
  if (!cls) cls = acrxFindClass("AcEdJig");
  return cls;
}
AcRxClass* AcEdJig::isA() const { return AcEdJig::desc(); }
AcDbDimDataPtrArray* AcEdJig::dimData(double) { return nullptr; }
Acad::ErrorStatus AcEdJig::setDimValue(const AcDbDimData*, double) { return Acad::eNotApplicable; }

void AcEdJig::setDispPrompt(const ACHAR* prompt, ...) {
  if (!prompt) {
    prompt_.clear();
    return;
  }
  char buf[1024];
  va_list ap;
  va_start(ap, prompt);
  std::vsnprintf(buf, sizeof buf, prompt, ap);
  va_end(ap);
  prompt_ = buf;
}

AcEdJig::DragStatus AcEdJig::drag() {
  Host& h = Host::Current();
  updates_ = 0;
  havePrev_ = false;
  // The views show the entity where the last update put it.
  cadhost::DragScope shown;
  shown.ShowEntity(entity());
  h.Prompt(prompt_);
  for (;;) {
    Pending p;
    p.item = h.ReadAnswer(false);
    switch (p.item.kind) {
      case InputQueue::Kind::Cancel:
        return kCancel;
      case InputQueue::Kind::Move:
        p.final = false;
        break;
      case InputQueue::Kind::Token:
        // Enter and keywords go to the sampler too: it sets the controls and keyword
        // list that decide them, and acquire* answers kNull or the keyword's number.
        p.final = true;
        break;
      default:
        p.final = true;
        break;
    }
    pending_ = &p;
    const DragStatus st = sampler();
    pending_ = nullptr;
    if (st == kNormal && update()) {
      ++updates_;
      shown.ShowEntity(entity());
    }
    if (!p.final) continue;  // the pointer moved on: sample again
    if (st == kNormal || st == kNoChange) return kNormal;
    if (st == kOther) {
      // A typed answer the sampler could not read (or Enter it does not accept): ask again.
      if (!p.item.text.empty()) h.Print("\nInvalid point.");
      h.Prompt(prompt_);
      continue;
    }
    return st;
  }
}

AcEdJig::DragStatus AcEdJig::Acquire(double* out, const double* base, int what, ACHAR* text, std::size_t textLen) {
  if (!pending_ || pending_->used) return kOther;
  pending_->used = true;
  const InputQueue::Item& it = pending_->item;
  double w[3];
  if (it.kind == InputQueue::Kind::Move || it.kind == InputQueue::Kind::Pick) {
    for (int i = 0; i < 3; ++i) w[i] = it.point[i];
  } else if (it.kind == InputQueue::Kind::Token) {
    if (it.text.empty()) return (controls_ & kNullResponseAccepted) ? kNull : kOther;
    if (const int kw = KeywordIndex(it.text, keywords_)) return static_cast<DragStatus>(kw);
    if (what == kString) {
      std::snprintf(text, textLen, "%s", it.text.c_str());
      return kNormal;
    }
    char* end = nullptr;
    const double v = std::strtod(it.text.c_str(), &end);
    if (what != kPoint && end && *end == '\0' && !it.text.empty()) {
      *out = what == kAngle ? v * M_PI / 180.0 : v;
      return kNormal;
    }
    double last[3], u[3];
    cadhost::LastPointUcs(last);
    if (!cadhost::ParsePointText(it.text, last, u)) return kOther;
    cadhost::UcsToWorld(u, w);
  } else {
    return kOther;
  }
  if (!(controls_ & kAccept3dCoordinates) && it.kind == InputQueue::Kind::Token) {
    // Without 3-D input the point lies in the user plane of the base point (or zero).
  }
  if (what == kPoint) {
    if (havePrev_ && Same(w, prev_)) return kNoChange;
    for (int i = 0; i < 3; ++i) {
      prev_[i] = w[i];
      out[i] = w[i];
    }
    havePrev_ = true;
    return kNormal;
  }
  if (!base) return kOther;
  double v;
  if (what == kDist) {
    const double dx = w[0] - base[0], dy = w[1] - base[1], dz = w[2] - base[2];
    v = std::sqrt(dx * dx + dy * dy + dz * dz);
  } else {
    v = std::atan2(w[1] - base[1], w[0] - base[0]);
    if (v < 0) v += 2 * M_PI;
  }
  if (havePrev_ && Same(w, prev_)) return kNoChange;
  for (int i = 0; i < 3; ++i) prev_[i] = w[i];
  havePrev_ = true;
  *out = v;
  return kNormal;
}

AcEdJig::DragStatus AcEdJig::acquirePoint(AcGePoint3d& point) {
  double p[3];
  const DragStatus st = Acquire(p, nullptr, kPoint, nullptr, 0);
  if (st == kNormal) point = AcGePoint3d(p[0], p[1], p[2]);
  return st;
}

AcEdJig::DragStatus AcEdJig::acquirePoint(AcGePoint3d& point, const AcGePoint3d&) { return acquirePoint(point); }

AcEdJig::DragStatus AcEdJig::acquireDist(double& distance) {
  const double o[3] = {0, 0, 0};
  return Acquire(&distance, o, kDist, nullptr, 0);
}

AcEdJig::DragStatus AcEdJig::acquireDist(double& distance, const AcGePoint3d& b) {
  const double base[3] = {b.x, b.y, b.z};
  return Acquire(&distance, base, kDist, nullptr, 0);
}

AcEdJig::DragStatus AcEdJig::acquireAngle(double& angle) {
  const double o[3] = {0, 0, 0};
  return Acquire(&angle, o, kAngle, nullptr, 0);
}

AcEdJig::DragStatus AcEdJig::acquireAngle(double& angle, const AcGePoint3d& b) {
  const double base[3] = {b.x, b.y, b.z};
  return Acquire(&angle, base, kAngle, nullptr, 0);
}

AcEdJig::DragStatus AcEdJig::acquireString(ACHAR* buffer, std::size_t bufLen) {
  if (!buffer || bufLen == 0) return kOther;
  return Acquire(nullptr, nullptr, kString, buffer, bufLen);
}

AcDbObjectId AcEdJig::append() {
  AcDbEntity* e = entity();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!e || !db) return AcDbObjectId();
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) return AcDbObjectId();
  AcDbObjectId id;
  const Acad::ErrorStatus es = space->appendAcDbEntity(id, e);
  space->close();
  if (es != Acad::eOk) return AcDbObjectId();
  e->close();
  return id;
}

// ---- drags of selection sets ----

namespace {

void Identity(ads_matrix m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0 : 0.0;
}

}  // namespace

int acedDragGen(const ads_name ss, const ACHAR* prompt, int, int (*scnf)(ads_point pt, ads_matrix mt),
                ads_point result) {
  int32_t n = 0;
  if (acedSSLength(ss, &n) != RTNORM || !result) return RTERROR;
  Host& h = Host::Current();
  const int flags = h.initFlags;
  const std::string keywords = h.initKeywords;
  h.initFlags = 0;
  h.initKeywords.clear();
  std::vector<AcDbObjectId> ids;
  for (int32_t i = 0; i < n; ++i) {
    ads_name e;
    AcDbObjectId id;
    if (acedSSName(ss, i, e) == RTNORM && acdbGetObjectId(id, e) == Acad::eOk) ids.push_back(id);
  }
  // What the caller undrew to drag it is drawn again once the drag ends, placed or
  // cancelled.
  struct ShowAgain {
    const std::vector<AcDbObjectId>& ids;
    ~ShowAgain() {
      bool any = false;
      for (const AcDbObjectId& id : ids)
        if (cadhost::EntityHidden(id)) {
          cadhost::HideEntity(id, false);
          any = true;
        }
      if (any) cadhost::RedrawDrawing(acdbHostApplicationServices()->workingDatabase());
    }
  } showAgain{ids};
  // The views show the set where the callback's matrix puts it.
  cadhost::DragScope shown;
  if (scnf) shown.ShowSet(ids);
  h.Prompt(prompt ? prompt : "");
  bool havePrev = false;
  double prev[3] = {0, 0, 0};
  for (;;) {
    InputQueue::Item it = h.ReadAnswer(false);
    if (it.kind == InputQueue::Kind::Cancel) return RTCAN;
    double u[3];
    bool final = true;
    if (it.kind == InputQueue::Kind::Move || it.kind == InputQueue::Kind::Pick) {
      cadhost::WorldToUcs(it.point, u);
      final = it.kind == InputQueue::Kind::Pick;
    } else if (it.kind == InputQueue::Kind::Token) {
      if (it.text.empty()) {
        if (flags & RSG_NONULL) continue;
        return RTNONE;
      }
      if (KeywordIndex(it.text, keywords)) {
        acedInitGet(0, keywords.c_str());
        h.Input().Unread(it);
        ACHAR kw[133];
        return acedGetKword("", kw, sizeof kw) == RTNORM ? RTKWORD : RTCAN;
      }
      double last[3];
      cadhost::LastPointUcs(last);
      if (!cadhost::ParsePointText(it.text, last, u)) {
        h.Print("\nPoint or option keyword required.");
        h.Prompt(prompt ? prompt : "");
        continue;
      }
    } else {
      continue;
    }
    // The preview follows only samples that moved.
    if (scnf && !(havePrev && Same(u, prev))) {
      ads_matrix m;
      Identity(m);
      ads_point p = {u[0], u[1], u[2]};
      if (scnf(p, m) == RTNORM) {
        AcGeMatrix3d xform;
        for (int r = 0; r < 4; ++r)
          for (int c = 0; c < 4; ++c) xform.entry[r][c] = m[r][c];
        shown.MoveSet(xform);
      }
    }
    for (int i = 0; i < 3; ++i) prev[i] = u[i];
    havePrev = true;
    if (final) {
      for (int i = 0; i < 3; ++i) result[i] = u[i];
      return RTNORM;
    }
  }
}

int acedXformSS(const ads_name ss, ads_matrix matrix) {
  int32_t n = 0;
  if (acedSSLength(ss, &n) != RTNORM || !matrix) return RTERROR;
  AcGeMatrix3d m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m.entry[i][j] = matrix[i][j];
  int status = RTNORM;
  for (int32_t i = 0; i < n; ++i) {
    ads_name e;
    AcDbObjectId id;
    if (acedSSName(ss, i, e) != RTNORM || acdbGetObjectId(id, e) != Acad::eOk) continue;
    AcDbEntity* ent = nullptr;
    if (acdbOpenObject(ent, id, AcDb::kForWrite) != Acad::eOk) {
      status = RTERROR;
      continue;
    }
    if (ent->transformBy(m) != Acad::eOk) status = RTERROR;
    ent->close();
  }
  return status;
}

// The views draw the working drawing again. Mode 2 undraws the entity (a drag does so
// with what it moves, which it shows at the pointer) and mode 1 draws it again, or every
// undrawn one without an entity; highlighting (3, 4) is not kept apart: it is drawn as
// it is.
int acedRedraw(const ads_name entity, int mode) {
  AcDbObjectId id;
  if (entity && acdbGetObjectId(id, entity) != Acad::eOk) id = AcDbObjectId();
  if (mode == 2 && !id.isNull())
    cadhost::HideEntity(id, true);
  else if (mode == 1 && !id.isNull())
    cadhost::HideEntity(id, false);
  else if (mode == 1 && !entity)
    cadhost::ShowHiddenEntities();
  cadhost::RedrawDrawing(acdbHostApplicationServices()->workingDatabase());
  return RTNORM;
}
