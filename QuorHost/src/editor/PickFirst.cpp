// The pick-first selection as plug-ins set and read it.
#include "EditorState.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

// A null set empties the pick-first list, and a name that is no open set returns RTERROR before
// the old list is touched.
int acedSSSetFirst(const ads_name pickfirst, const ads_name) {
  std::vector<AcDbObjectId> ids;
  if (pickfirst) {
    int32_t n = 0;
    if (acedSSLength(pickfirst, &n) != RTNORM) return RTERROR;
    for (int32_t i = 0; i < n; ++i) {
      ads_name ent;
      AcDbObjectId id;
      if (acedSSName(pickfirst, i, ent) == RTNORM && acdbGetObjectId(id, ent) == Acad::eOk) ids.push_back(id);
    }
  }
  cadhost::Host::Current().Editor().pickfirst = std::move(ids);
  return RTNORM;
}

int acedSSGetFirst(resbuf** grips, resbuf** pickfirst) {
  if (grips) *grips = nullptr;
  if (!pickfirst) return RTERROR;
  *pickfirst = nullptr;
  ads_name ss;
  // Mode "I" copies the list into a new set that stays in the host's table until acedSSFree; an
  // empty list gives RTERROR here.
  if (acedSSGet("I", nullptr, nullptr, nullptr, ss) != RTNORM) return RTERROR;
  resbuf* rb = acutNewRb(RTPICKS);
  rb->resval.rlname[0] = ss[0];
  rb->resval.rlname[1] = ss[1];
  *pickfirst = rb;
  return RTNORM;
}
