#pragma once
// What a variable's picture needs from the gui library (see QuorFrame/FrameGraphics.h).
#include <cstdint>
#include <vector>

#include "QuorFrame/JVariable.h"
#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT VariableGraphics {
 public:
  virtual ~VariableGraphics();
  // The picture file's bytes decoded to RGBA; null when they are no picture.
  virtual JVariable::Bitmap DecodeBitmap(const std::vector<std::uint8_t>& bytes) = 0;

  // The gui library's implementation, loaded on first use (throws when it cannot be).
  static VariableGraphics& Get();
  static void Register(VariableGraphics* impl);
};
