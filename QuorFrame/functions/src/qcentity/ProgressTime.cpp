// The run's progress window driven by the script, time, pinyin, text splitting and pause.
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "QuorFrame/CProgressWnd.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/DateTime.h"
#include "qcfunc/QcFuncUtil.h"
#include "runstate/MessagePump.h"

namespace {

// Longest pause one call may ask for, and the slice between two looks at the windows.
constexpr int kMaxSleepMs = 60 * 1000;
constexpr int kSleepSliceMs = 20;

// The script-driven commands reuse an open window: a second one would leave the first
// open over a disabled parent chain. Null when none could be opened.
CProgressWnd* EnsureWindow(CRunningScript* rs) {
  if (!rs->m_pProgressWnd) {
    rs->m_pProgressWnd = new CProgressWnd(rs->FindWnd(), CRunningScript::kProgressTitle);
    rs->m_pProgressWnd->GoModal(CRunningScript::kProgressCaption);
  }
  return rs->m_pProgressWnd;
}

}  // namespace

void CRunJImage::Progress() {
  CRunningScript* rs = RunningScript();
  const std::string value = qcfunc::Param(0);
  switch (qcfunc::ReadInt(qcfunc::Param(1))) {
    case -1: {
      const int on = qcfunc::ReadInt(value) != 0 ? 1 : 0;
      rs->m_bProgressWnd = on;
      rs->m_bNoSteps = on ? 0 : 1;
      rs->StepProgress(0);
      break;
    }
    case 0:
      rs->m_nWndStep = qcfunc::ReadInt(value);
      break;
    case 1:
      rs->m_nProgressMode = qcfunc::ReadInt(value);
      rs->m_bNoSteps = rs->m_nProgressMode == 1 ? 1 : 0;
      break;
    case 2:
      rs->SetProgressSysInfo(value);
      rs->StepProgress(0);
      break;
    case 3:
      rs->m_dWndDelay = qcfunc::ReadNum(value);
      break;
    case 10: {
      CProgressWnd* wnd = EnsureWindow(rs);
      std::vector<std::string> parts;
      CStringOpr::SpliteStrToAry(value, ",", parts);
      if (wnd && parts.size() == 2)
        wnd->SetRange(qcfunc::ReadInt(parts[0]), qcfunc::ReadInt(parts[1]), 1);
      break;
    }
    case 11:
      if (CProgressWnd* wnd = EnsureWindow(rs)) {
        wnd->SetPos(qcfunc::ReadInt(value));
        rs->PeekAndPump();
      }
      break;
    case 12:
      if (EnsureWindow(rs)) {
        rs->SetProgressInfo(value);
        rs->PeekAndPump();
      }
      break;
    default:
      break;
  }
}

// Seconds of a steady clock: differences of two calls are elapsed seconds, also across a
// month's end or a change of the system clock.
void CRunJImage::Time() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const double seconds =
      static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) /
      1000.0;
  qcfunc::Answer(qcfunc::Num(seconds));
}

void CRunJImage::CurTime() {
  std::string format = qcfunc::Param(0);
  if (format.empty()) format = "%Y-%m-%d %H:%M:%S";
  qcfunc::Answer(CStringOpr::FormatDateTime(plat::OleDateTime::GetCurrentTime(), format));
}

void CRunJImage::PinYin() {
  auto flag = [](int i) { return qcfunc::ReadInt(qcfunc::Param(i)) != 0 ? 1 : 0; };
  qcfunc::Answer(CStringOpr::Cn2PinYin(qcfunc::Param(0), flag(1), flag(2), flag(3), flag(4)));
}

void CRunJImage::SpliteStringByType() {
  std::vector<std::string> pieces;
  std::vector<int> classes;
  CStringOpr::SpliteByType(qcfunc::Param(0), pieces, classes,
                           qcfunc::ReadInt(qcfunc::Param(1)) != 0 ? 1 : 0);
  std::string text, types;
  bool first = true;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].empty()) continue;
    if (!first) {
      text += "=|=";
      types += ":";
    }
    first = false;
    text += pieces[i];
    types += std::to_string(i < classes.size() ? classes[i] : 3);
  }
  STDGlobeInfo()->SetResult(text);
  STDGlobeInfo()->AddResult(types);
}

// Clamped to [0, one minute] and slept in slices that let the windows answer, so a
// negative or huge value never freezes the program, and a cancel ends the pause.
void CRunJImage::JsSleep() {
  const int ms = std::clamp(qcfunc::ReadInt(qcfunc::Param(0)), 0, kMaxSleepMs);
  CRunningScript* rs = RunningScript();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (quorframe::PumpQtMessages()) rs->m_bCancelled = 1;
    rs->PeekAndPump();
    if (rs->m_bCancelled || rs->AbortRequested()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        end - now, std::chrono::milliseconds(kSleepSliceMs)));
  }
}
