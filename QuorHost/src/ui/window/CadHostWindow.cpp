#include "cadhost/ui/CadHostWindow.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QEventLoop>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"
#include "cadhost/GraphicsModified.h"
#include "cadhost/HostViews.h"
#include "cadhost/TypedTextNotice.h"
#include "platform/PainterDC.h"

namespace cadhost {

namespace {

AcDbDatabase* CurrentDb() {
  AcApDocument* d = acDocManager->curDocument();
  return d ? d->database() : nullptr;
}

}  // namespace

DrawingView::DrawingView(Host& host, QWidget* parent) : QWidget(parent), host_(host) {
  setMouseTracking(true);
  setMinimumSize(200, 150);
  setAutoFillBackground(false);
  CurrentPlanView(seenX_, seenY_, seenSize_);
  // An entity of the drawing shown asked to be drawn again.
  const int key = AddGraphicsListener([this](AcDbDatabase* db, AcDbObjectId) {
    if (db == CurrentDb()) update();
  });
  connect(this, &QObject::destroyed, [key] { RemoveGraphicsListener(key); });
}

bool DrawingView::ZoomExtents() {
  display_.SetDeviceSize(width(), height());
  const bool ok = display_.ZoomExtents(CurrentDb());
  if (ok) PublishView();
  update();
  return ok;
}

bool DrawingView::FollowHostView() {
  double x = 0, y = 0, size = 0;
  CurrentPlanView(x, y, size);
  if (x == seenX_ && y == seenY_ && size == seenSize_) return false;
  seenX_ = x, seenY_ = y, seenSize_ = size;
  if (!(size > 0) || height() <= 0) return false;
  display_.SetDeviceSize(width(), height());
  display_.SetView(x, y, height() / size);
  update();
  return true;
}

void DrawingView::PublishView() {
  if (height() <= 0 || !(display_.Scale() > 0)) return;
  SetPlanView(display_.CenterX(), display_.CenterY(), height() / display_.Scale());
  CurrentPlanView(seenX_, seenY_, seenSize_);
}

void DrawingView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  plat::CPainterDC dc(&p);
  display_.SetDeviceSize(width(), height());
  display_.Draw(CurrentDb(), dc);
}

void DrawingView::resizeEvent(QResizeEvent*) {
  display_.SetDeviceSize(width(), height());
  if (width() > 0 && height() > 0) host_.Vars().SetInternal("SCREENSIZE", SysVarValue::Point2(width(), height()));
}

void DrawingView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // A pick answers a command that asks for one; outside a command it would wait in the
  // queue and become the next command's first answer.
  if (host_.ActiveCommands().empty()) return;
  double x = 0, y = 0;
  display_.ToWorld(e->position().x(), e->position().y(), x, y);
  host_.Input().Pick(x, y, 0);
  emit inputGiven();
}

void DrawingView::mouseMoveEvent(QMouseEvent* e) {
  // The pointer only matters to a command that is waiting (a jig or a drag).
  if (host_.ActiveCommands().empty()) return;
  double x = 0, y = 0;
  display_.ToWorld(e->position().x(), e->position().y(), x, y);
  host_.Input().Move(x, y, 0);
  emit inputGiven();
}

void DrawingView::wheelEvent(QWheelEvent* e) {
  const double f = e->angleDelta().y() > 0 ? 1.25 : 0.8;
  double x = 0, y = 0;
  display_.ToWorld(e->position().x(), e->position().y(), x, y);
  // Zoom about the pointer: the world point under it stays under it.
  const double s = display_.Scale() * f;
  const double cx = x - (x - display_.CenterX()) / f;
  const double cy = y - (y - display_.CenterY()) / f;
  display_.SetView(cx, cy, s);
  PublishView();
  update();
}

