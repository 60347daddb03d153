#include "QuorFrame/CRunningTempScript.h"

#include "QuorFrame/CRunningScript.h"

CRunningTempScript::CRunningTempScript(const std::string& name) : m_sKept(RunningScript()->m_sRunWnd) {
  RunningScript()->SetRunWnd(name);
}

CRunningTempScript::~CRunningTempScript() { RunningScript()->SetRunWnd(m_sKept); }
