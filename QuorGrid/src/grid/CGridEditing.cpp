/*
 * Picks tip texts and editor alignment, and guards the end of an edit against running inside
 * itself through one flag shared by all grids.
 */
#include "QuorGrid/grid/CGridEditing.h"

#include "QuorGrid/grid/CGridCellBase.h"
#include "QuorGrid/grid/GridDefs.h"

namespace {
bool g_bEndingEdit = false;
}  // namespace

std::string CGridEditing::TipText(const CGridCellBase* cell) const {
  if (!cell) return std::string();
  if (m_nFormulaTipMode == 1) return cell->HasFormula() ? cell->GetFormula().m_sFormula : std::string();
  return cell->GetTipText();
}

// Right wins over centre: a format with both bits gives 2.
int CGridEditing::EditorStyle(uint32_t nFormat) { return (nFormat & DT_RIGHT) ? 2 : (nFormat & DT_CENTER) ? 1 : 0; }

// Only the guard that found the flag clear sets and later clears it, so a nested guard leaves the
// outer one's mark in place.
CGridEditing::EndGuard::EndGuard() : m_bActive(!g_bEndingEdit) {
  if (m_bActive) g_bEndingEdit = true;
}

CGridEditing::EndGuard::~EndGuard() {
  if (m_bActive) g_bEndingEdit = false;
}

bool CGridEditing::EndGuard::Ending() { return g_bEndingEdit; }
