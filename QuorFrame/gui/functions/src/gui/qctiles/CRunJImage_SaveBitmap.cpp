// Pictures of entities of the run's output, drawn off screen into image files or into
// the bytes of a script variable. Nothing is written under a fixed or temporary name:
// pictures are encoded in memory and put in place atomically.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ScriptIds.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JGLRenderer.h"
#include "QuorView/JImage.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JImageOpr.h"
#include "QuorView/JRect.h"
#include "platform/PainterDC.h"
#include "qcfunc/QcFuncUtil.h"
#include "gui/qctiles/TileImage.h"

using qcfunc::AbsoluteToScript;
using qcfunc::Answer;
using qcfunc::Param;
using qcfunc::ReadInt;
using qcfunc::ReadNum;

namespace {

// Largest side and area of a picture these functions draw.
constexpr int kMaxSide = 16384;
constexpr double kMaxBitmapPixels = 200.0e6;

JDatabase* OutputDb() {
  CRunJScriptOut* out = RunningScript()->m_pOut;
  return out ? &out->m_db : nullptr;
}

// Copies of the selected entities (an empty text: every entity not erased), prepared
// by the output database as its own.
void CopySelection(JDatabase& db, const std::string& ids, JImageArray& copies) {
  copies.SetDatabase(&db);
  std::vector<JImage*> chosen;
  if (ids.empty()) {
    for (int i = 0; i < db.m_ImageArray.GetSize(); ++i)
      if (JImage* e = db.OpenId(i); e && !e->m_bErase) chosen.push_back(e);
  } else {
    for (int id : quor::ReadIdList(ids))
      if (JImage* e = db.OpenId(id)) chosen.push_back(e);
  }
  for (JImage* e : chosen) {
    JImage* copy = e->clone();
    if (!copy) continue;
    db.JImageForDatabase(copy, 0);
    copies.Add(copy);
  }
}

// 0 and 2 draw on black, every other state on white.
int StateOf(const std::string& text) {
  const int s = text.empty() ? 1 : ReadInt(text);
  return s == 0 || s == 2 || s == 3 ? s : 1;
}

bool SizeOk(int w, int h) {
  return w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide &&
         static_cast<double>(w) * h <= kMaxBitmapPixels;
}

// A plan picture of the copies: view is the drawing rectangle shown over the whole
// picture.
QImage DrawPlan(JImageArray& copies, int w, int h, const JRect& view, int state) {
  QImage picture(w, h, QImage::Format_RGB32);
  if (picture.isNull()) return picture;
  picture.fill(state == 0 || state == 2 ? Qt::black : Qt::white);
  QPainter painter(&picture);
  plat::CPainterDC dc(&painter, 96);
  const JRect device(0, h, w, 0);
  const double zoom = JImageArray::ZoomScale(device, view);
  if (zoom > 0 && std::isfinite(zoom))
    copies.Draw(&dc, device, view, 1, 1, 1.0, 1000.0 / zoom, state, nullptr);
  return picture;
}

// The same through the 3-D renderer when an off-screen OpenGL context can be had,
// else drawn in plan.
QImage DrawShaded(JImageArray& copies, int w, int h, int state) {
  const JRect extent = copies.GetRect();
  if (JGLRenderer::CreateOffscreen()) {
    QImage picture(w, h, QImage::Format_RGB32);
    if (picture.isNull()) return picture;
    picture.fill(state == 0 || state == 2 ? Qt::black : Qt::white);
    JBoundingBox box = copies.GetBox();
    QPainter painter(&picture);
    plat::CPainterDC dc(&painter, 96);
    copies.Render(&dc, JRect(0, h, w, 0), JPoint3d(), box, state);
    return picture;
  }
  return DrawPlan(copies, w, h, extent, state);
}

bool EncodeToBytes(const QImage& picture, const char* format, std::vector<std::uint8_t>& bytes) {
  QByteArray data;
  QBuffer buffer(&data);
  if (!buffer.open(QIODevice::WriteOnly)) return false;
  QImageWriter writer(&buffer, format);
  if (!writer.write(picture)) return false;
  bytes.assign(data.begin(), data.end());
  return true;
}

}  // namespace

