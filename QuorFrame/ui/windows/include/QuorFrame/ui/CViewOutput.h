#pragma once
// The message pane of the script editor: compiler and run messages as plain text. A
// double click on a message naming a line ("LINE:n") marks that line in the code view
// and scrolls it to the middle; one naming a script ("FILE:path", a ".qcf") opens it in
// the script editor. It is the output part of an editor run's sink.
#include <QPlainTextEdit>
#include <functional>
#include <string>

#include "QuorFrame/IEditRunSink.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class CCrystalTextView;

class QUORFRAMEUI_EXPORT CViewOutput : public QPlainTextEdit, public IEditRunOutput {
 public:
  explicit CViewOutput(QWidget* parent = nullptr);
  ~CViewOutput() override;

  // Long messages wrap: the pane has no horizontal scroll bar.
  void OnInitialUpdate();

  // The code view that line markers refer to. By default the visible code view in this
  // pane's window; a frame with several code pages sets its active one.
  using CodeViewFinder = std::function<CCrystalTextView*()>;
  void SetCodeViewFinder(CodeViewFinder finder) { m_findCodeView = std::move(finder); }
  CCrystalTextView* FindCodeView() const;

  // The double click on message line `line`: false when the line is empty (then the
  // click does nothing else either).
  bool OnLButtonDblClk(int line);

  // ---- IEditRunOutput: the text with Windows line ends ----
  std::string GetOutputText() const override;
  void SetOutputText(const std::string& text) override;
  void MarkErrorLine(int line) override;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  CodeViewFinder m_findCodeView;
};
