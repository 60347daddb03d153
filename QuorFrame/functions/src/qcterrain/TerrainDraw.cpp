// Terrain models kept by the run: their result solids, face numbers and slopes copied
// into the output drawing, and their text form.
#include <algorithm>

#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "qcmodel/ModelArgs.h"

using qcmodel::Param;
using qcmodel::ParamInt;

namespace {

// A kind asks for result slot kind or kind - 1000; slots beyond this are refused, so a
// mistyped kind cannot make the terrain create millions of empty solids.
constexpr int kMaxSlot = 100000;

// The layer the slope kinds copy from; empty for kinds that copy nothing.
std::string SlopeLayer(int kind) {
  switch (kind) {
    case 12:
      return "挖方边坡";
    case 13:
      return "填方边坡";
    case 22:
      return "挖方边坡_切断面";
    case 23:
      return "填方边坡_切断面";
    case 999:
      return "测试";
    default:
      return std::string();
  }
}

// Centroid of the face's corners (consecutive repeats once) at the highest corner.
JPoint3d LabelPoint(const JFace3d& face) {
  JPoint3d sum(0, 0, 0), last;
  double top = 0;
  int n = 0;
  for (int v = 0; v < face.m_aVertex.GetSize(); ++v) {
    const JPoint3d& p = face.m_aVertex[v].m_ptPos;
    top = v == 0 ? p.z : std::max(top, p.z);
    if (n > 0 && p == last) continue;
    sum.x += p.x, sum.y += p.y, sum.z += p.z;
    last = p;
    ++n;
  }
  if (n == 0) return sum;
  return JPoint3d(sum.x / n, sum.y / n, top);
}

}  // namespace

void CRunJImage::DEMDraw() {
  const std::string name = Param(0);
  const std::string layer = Param(1);
  const int kind = ParamInt(2);
  CTriangle* model = GetDEM(name);
  JDatabase* out = qcmodel::OutDb();
  if (!model || !out) {
    STDGlobeInfo()->SetResult(std::string());
    return;
  }
  if (!layer.empty()) model->m_sLayerFace = layer;
  CIntArray ids;
  if (kind >= 0 && (kind < 10 || kind >= 1000)) {
    const bool labels = kind >= 1000;
    const int slot = labels ? kind - 1000 : kind;
    if (slot > kMaxSlot) {
      STDGlobeInfo()->SetResult(std::string());
      return;
    }
    auto* solid = dynamic_cast<JSolid*>(model->GetResultImage(slot, "SOLID", nullptr, nullptr));
    if (!solid) return;
    solid->m_sMaterial = model->m_sMaterial;
    const int mat = model->m_dbResult.m_MaterialArray.Find(model->m_sMaterial);
    if (!model->m_sMaterial.empty() && mat >= 0)
      out->m_MaterialArray.SetByName(
          model->m_dbResult.m_MaterialArray[static_cast<std::size_t>(mat)]);
    if (solid->m_Faces.GetSize() == 0) model->Draw2(nullptr);
    solid->m_sLayer = model->m_sLayerFace;
    JImage* copy = solid->clone();
    if (!copy) return;
    ids.push_back(out->AddImgToDb(copy));
    if (labels && solid->IsA() == "SOLID") {
      for (int f = 0; f < solid->m_Faces.GetSize(); ++f) {
        auto* text = new JText();
        text->m_InsertPoint = LabelPoint(solid->m_Faces[f]);
        text->m_sText = std::to_string(f);
        text->m_nColor = 1;
        text->m_dHeight = 1.0;
        ids.push_back(out->AddImgToDb(text));
      }
    }
  } else if (const std::string slope = SlopeLayer(kind); !slope.empty()) {
    JImageArray& own = model->m_dbResult.m_ImageArray;
    const CIntArray found = own.findID(slope, std::string(), 0);
    for (int id : found) {
      JImage* e = model->m_dbResult.OpenId(id);
      JImage* copy = e ? e->clone() : nullptr;
      if (!copy) return;
      copy->m_sLayer = model->m_sLayerFace;
      ids.push_back(out->AddImgToDb(copy));
    }
  }
  STDGlobeInfo()->SetResult(JImage::EntID2String(ids));
}

void CRunJImage::DEMSave() {
  const std::string name = Param(0);
  const int mode = ParamInt(1);
  CTriangle* model = GetDEM(name);
  STDGlobeInfo()->SetResult(model ? model->Save(mode) : std::string());
}

// Answers "1" when the text was read whole, "0" for a damaged text or outside a run, so
// a script can tell a failed load from a good one.
void CRunJImage::DEMLoad() {
  const std::string name = Param(0);
  const std::string text = Param(1);
  const int mode = ParamInt(2);
  CTriangle* model = GetDEM(name);
  const int ok = model ? model->Load(text, mode) : 0;
  STDGlobeInfo()->SetResult(ok ? "1" : "0");
}