CadHostWindow::CadHostWindow(Host& host, QWidget* parent) : QMainWindow(parent), host_(host) {
  setWindowTitle("QuorHost");
  setDockNestingEnabled(true);
  view_ = new DrawingView(host_, this);
  setCentralWidget(view_);

  auto* dock = new QDockWidget(QString::fromUtf8("命令行"), this);
  dock->setObjectName("CommandLine");
  dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  auto* box = new QWidget(dock);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(2, 2, 2, 2);
  history_ = new QPlainTextEdit(box);
  history_->setReadOnly(true);
  history_->setMaximumBlockCount(5000);
  line_ = new QLineEdit(box);
  line_->setObjectName("CommandInput");
  layout->addWidget(history_);
  layout->addWidget(line_);
  dock->setWidget(box);
  addDockWidget(Qt::BottomDockWidgetArea, dock);

  connect(line_, &QLineEdit::returnPressed, this, &CadHostWindow::OnReturn);
  connect(view_, &DrawingView::inputGiven, this, &CadHostWindow::InputGiven);
  host_.SetPrintSink([this](const std::string& text) { AddToHistory(text); });
  // A message stands on a line of its own, as a run without a window prints it.
  messageSink_ = host_.MessageSink();
  host_.SetMessageSink([this](const std::string& text) {
    const QString shown = history_->toPlainText();
    AddToHistory((shown.isEmpty() || shown.endsWith('\n') ? "" : "\n") + text + "\n");
    if (messageSink_) messageSink_(text);
  });
  host_.SetInputWaiter([this] { return WaitForInput(); });
  // What a plug-in's window types runs now, as if typed here.
  SetTypedTextNotice([this] { InputGiven(); });
  host_.Application().MainFrame()->Attach(static_cast<QWidget*>(this), "QuorHost");
  resize(900, 650);
}

CadHostWindow::~CadHostWindow() {
  closing_ = true;
  if (wait_) wait_->quit();
  host_.SetInputWaiter(nullptr);
  SetTypedTextNotice(nullptr);
  host_.SetPrintSink(nullptr);
  host_.SetMessageSink(messageSink_);
  host_.Application().MainFrame()->Detach(static_cast<QWidget*>(this));
}

void CadHostWindow::AddToHistory(const std::string& text) {
  history_->moveCursor(QTextCursor::End);
  history_->insertPlainText(QString::fromStdString(text));
  history_->moveCursor(QTextCursor::End);
}

void CadHostWindow::AddBar(QDockWidget* bar, Qt::DockWidgetArea area) {
  if (bar) addDockWidget(area, bar);
}

void CadHostWindow::OnReturn() {
  // Enter on an empty line is an answer too (it ends a point list, takes a default).
  host_.SendString(line_->text().toStdString() + "\n");
  line_->clear();
  InputGiven();
}

void CadHostWindow::InputGiven() {
  // A waiting command resumes at once; otherwise what was typed runs from the event
  // loop. (A posted call could not reach a command that waits inside a posted call.)
  if (running_) {
    if (wait_) wait_->quit();
    return;
  }
  QTimer::singleShot(0, this, &CadHostWindow::RunPending);
}

bool CadHostWindow::WaitForInput() {
  if (closing_) return false;
  view_->FollowHostView();
  view_->update();
  QEventLoop loop;
  wait_ = &loop;
  loop.exec();
  wait_ = nullptr;
  return !closing_;
}

void CadHostWindow::RunPending() {
  if (running_) {
    // A command is waiting inside: let it read what came.
    if (wait_) wait_->quit();
    return;
  }
  running_ = true;
  host_.RunUntilIdle();
  running_ = false;
  if (view_->FollowHostView())
    zoomed_ = true;
  else if (!zoomed_)
    zoomed_ = view_->ZoomExtents();
  view_->update();
  if (host_.QuitRequested()) close();
}

void CadHostWindow::closeEvent(QCloseEvent* e) {
  closing_ = true;
  if (wait_) wait_->quit();
  QMainWindow::closeEvent(e);
}

}  // namespace cadhost
