#pragma once
// The host's window: the plan view of the current drawing, the command line with the
// text the host prints and its messages (which still go where they went before the
// window), and docking room around them for the plug-ins' bars. What is
// typed into the command line (and picked in the view) goes to the host's input queue;
// a command that waits for more input keeps the window responsive while it waits.
#include <QMainWindow>
#include <QWidget>

#include <functional>
#include <string>

#include "cadhost/DrawingDisplay.h"
#include "cadhost/ui/CadHostUiExport.h"

class QDockWidget;
class QLineEdit;
class QPlainTextEdit;
class QEventLoop;

namespace cadhost {

class Host;

class CADHOSTUI_EXPORT DrawingView : public QWidget {
  Q_OBJECT
 public:
  explicit DrawingView(Host& host, QWidget* parent = nullptr);
  DrawingDisplay& Display() { return display_; }
  // Fits the current drawing into the view; false when it is empty.
  bool ZoomExtents();
  // Shows the host's current view when a command changed it since the view last looked
  // (acedSetCurrentView); true when it did.
  bool FollowHostView();

 signals:
  void inputGiven();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  // Outside a command: the double-click edit of the entity under the pointer.
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  // Hands what the view shows to the host's view variables.
  void PublishView();
  Host& host_;
  DrawingDisplay display_;
  double seenX_ = 0, seenY_ = 0, seenSize_ = 0;  // the host's view as last seen
};

class CADHOSTUI_EXPORT CadHostWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit CadHostWindow(Host& host, QWidget* parent = nullptr);
  ~CadHostWindow() override;

  DrawingView* View() const { return view_; }
  QLineEdit* CommandLine() const { return line_; }
  QPlainTextEdit* History() const { return history_; }
  // Docks a plug-in's bar (the window does not own its contents' logic).
  void AddBar(QDockWidget* bar, Qt::DockWidgetArea area = Qt::RightDockWidgetArea);

 public slots:
  // Runs what the input queue holds (later, from the event loop); while a command waits
  // for input, it resumes that command instead.
  void RunPending();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private slots:
  void OnReturn();
  void InputGiven();

 private:
  bool WaitForInput();
  void AddToHistory(const std::string& text);
  Host& host_;
  std::function<void(const std::string&)> messageSink_;  // the one before the window's
  DrawingView* view_ = nullptr;
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* history_ = nullptr;
  QEventLoop* wait_ = nullptr;
  bool running_ = false;
  bool closing_ = false;
  bool zoomed_ = false;
};

}  // namespace cadhost
