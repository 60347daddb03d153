// Run control and environment: switches of the run state, run-state items, the
// function test, the clipboard, colour indexes and host variables outside a CAD host.
// Every function answers result 0, so a caller never reads an earlier call's answer.
#include <cstdint>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/BillItem.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/ColorIndexTable.h"
#include "qcfunc/QcFuncUtil.h"

using qcfunc::Answer;
using qcfunc::Param;
using qcfunc::ReadInt;

void CRunJImage::Platform() {
  RunningScript()->m_nPlatform = ReadInt(Param(0));
  Answer("1");
}

void CRunJImage::HasFunction() {
  std::string name = Param(0);
  if (ReadInt(Param(1)) > 0) name = "QC_" + name;
  Answer(STDGlobeInfo()->HasFunction(name) ? "1" : "0");
}

void CRunJImage::GetClipBoard() {
  std::string text;
  CStringOpr::GetClipBoardText(text);
  Answer(text);
}

void CRunJImage::SetClipBoard() {
  const std::string text = Param(0);
  Answer(!text.empty() && CStringOpr::SetClipBoardText(text) ? "1" : "0");
}

void CRunJImage::GetVar() {
  // The empty name stands for the platform; this runtime has no host variables.
  Answer(Param(0).empty() ? "QUOR" : "");
}

void CRunJImage::SetVar() { Answer("0"); }

void CRunJImage::DragStart() {
  JScript* main = RunningScript()->m_pScript;
  if (!main) {
    Answer("0");
    return;
  }
  main->m_nRun8 = ReadInt(Param(0));
  Answer("1");
}

void CRunJImage::SetRunState() {
  CRunJScriptOut* out = RunningScript()->m_pOut;
  if (!out) {
    Answer("0");
    return;
  }
  const std::string name = Param(0);
  if (name.empty()) {
    out->m_billRunState.Reset();
  } else {
    BillItem item;
    item.m_sName = name;
    item.m_sValue = Param(1);
    item.m_sInfo = Param(2);
    out->m_billRunState.Add(item);
  }
  Answer("1");
}

void CRunJImage::GetRunState() {
  CRunJScriptOut* out = RunningScript()->m_pOut;
  if (!out) {
    Answer("");
    return;
  }
  const int i = out->m_billRunState.FindByName(Param(0), 1);
  if (i < 0) {
    Answer("");
    return;
  }
  const BillItem& item = out->m_billRunState[i];
  Answer(ReadInt(Param(1)) ? item.m_sValue : item.m_sInfo);
}

void CRunJImage::Window() { Answer("0"); }

void CRunJImage::ColorIndex() {
  int index = ReadInt(Param(0));
  // Outside the palette and the true-colour range the colour is white, as for 0 and 7.
  if (index < 0 || index > 257 + 0xFFFFFF) index = 7;
  const int rgb = GetRGBByIndex(index, 0);
  Answer(CStringOpr::GetRGBString(static_cast<std::uint32_t>(rgb)));
}

void CRunJImage::PointOpr() { Answer("0"); }
void CRunJImage::VectorOpr() { Answer("0"); }
void CRunJImage::ClothoidLcByPt() { Answer("0"); }
