#pragma once
// The script windows inside the host window: a run frame (the script's values and a
// draw button), a script editor frame (its code as well) and a docked script window.
// Each hands its run to the drawing through the plug-in's draw commands.
#include <QWidget>
#include <string>
#include <vector>

#include "Quorcode/CQcWnd.h"

class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class QUORCODE_EXPORT CQcScriptFrame : public QWidget, public CQcWnd {
 public:
  CQcScriptFrame(Kind kind, QWidget* parent);
  ~CQcScriptFrame() override;

  bool HasWindow() const override { return !m_bClosed; }
  void DestroyWindow() override;
  void ShowWindow(int command) override;
  void RunScript() override;
  JScript GetScript() override;
  void ShowScript(const JScript& script) override;
  void SetEditScript(const JScript& script, const std::string& file) override;

  // Runs the script and hands the result to the drawing.
  void OnDraw();
  QPushButton* DrawButton() const { return m_pDraw; }
  QLineEdit* Field(const std::string& name) const;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildForm();
  void Close();
  JScript m_script;
  std::string m_sFile;
  QFormLayout* m_pForm = nullptr;
  QPlainTextEdit* m_pCode = nullptr;
  QPushButton* m_pDraw = nullptr;
  std::vector<std::pair<std::string, QLineEdit*>> m_fields;
  bool m_bClosed = false;
};