void qctiles::SaveBitmap() {
  const std::string ids = Param(0);
  const std::string path = AbsoluteToScript(Param(1));
  double w = ReadNum(Param(2)), h = ReadNum(Param(3));
  const std::string viewText = Param(4);
  const int state = StateOf(Param(5));
  Answer("0");
  JDatabase* db = OutputDb();
  if (!db || path.empty() || JImageOpr::WriterFormatFor(path).empty()) return;
  if (CLuaRestricted::RefuseWrite("QC_SaveBitmap", path)) return;

  JImageArray copies;
  CopySelection(*db, ids, copies);
  const JRect extent = copies.GetRect();
  if (w < 0.00001 || h < 0.00001) {
    if (w > 0.00001) {
      if (extent.Width() > 0) h = w * std::min(extent.Height() / extent.Width(), 3.0);
    } else {
      w = extent.Width();
      h = extent.Height();
    }
  }
  // A flat or empty extent gives no picture size: refused, nothing written.
  if (!(w >= 0.5) || !(h >= 0.5) || !std::isfinite(w) || !std::isfinite(h)) return;
  const int pw = static_cast<int>(std::trunc(std::min(w, 1.0e9) + 0.5));
  const int ph = static_cast<int>(std::trunc(std::min(h, 1.0e9) + 0.5));
  if (!SizeOk(pw, ph)) return;

  JRect view = extent;
  if (!viewText.empty()) {
    std::vector<std::string> v;
    CStringOpr::SpliteStrToAry(viewText, ",", v);
    double* edges[] = {&view.left, &view.top, &view.right, &view.bottom};
    for (std::size_t i = 0; i < v.size() && i < 4; ++i)
      if (!v[i].empty()) *edges[i] = ReadNum(v[i]);
  }
  // The view keeps its left edge, top and bottom and takes the picture's proportions.
  view.right = view.left + std::fabs(view.top - view.bottom) * pw / ph;
  if (!(view.right > view.left) || !(view.top != view.bottom)) return;

  const QImage picture = DrawPlan(copies, pw, ph, view, state);
  Answer(!picture.isNull() && JImageOpr::SaveImageByName(picture, path) ? "1" : "0");
}

void qctiles::SaveBitmap3D() {
  const std::string ids = Param(0);
  const std::string target = Param(1);
  const int w = static_cast<int>(std::trunc(ReadNum(Param(2))));
  const int h = static_cast<int>(std::trunc(ReadNum(Param(3))));
  const int state = StateOf(Param(5));
  Answer("0");
  JDatabase* db = OutputDb();
  if (!db) return;
  JImageArray copies;
  CopySelection(*db, ids, copies);
  if (copies.GetSize() == 0 || !SizeOk(w, h)) return;

  std::string rest;
  const std::string name = CStringOpr::SpliteString(target, "#", &rest);
  const bool hasHash = target.find('#') != std::string::npos;
  CRunningScript* rs = RunningScript();
  JScript* script = rs->m_pCurScript ? rs->m_pCurScript : rs->m_pScript;
  JVariable* variable = nullptr;
  if (hasHash && script) {
    const int at = script->m_variables.FindVariableByName(name);
    if (at >= 0 && at < script->m_variables.GetSize()) variable = &script->m_variables[at];
  }

  const QImage picture = DrawShaded(copies, w, h, state);
  if (picture.isNull()) return;
  if (variable) {
    const bool jpg = rest.size() == 4 && rest[0] == '.' && (rest[1] | 0x20) == 'j' &&
                     (rest[2] | 0x20) == 'p' && (rest[3] | 0x20) == 'g';
    if (rest.empty() || jpg) {
      std::vector<std::uint8_t> bytes;
      if (!EncodeToBytes(picture, rest.empty() ? "BMP" : "JPG", bytes)) return;
      variable->m_aData = std::move(bytes);
    } else {
      if (CLuaRestricted::RefuseWrite("QC_SaveBitmap3D", qctiles::Slashes(rest))) return;
      if (!JImageOpr::SaveImageByName(picture, qctiles::Slashes(rest))) return;
      variable->m_aData.clear();
    }
    Answer("1");
    return;
  }
  const std::string path = AbsoluteToScript(target);
  if (CLuaRestricted::RefuseWrite("QC_SaveBitmap3D", path)) return;
  Answer(!path.empty() && JImageOpr::SaveImageByName(picture, path) ? "1" : "0");
}
