#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/JImgMenuItem.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JDatabase.h"
#include "platform/Folders.h"

int CFrameParam::ImportPreview(JScript& script, const std::string& pictureFile) {
  std::string bytes;
  const bool read = plat::ReadWholeFile(pictureFile, bytes);
  script.m_preview.Reset();
  if (read) script.m_preview.m_arImage.assign(bytes.begin(), bytes.end());
  return script.havePreview();
}

void CFrameParam::TakePreview(JScript& script, JDatabase& drawing, const JRect& extent,
                              const JCamera* camera, const std::string& scriptPath) {
  ImageSetup& item = script.m_preview;
  if (drawing.m_ImageArray.GetSize() == 0) {
    DrawNullName(script, CStringOpr::getNameWithoutPath(scriptPath));
    return;
  }
  item.m_arImage.clear();
  JImageArray simple;
  drawing.explode(simple);
  item.Database().m_ImageArray.Reset();
  item.Database().AddImgToDb(simple);
  item.m_rcView = extent;
  item.m_rcImage = JRect();
  if (camera) item.m_Camera = *camera;
}

void CFrameParam::DrawNullName(JScript& script, const std::string& name) {
  script.m_preview.m_sDwgName = name;
  JImgMenuItem::DrawNullName(script.m_preview);
}
