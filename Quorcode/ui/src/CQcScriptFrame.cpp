#include "Quorcode/ui/CQcScriptFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <optional>

#include "QuorCADStd/CAcOpr.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorcode/QcDraw.h"
#include "cadhost/ui/CadHostWindow.h"

CQcScriptFrame::CQcScriptFrame(Kind kind, QWidget* parent)
    : QWidget(parent, Qt::Tool), CQcWnd(kind) {
  setObjectName(ClassName(kind));
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* box = new QVBoxLayout(this);
  m_pForm = new QFormLayout;
  box->addLayout(m_pForm);
  if (kind == kFrmScript) {
    m_pCode = new QPlainTextEdit(this);
    m_pCode->setObjectName("code");
    box->addWidget(m_pCode);
  }
  m_pDraw = new QPushButton(QString::fromUtf8("绘制"), this);
  m_pDraw->setObjectName("draw");
  box->addWidget(m_pDraw);
  connect(m_pDraw, &QPushButton::clicked, this, [this] { OnDraw(); });
  resize(320, 240);
}

CQcScriptFrame::~CQcScriptFrame() { Close(); }

void CQcScriptFrame::Close() {
  if (m_bClosed) return;
  m_bClosed = true;
  // A copy taken from the drawing for editing is this window's; it goes with it.
  if (m_bEditFlag && m_sFile.find(".~~tmp") != std::string::npos) std::remove(m_sFile.c_str());
  if (!WindowKey().empty()) STDGlobeInfo()->WndRemoveKey(WindowKey(), "");
  // A command in the middle of its input is cancelled before the window goes.
  if (CAcOpr::IsRunningCmd()) CAcOpr::ExecuteCommand("");
}

void CQcScriptFrame::closeEvent(QCloseEvent* e) {
  Close();
  e->accept();
}

void CQcScriptFrame::DestroyWindow() {
  Close();
  hide();
  deleteLater();
}

void CQcScriptFrame::ShowWindow(int command) {
  if (command == 0)
    hide();
  else {
    show();
    raise();
  }
}

QLineEdit* CQcScriptFrame::Field(const std::string& name) const {
  for (const auto& [n, edit] : m_fields)
    if (n == name) return edit;
  return nullptr;
}

void CQcScriptFrame::BuildForm() {
  while (m_pForm->rowCount() > 0) m_pForm->removeRow(0);
  m_fields.clear();
  for (int i = 0; i < m_script.m_variables.GetSize(); ++i) {
    const JVariable& v = m_script.m_variables[i];
    auto* edit = new QLineEdit(QString::fromStdString(v.m_sValue), this);
    edit->setObjectName(QString::fromStdString(v.m_sName));
    m_pForm->addRow(QString::fromStdString(v.m_sName), edit);
    m_fields.emplace_back(v.m_sName, edit);
  }
  if (m_pCode) {
    const JAction act = m_script.GetAction(-1);
    std::string code;
    for (const std::string& l : act.m_asCode) code += l + "\n";
    m_pCode->setPlainText(QString::fromStdString(code));
  }
  setWindowTitle(QString::fromStdString(m_sFile.empty() ? WindowKey() : m_sFile));
}

void CQcScriptFrame::SetEditScript(const JScript& script, const std::string& file) {
  m_script = script;
  m_sFile = file;
  BuildForm();
}

JScript CQcScriptFrame::GetScript() {
  for (const auto& [name, edit] : m_fields)
    m_script.m_variables.SetValue(name, edit->text().toStdString(), 0);
  if (m_pCode && m_script.IsValidAct(-1)) {
    std::vector<std::string> lines;
    for (const QString& l : m_pCode->toPlainText().split('\n')) lines.push_back(l.toStdString());
    m_script.m_actions[m_script.m_nCurAction].m_asCode = lines;
  }
  return m_script;
}

void CQcScriptFrame::ShowScript(const JScript& script) {
  for (int i = 0; i < script.m_variables.GetSize(); ++i)
    if (QLineEdit* e = Field(script.m_variables[i].m_sName))
      e->setText(QString::fromStdString(script.m_variables[i].m_sValue));
}

void CQcScriptFrame::RunScript() { OnDraw(); }

void CQcScriptFrame::OnDraw() {
  JScript script = GetScript();
  // Every run inside the host knows the drawing's scales.
  script.m_asRunLines1.clear();
  qc::AddOnlyACADScript(script.m_asRunLines1);
  CRunJScriptOut out(script);
  // A script re-opened from a drawn entity is the drawing's code: restricted.
  std::optional<CLuaRestricted::Scope> restricted;
  if (m_bEditFlag) restricted.emplace();
  if (!CLuaScript::ExecuteScript(out.m_script, out)) return;
  restricted.reset();
  m_EditOut = out;
  m_bRunAgain = 0;
  STDGlobeInfo()->SetParameter(WindowKey(), 0);
  CAcOpr::ExecuteCommand(GetKind() == kFrmScript ? "QC_SCRIPT_DRAW" : "QC_DRAW_DRAW");
  // The host reads the typed command once this handler has returned.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* host = dynamic_cast<cadhost::CadHostWindow*>(w))
      QTimer::singleShot(0, host, [host] { host->RunPending(); });
}
