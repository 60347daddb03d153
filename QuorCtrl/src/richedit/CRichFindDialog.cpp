/*
 * Lays out the find or replace dialog and wires its buttons to the control that owns it. One
 * constructor serves both forms: the find-only form hides the replace field and buttons instead of
 * leaving them out. Each click reads the fields afresh and passes them to the owner's handler, so
 * the dialog keeps no search state beyond its widgets. The owner is also the Qt parent and
 * destroys the dialog along with itself, so m_owner stays valid for the dialog's life.
 */
#include "CRichFindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "QuorCtrl/richedit/CRichEditBaseCtrl.h"

CRichFindDialog::CRichFindDialog(CRichEditBaseCtrl* owner, bool findOnly, const std::string& find,
                                 const std::string& replace, bool matchCase, bool wholeWord)
    : QDialog(owner), m_owner(owner), m_findOnly(findOnly) {
  // Closing frees the object, so it must be created with new, and a plain pointer to it must not
  // be used after close().
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Fi&nd what:"), this), 0, 0);
  m_editFind = new QLineEdit(QString::fromStdString(find), this);
  grid->addWidget(m_editFind, 0, 1);
  m_editReplace = new QLineEdit(QString::fromStdString(replace), this);
  if (!findOnly) {
    grid->addWidget(new QLabel(QStringLiteral("Re&place with:"), this), 1, 0);
    grid->addWidget(m_editReplace, 1, 1);
  } else {
    // The field is a child of the dialog but has no place in the layout, so if left visible it
    // would be drawn over the other widgets.
    m_editReplace->hide();
  }
  m_checkWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
  m_checkWord->setChecked(wholeWord);
  m_checkCase = new QCheckBox(QStringLiteral("Match &case"), this);
  m_checkCase->setChecked(matchCase);
  grid->addWidget(m_checkWord, 2, 0, 1, 2);
  grid->addWidget(m_checkCase, 3, 0, 1, 2);

  auto* buttons = new QVBoxLayout;
  m_btnFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
  m_btnFindNext->setDefault(true);
  buttons->addWidget(m_btnFindNext);
  m_btnReplace = new QPushButton(QStringLiteral("&Replace"), this);
  m_btnReplaceAll = new QPushButton(QStringLiteral("Replace &All"), this);
  if (!findOnly) {
    buttons->addWidget(m_btnReplace);
    buttons->addWidget(m_btnReplaceAll);
  } else {
    m_btnReplace->hide();
    m_btnReplaceAll->hide();
  }
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  buttons->addWidget(cancel);
  buttons->addStretch();
  grid->addLayout(buttons, 0, 2, 4, 1);

  auto enable = [this] {
    const bool any = !m_editFind->text().isEmpty();
    m_btnFindNext->setEnabled(any);
    m_btnReplace->setEnabled(any);
    m_btnReplaceAll->setEnabled(any);
  };
  // Called once by hand because textChanged reports only later edits; an empty initial text must
  // leave the three buttons disabled.
  enable();
  connect(m_editFind, &QLineEdit::textChanged, this, enable);
  connect(m_btnFindNext, &QPushButton::clicked, this, [this] {
    m_owner->OnFindNext(FindString(), 1, MatchCase(), MatchWholeWord());
  });
  connect(m_btnReplace, &QPushButton::clicked, this, [this] {
    m_owner->OnReplaceSel(FindString(), 1, MatchCase(), MatchWholeWord(), ReplaceString());
  });
  connect(m_btnReplaceAll, &QPushButton::clicked, this, [this] {
    m_owner->OnReplaceAll(FindString(), ReplaceString(), MatchCase(), MatchWholeWord());
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

std::string CRichFindDialog::FindString() const { return m_editFind->text().toStdString(); }
std::string CRichFindDialog::ReplaceString() const { return m_editReplace->text().toStdString(); }
bool CRichFindDialog::MatchCase() const { return m_checkCase->isChecked(); }
bool CRichFindDialog::MatchWholeWord() const { return m_checkWord->isChecked(); }
