/*
 * Finds and replaces text in the editor view from a dialog that stays open between presses. The
 * button handlers first copy the widgets into members through UpdateData, then search or replace
 * through HighlightNextMatch and ReplaceShown. Those two share m_ptMatch, the place of the current
 * match, and m_bMatchShown, which tells whether a match is highlighted and ready to be replaced.
 * When a search fails, m_ptSearchFrom is set back so that the next press begins at the start of
 * the scope.
 */
#include "QuorCtrl/editor/CEditReplaceDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "QuorCtrl/editor/CCrystalEditView.h"

CEditReplaceDlg::CEditReplaceDlg(CCrystalEditView* pView) : QDialog(pView), m_pView(pView) {
  setWindowTitle(QStringLiteral("Replace"));
  auto* grid = new QGridLayout(this);
  auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
  m_pEditText = new QLineEdit(this);
  m_pEditText->setObjectName(QStringLiteral("8605"));
  // The buddy link lets Alt+N, the mnemonic in the label, move the focus to the edit field, since
  // a plain label takes no focus itself.
  findLabel->setBuddy(m_pEditText);
  auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
  m_pEditReplace = new QLineEdit(this);
  m_pEditReplace->setObjectName(QStringLiteral("8609"));
  replaceLabel->setBuddy(m_pEditReplace);
  m_pWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
  m_pWholeWord->setObjectName(QStringLiteral("8603"));
  m_pMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
  m_pMatchCase->setObjectName(QStringLiteral("8604"));
  auto* scope = new QGroupBox(QStringLiteral("Replace in"), this);
  auto* scopeLayout = new QVBoxLayout(scope);
  m_pScopeSelection = new QRadioButton(QStringLiteral("&Selection"), scope);
  m_pScopeSelection->setObjectName(QStringLiteral("8613"));
  m_pScopeWholeFile = new QRadioButton(QStringLiteral("Wh&ole file"), scope);
  m_pScopeWholeFile->setObjectName(QStringLiteral("8614"));
  scopeLayout->addWidget(m_pScopeSelection);
  scopeLayout->addWidget(m_pScopeWholeFile);
  m_pFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
  m_pFindNext->setObjectName(QStringLiteral("8610"));
  m_pFindNext->setDefault(true);
  m_pReplace = new QPushButton(QStringLiteral("&Replace"), this);
  m_pReplace->setObjectName(QStringLiteral("8607"));
  m_pReplaceAll = new QPushButton(QStringLiteral("Replace &All"), this);
  m_pReplaceAll->setObjectName(QStringLiteral("8608"));
  m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_pCancel->setObjectName(QStringLiteral("2"));
  grid->addWidget(findLabel, 0, 0);
  grid->addWidget(m_pEditText, 0, 1);
  grid->addWidget(m_pFindNext, 0, 2);
  grid->addWidget(replaceLabel, 1, 0);
  grid->addWidget(m_pEditReplace, 1, 1);
  grid->addWidget(m_pReplace, 1, 2);
  grid->addWidget(m_pWholeWord, 2, 0, 1, 2);
  grid->addWidget(m_pReplaceAll, 2, 2);
  grid->addWidget(m_pMatchCase, 3, 0);
  grid->addWidget(scope, 3, 1);
  grid->addWidget(m_pCancel, 3, 2);
  QObject::connect(m_pEditText, &QLineEdit::textChanged, this, [this] { OnSearchTextChanged(); });
  QObject::connect(m_pFindNext, &QPushButton::clicked, this, [this] { OnFindNextButton(); });
  QObject::connect(m_pReplace, &QPushButton::clicked, this, [this] { OnReplaceButton(); });
  QObject::connect(m_pReplaceAll, &QPushButton::clicked, this, [this] { OnReplaceAllButton(); });
  QObject::connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// True copies the widgets into the members, false copies the members into the widgets. The scope
// is 0 for the selection, 1 for the whole file and -1 when neither button is checked;
// HighlightNextMatch treats -1 like 1.
bool CEditReplaceDlg::UpdateData(bool bSaveAndValidate) {
  if (bSaveAndValidate) {
    m_bMatchCase = m_pMatchCase->isChecked();
    m_bWholeWord = m_pWholeWord->isChecked();
    m_sFindWhat = m_pEditText->text().toStdString();
    m_sReplaceWith = m_pEditReplace->text().toStdString();
    m_nReplaceScope = m_pScopeSelection->isChecked() ? 0 : (m_pScopeWholeFile->isChecked() ? 1 : -1);
  } else {
    m_pMatchCase->setChecked(m_bMatchCase);
    m_pWholeWord->setChecked(m_bWholeWord);
    m_pEditText->setText(QString::fromStdString(m_sFindWhat));
    m_pEditReplace->setText(QString::fromStdString(m_sReplaceWith));
    m_pScopeSelection->setChecked(m_nReplaceScope == 0);
    m_pScopeWholeFile->setChecked(m_nReplaceScope == 1);
  }
  return true;
}

void CEditReplaceDlg::OnInitDialog() {
  UpdateData(false);
  // Set explicitly because setText signals a change only when the text differs: an empty search
  // text in a fresh dialog would otherwise leave the button enabled.
  m_pFindNext->setEnabled(!m_sFindWhat.empty());
  m_pScopeSelection->setEnabled(m_bSelectionScopeAllowed);
  m_bMatchShown = false;
}

void CEditReplaceDlg::OnSearchTextChanged() { m_pFindNext->setEnabled(!m_pEditText->text().isEmpty()); }

// Searches from m_ptMatch and stores the hit there too, so callers must put the wanted start into
// m_ptMatch first.
bool CEditReplaceDlg::HighlightNextMatch() {
  if (m_sFindWhat.empty() || !m_pView) return false;
  uint32_t flags = 0;
  if (m_bMatchCase) flags |= CCrystalTextView::FIND_MATCH_CASE;
  if (m_bWholeWord) flags |= CCrystalTextView::FIND_WHOLE_WORD;
  bool found;
  if (m_nReplaceScope == 0)
    found = m_pView->FindTextInBlock(m_sFindWhat.c_str(), m_ptMatch, m_ptScopeStart, m_ptScopeEnd, flags, false,
                                     &m_ptMatch);
  else
    found = m_pView->FindTextW(m_sFindWhat.c_str(), m_ptMatch, flags, false, &m_ptMatch);
  if (!found) {
    m_ptSearchFrom = m_nReplaceScope == 0 ? m_ptScopeStart : QPoint(0, 0);
    return false;
  }
  // The length is in UTF-8 bytes, matching positions whose x is a byte offset in the line.
  m_pView->HighlightText(m_ptMatch, static_cast<int>(m_sFindWhat.size()));
  return true;
}

void CEditReplaceDlg::OnFindNextButton() {
  if (!UpdateData()) return;
  // A shown match is stepped over so that it is not found again: with a match at x 4 and a 3-byte
  // search text, the next search starts at x 7.
  if (!m_bMatchShown) m_ptMatch = m_ptSearchFrom;
  else m_ptMatch.rx() += static_cast<int>(m_sFindWhat.size());
  m_bMatchShown = HighlightNextMatch();
}

// Needs a highlighted match at m_ptMatch, because ReplaceSelection works on what is selected in
// the view. Moves on to the next match before it returns.
void CEditReplaceDlg::ReplaceShown(bool bMergeWithPrevious, bool bOneGroup) {
  const int findLen = static_cast<int>(m_sFindWhat.size());
  const int replLen = static_cast<int>(m_sReplaceWith.size());
  const QPoint at = m_ptMatch;
  m_pView->ReplaceSelection(m_sReplaceWith.c_str(), bMergeWithPrevious, bOneGroup);
  // Replacing 3 bytes by 5 at x 10 moves a block end at x 20 of the same line to 22, while a block
  // start at x 2 stays.
  if (m_bSelectionScopeAllowed) {
    // The block keeps covering the same text after the line changed length.
    for (QPoint* p : {&m_ptScopeStart, &m_ptScopeEnd})
      if (p->y() == at.y() && p->x() > at.x()) p->rx() += replLen - findLen;
  }
  // Continues behind the inserted text, so replacing "a" by "aa" does not match its own result
  // again.
  m_ptMatch.rx() += replLen;
  m_bMatchShown = HighlightNextMatch();
}

// With no match shown, a press only highlights the next one, so the user sees what the following
// press will replace.
void CEditReplaceDlg::OnReplaceButton() {
  if (!UpdateData()) return;
  if (!m_bMatchShown) {
    m_ptMatch = m_ptSearchFrom;
    m_bMatchShown = HighlightNextMatch();
    return;
  }
  ReplaceShown(false, false);
}

// Unlike OnReplaceButton, this goes on to replace in the same press after finding the first match.
// It ends when no further match is found or after kMaxReplaceAll replacements.
void CEditReplaceDlg::OnReplaceAllButton() {
  if (!UpdateData()) return;
  if (!m_bMatchShown) {
    m_ptMatch = m_ptSearchFrom;
    m_bMatchShown = HighlightNextMatch();
  }
  // One press is one undo group, so a mistaken Replace All is undone in one step.
  for (int i = 0; i < kMaxReplaceAll && m_bMatchShown; ++i) ReplaceShown(i > 0, true);
}

// The fields are read before closing so that the last entries remain in the members.
void CEditReplaceDlg::OnCancel() {
  UpdateData();
  done(QDialog::Rejected);
}

int CEditReplaceDlg::DoModal() {
  OnInitDialog();
  return exec() == QDialog::Accepted ? 1 : 2;
}
