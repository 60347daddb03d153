#pragma once
// The window that owns a grid. The grid calls it synchronously and reads the result at
// once, so an owner can veto: a negative result of LVN_BEGINLABELEDITW stops the edit
// about to start, a negative result of LVN_ENDLABELEDITW rejects the edited text.
#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/grid/GridItem.h"

class QUORGRID_EXPORT CGridOwner {
 public:
  virtual ~CGridOwner();
  // Every code sent through SendMessageToParent.
  virtual LRESULT OnGridNotify(GV_NOTIFY& notify) = 0;
  // Virtual mode asks for one cell's contents; fill what is wanted.
  virtual LRESULT OnGridDispInfo(GV_DISPINFO& info);
  // Virtual mode announces the block about to be read; all -1 when done.
  virtual LRESULT OnGridCacheHint(GV_RANGEHINT& hint);
};
