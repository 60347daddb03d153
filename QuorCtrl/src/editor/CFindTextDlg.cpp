/*
 * Asks for a search text and options and highlights the next hit in the text view. DoModal fills
 * the widgets from the members, and OnOK reads them back, searches from m_ptSearchFrom and closes
 * the dialog on a hit. After a miss the dialog stays open for another try.
 */
#include "QuorCtrl/editor/CFindTextDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "QuorCtrl/editor/CCrystalTextView.h"

CFindTextDlg::CFindTextDlg(CCrystalTextView* pView, QWidget* pParent) : QDialog(pParent), m_pView(pView) {
  setWindowTitle(QStringLiteral("Find"));
  auto* grid = new QGridLayout(this);
  auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
  m_pEditText = new QLineEdit(this);
  m_pEditText->setObjectName(QStringLiteral("8605"));
  // Ties the label's Alt+N mnemonic to the edit field.
  label->setBuddy(m_pEditText);
  m_pWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
  m_pWholeWord->setObjectName(QStringLiteral("8603"));
  m_pMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
  m_pMatchCase->setObjectName(QStringLiteral("8604"));
  auto* dir = new QGroupBox(QStringLiteral("Direction"), this);
  auto* dirLayout = new QHBoxLayout(dir);
  m_pUp = new QRadioButton(QStringLiteral("&Up"), dir);
  m_pUp->setObjectName(QStringLiteral("8611"));
  m_pDown = new QRadioButton(QStringLiteral("&Down"), dir);
  m_pDown->setObjectName(QStringLiteral("8612"));
  dirLayout->addWidget(m_pUp);
  dirLayout->addWidget(m_pDown);
  m_pFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
  m_pFindNext->setObjectName(QStringLiteral("1"));
  // Enter in the text field then triggers the search, provided the button is enabled.
  m_pFindNext->setDefault(true);
  m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_pCancel->setObjectName(QStringLiteral("2"));
  grid->addWidget(label, 0, 0);
  grid->addWidget(m_pEditText, 0, 1, 1, 2);
  grid->addWidget(m_pFindNext, 0, 3);
  grid->addWidget(m_pWholeWord, 1, 0, 1, 2);
  grid->addWidget(dir, 1, 2, 2, 1);
  grid->addWidget(m_pCancel, 1, 3);
  grid->addWidget(m_pMatchCase, 2, 0, 1, 2);
  QObject::connect(m_pEditText, &QLineEdit::textChanged, this, [this] { OnSearchTextChanged(); });
  QObject::connect(m_pFindNext, &QPushButton::clicked, this, [this] { OnOK(); });
  QObject::connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// True reads the widgets into the members, false does the reverse. The direction is 0 for up, 1
// for down and -1 when neither button is checked.
bool CFindTextDlg::UpdateData(bool bSaveAndValidate) {
  if (bSaveAndValidate) {
    m_nSearchDirection = m_pUp->isChecked() ? 0 : (m_pDown->isChecked() ? 1 : -1);
    m_bMatchCase = m_pMatchCase->isChecked();
    m_sFindWhat = m_pEditText->text().toStdString();
    m_bWholeWord = m_pWholeWord->isChecked();
  } else {
    m_pUp->setChecked(m_nSearchDirection == 0);
    m_pDown->setChecked(m_nSearchDirection == 1);
    m_pMatchCase->setChecked(m_bMatchCase);
    m_pEditText->setText(QString::fromStdString(m_sFindWhat));
    m_pWholeWord->setChecked(m_bWholeWord);
  }
  return true;
}

void CFindTextDlg::OnInitDialog() {
  UpdateData(false);
  // The textChanged signal is not sent when the text set is the one already there, so the button
  // state is also set here.
  m_pFindNext->setEnabled(!m_sFindWhat.empty());
}

void CFindTextDlg::OnSearchTextChanged() { m_pFindNext->setEnabled(!m_pEditText->text().isEmpty()); }

void CFindTextDlg::OnOK() {
  if (!UpdateData()) return;
  if (m_sFindWhat.empty() || !m_pView) return;
  uint32_t flags = 0;
  if (m_bMatchCase) flags |= CCrystalTextView::FIND_MATCH_CASE;
  if (m_bWholeWord) flags |= CCrystalTextView::FIND_WHOLE_WORD;
  // There is a flag for upward only; directions 1 and -1 both search down.
  if (m_nSearchDirection == 0) flags |= CCrystalTextView::FIND_DIRECTION_UP;
  QPoint found;
  if (!m_pView->FindTextW(m_sFindWhat.c_str(), m_ptSearchFrom, flags, true, &found)) {
    // Nothing found: stay open, the next try starts at the text start.
    m_ptSearchFrom = QPoint(0, 0);
    return;
  }
  // The size counts UTF-8 bytes, not characters: "é" counts as 2.
  m_pView->HighlightText(found, static_cast<int>(m_sFindWhat.size()));
  done(QDialog::Accepted);
}

// Reads the fields first, so the entries are still in the members after a cancel.
void CFindTextDlg::OnCancel() {
  UpdateData();
  done(QDialog::Rejected);
}

// Returns 1 after a hit closed the dialog and 2 when it was closed without one. OnInitDialog must
// run before exec so that the widgets show the current members.
int CFindTextDlg::DoModal() {
  OnInitDialog();
  return exec() == QDialog::Accepted ? 1 : 2;
}
