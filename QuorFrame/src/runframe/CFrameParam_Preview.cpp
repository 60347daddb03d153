/*
 * Fills a script's preview record, either with the bytes of a picture file or with a flattened
 * copy of a drawing. An empty drawing gets a name card instead, made of text and two lines. All
 * three paths write to the script's m_preview.
 */
#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/JScript.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Folders.h"

int CFrameParam::ImportPreview(JScript& script, const std::string& pictureFile) {
  std::string bytes;
  const bool read = plat::ReadWholeFile(pictureFile, bytes);
  // The reset runs whatever the read gave, so a failed read leaves no earlier picture behind.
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
  item.m_Database.m_ImageArray.Reset();
  item.m_Database.AddImgToDb(simple);
  item.m_rcView = extent;
  item.m_rcImage = JRect();
  if (camera) item.m_Camera = *camera;
}

void CFrameParam::DrawNullName(JScript& script, const std::string& name) {
  ImageSetup& item = script.m_preview;
  item.m_sDwgName = name;
  auto* text = new JText(JPoint3d(0, 0, 0), name, 1, 1, std::string(), 3.0, 1.0);
  text->m_dWidthFactor = 0.7;
  JRect r = text->GetRect();
  item.m_Database.AddImgToDb(text);
  r *= 1.2;
  const JPoint3d lo = r.minPoint(), hi = r.maxPoint();
  JPoint3dArray pts;
  // With lo.y at 0 the thick line lies at -1 and the thin one at -1.7, both reaching one unit past
  // the box.
  pts.Add(JPoint3d(lo.x - 1, lo.y - 1, 0));
  pts.Add(JPoint3d(hi.x + 1, lo.y - 1, 0));
  item.m_Database.AddImgToDb(new JPolyLine(pts, 0, 0.3, std::string(), 1.0));
  item.m_Database.AddImgToDb(
      new JLine(JPoint3d(lo.x - 1, lo.y - 1.7, 0), JPoint3d(hi.x + 1, lo.y - 1.7, 0), std::string()));
  // Colour comes last, once text and lines are in the array.
  item.m_Database.m_ImageArray.SetColor(5);
  item.m_rcView = JRect();
}
