// Named functions of the frame library that need no window.
#include "frameset/FrameCommands.h"

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/CEmfDC.h"
#include "QuorView/JText.h"
#include "platform/NumText.h"

namespace {

// Parameters: text, font name, height, width factor. Result 0: the width of the text's
// extent when drawn at the origin.
void GetTextWidth() {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  const std::string text = globe->GetParameter(0);
  const std::string font = globe->GetParameter(1);
  const double height = plat::CAtof(globe->GetParameter(2).c_str());
  const double factor = plat::CAtof(globe->GetParameter(3).c_str());
  JText entity(JPoint3d(0, 0, 0), text, 1, 1, font, height, factor);
  // Drawing computes the extent; the picture itself is thrown away.
  CEmfDC dc;
  entity.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 1);
  dc.Close();
  globe->SetResult(CStringOpr::TrimZero(entity.GetRect().Width(), -1, 1));
}

// Parameters: path, open mode. The desktop may be asked for documents.
void OpenXFileByName() {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  const std::string path = globe->GetParameter(0);
  const int mode = static_cast<int>(plat::CAtof(globe->GetParameter(1).c_str()));
  CFrameGlobeInfo::OpenXFile(path, mode, 1);
}

}  // namespace

namespace quorframe {

void RegisterFrameCommands() {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  globe->AddFunction("QC_GetTextWidth", &GetTextWidth, 0);
  globe->AddFunction("QR_OPEN_X_FILE", &OpenXFileByName, 0);
}

}  // namespace quorframe
