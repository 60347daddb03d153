#pragma once
// The host's window: the plan view of the current drawing, the command line with the
// text the host prints and its messages (which still go where they went before the
// window), and docking room around them for the plug-ins' bars. What is
// typed into the command line (and picked in the view) goes to the host's input queue;
// a command that waits for more input keeps the window responsive while it waits. Esc
// in the window cancels the prompt, pick, jig or drag that waits, and long work between
// prompts (a drawing's script) while it runs.
#include <QImage>
#include <QMainWindow>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

#include "cadhost/DrawingDisplay.h"
#include "cadhost/ui/CadHostUiExport.h"

class AcDbDatabase;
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

  // The drawing is drawn into a picture from the event loop, never while the view
  // paints (a drawing's script may run then, and the window goes on answering); the
  // view paints that picture with what a command drags over it. The picture is drawn
  // again when the drawing, the view or its size changed since.
  void Invalidate();
  bool Stale() const;
  // Draws the picture now when it is stale and repaints.
  void ShowNow();
  bool Regenerating() const { return regenerating_; }
  // The view was fitted to the drawing or set by a command or the wheel.
  bool Fitted() const { return fitted_; }

 signals:
  void inputGiven();
  // The picture was drawn again.
  void regenerated();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  // Outside a command: the double-click edit of the entity under the pointer.
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  // Hands what the view shows to the host's view variables.
  void PublishView();
  void Regenerate();
  void PostRegenerate();
  Host& host_;
  DrawingDisplay display_;
  double seenX_ = 0, seenY_ = 0, seenSize_ = 0;  // the host's view as last seen
  // The picture and what it was drawn from.
  QImage image_;
  DrawingDisplay imageView_;
  AcDbDatabase* imageDb_ = nullptr;
  std::uint64_t imageChanges_ = 0;
  bool dirty_ = true;
  bool regenerating_ = false;
  bool regenPosted_ = false;
  bool fitted_ = false;
  // The pointer over the view (device pixels), for rubber bands.
  double pointer_[2] = {0, 0};
  bool havePointer_ = false;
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
  // True while long work of the host runs and the window only answers (HostBusy.h):
  // what is typed then runs once the work is over.
  bool Busy() const;

 public slots:
  // Runs what the input queue holds (later, from the event loop); while a command waits
  // for input, it resumes that command instead.
  void RunPending();
  // Esc: cancels what waits for input (and long work that runs), and clears the line.
  void Cancel();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private slots:
  void OnReturn();
  void InputGiven();

 private:
  bool WaitForInput();
  void AddToHistory(const std::string& text);
  void InstallCancelKeys();
  void InstallBusyHooks();
  // Plug-ins' windows belong to this window: each one shown is kept over it (its
  // transient parent) and clear of the command line, where the next click goes.
  void InstallWindowOwnership();
  void OwnShownWindow(QWidget* w);
  void PlaceBesideView(QWidget* w);
  bool PumpWhileBusy();
  Host& host_;
  std::function<void(const std::string&)> messageSink_;  // the one before the window's
  DrawingView* view_ = nullptr;
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* history_ = nullptr;
  QDockWidget* commandDock_ = nullptr;
  QEventLoop* wait_ = nullptr;
  bool running_ = false;
  bool closing_ = false;
  // Long work pumps the window's events: Esc meanwhile cancels it, and input waits.
  int pumping_ = 0;
  bool busyCancel_ = false;
  bool runDeferred_ = false;
};

}  // namespace cadhost
