#pragma once
// An in-place editor open over a cell. The window library's editor widgets implement
// it; the core only keeps the pointer while the edit lasts and asks the editor to end,
// so the grid model never names a widget type.
#include "QuorGrid/QuorGridExport.h"

class QUORGRID_EXPORT CCellEditor {
 public:
  virtual ~CCellEditor();
  // Ends the edit as focus loss would: the text goes to the grid and the editor closes
  // itself.
  virtual void End() = 0;
  // Switches a character effect on for a rich editor's selection: 1 bold, 2 italic,
  // 4 underline. Plain editors have none.
  virtual void SetEffect(int nEffect);
};
