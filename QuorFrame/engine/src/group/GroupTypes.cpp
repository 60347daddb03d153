#include "group/GroupTypes.h"

#include "QuorFrame/JGroup.h"
#include "QuorFrame/JLod.h"
#include "QuorFrame/JQcGroup.h"
#include "QuorView/JDatabase.h"

namespace quorframe {

void RegisterGroupTypes() {
  JGroup::RxInit();
  JQcGroup::RxInit();
  JLod::RxInit();
}

void ForgetGroupTypes() {
  JDatabase::deleteJImageRxClass(JLod::desc());
  JDatabase::deleteJImageRxClass(JQcGroup::desc());
  JDatabase::deleteJImageRxClass(JGroup::desc());
}

}  // namespace quorframe
