#include "cadhost/ui/CadHostWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"
#include "cadhost/DragGraphics.h"
#include "cadhost/GraphicsModified.h"
#include "cadhost/HostBusy.h"
#include "cadhost/HostViews.h"
#include "cadhost/TypedTextNotice.h"
#include "PluginBars.h"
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
  setAttribute(Qt::WA_OpaquePaintEvent);
  CurrentPlanView(seenX_, seenY_, seenSize_);
  // An entity of the drawing shown asked to be drawn again.
  const int key = AddGraphicsListener([this](AcDbDatabase* db, AcDbObjectId) {
    if (db == CurrentDb()) Invalidate();
  });
  // What a command drags is painted over the picture.
  const int drag = AddDragListener([this] { update(); });
  connect(this, &QObject::destroyed, [key, drag] {
    RemoveGraphicsListener(key);
    RemoveDragListener(drag);
  });
}

bool DrawingView::ZoomExtents() {
  display_.SetDeviceSize(width(), height());
  const bool ok = display_.ZoomExtents(CurrentDb());
  if (ok) {
    fitted_ = true;
    PublishView();
  }
  Invalidate();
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
  fitted_ = true;
  Invalidate();
  return true;
}

void DrawingView::PublishView() {
  if (height() <= 0 || !(display_.Scale() > 0)) return;
  SetPlanView(display_.CenterX(), display_.CenterY(), height() / display_.Scale());
  CurrentPlanView(seenX_, seenY_, seenSize_);
}

void DrawingView::Invalidate() {
  dirty_ = true;
  PostRegenerate();
}

bool DrawingView::Stale() const {
  if (dirty_ || image_.isNull() || imageDb_ != CurrentDb() || imageChanges_ != cadhostChangeCount()) return true;
  const qreal dpr = devicePixelRatioF();
  if (image_.size() != QSize(width(), height()) * dpr) return true;
  return imageView_.CenterX() != display_.CenterX() || imageView_.CenterY() != display_.CenterY() ||
         imageView_.Scale() != display_.Scale();
}

void DrawingView::PostRegenerate() {
  if (regenPosted_) return;
  regenPosted_ = true;
  QTimer::singleShot(0, this, [this] {
    regenPosted_ = false;
    if (Stale()) Regenerate();
  });
}

void DrawingView::ShowNow() {
  if (Stale()) Regenerate();
  repaint();
}

void DrawingView::Regenerate() {
  if (regenerating_) {
    dirty_ = true;  // drawn again once this drawing is done
    return;
  }
  regenerating_ = true;
  dirty_ = false;
  display_.SetDeviceSize(width(), height());
  // A copy: the view may move (the wheel) while a drawing's script runs in the draw.
  const DrawingDisplay view = display_;
  AcDbDatabase* db = CurrentDb();
  const qreal dpr = devicePixelRatioF();
  QImage img(QSize(std::max(1, width()), std::max(1, height())) * dpr, QImage::Format_RGB32);
  img.setDevicePixelRatio(dpr);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    plat::CPainterDC dc(&p);
    view.Draw(db, dc);
  }
  image_ = std::move(img);
  imageView_ = view;
  imageDb_ = db;
  imageChanges_ = cadhostChangeCount();
  regenerating_ = false;
  update();
  emit regenerated();
  if (dirty_) PostRegenerate();
}

void DrawingView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  if (image_.isNull()) {
    p.fillRect(rect(), Qt::white);
  } else {
    p.drawImage(0, 0, image_);
    const QSize shown = image_.size() / image_.devicePixelRatio();
    if (shown.width() < width()) p.fillRect(shown.width(), 0, width() - shown.width(), height(), Qt::white);
    if (shown.height() < height()) p.fillRect(0, shown.height(), width(), height() - shown.height(), Qt::white);
  }
  if (Stale()) PostRegenerate();
  const DragGraphics& drag = CurrentDragGraphics();
  if (drag.Empty()) return;
  plat::CPainterDC dc(&p);
  display_.SetDeviceSize(width(), height());
  display_.DrawDrag(drag, havePointer_ ? pointer_ : nullptr, dc);
}

void DrawingView::resizeEvent(QResizeEvent*) {
  display_.SetDeviceSize(width(), height());
  if (width() > 0 && height() > 0) host_.Vars().SetInternal("SCREENSIZE", SysVarValue::Point2(width(), height()));
  Invalidate();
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
  pointer_[0] = e->position().x();
  pointer_[1] = e->position().y();
  havePointer_ = true;
  if (CurrentDragGraphics().band != DragGraphics::Band::None) update();
  // The pointer only matters to a command that is waiting (a jig or a drag).
  if (host_.ActiveCommands().empty()) return;
  double x = 0, y = 0;
  display_.ToWorld(e->position().x(), e->position().y(), x, y);
  host_.Input().Move(x, y, 0);
  emit inputGiven();
}

void DrawingView::leaveEvent(QEvent*) {
  havePointer_ = false;
  if (CurrentDragGraphics().band != DragGraphics::Band::None) update();
}

void DrawingView::wheelEvent(QWheelEvent* e) {
  // Long work draws the drawing meanwhile: the view stays where it is until it is over.
  if (HostIsBusy()) return;
  const double f = e->angleDelta().y() > 0 ? 1.25 : 0.8;
  double x = 0, y = 0;
  display_.ToWorld(e->position().x(), e->position().y(), x, y);
  // Zoom about the pointer: the world point under it stays under it.
  const double s = display_.Scale() * f;
  const double cx = x - (x - display_.CenterX()) / f;
  const double cy = y - (y - display_.CenterY()) / f;
  display_.SetView(cx, cy, s);
  fitted_ = true;
  PublishView();
  Invalidate();
}

CadHostWindow::CadHostWindow(Host& host, QWidget* parent) : QMainWindow(parent), host_(host) {
  setWindowTitle("QuorHost");
  setDockNestingEnabled(true);
  view_ = new DrawingView(host_, this);
  setCentralWidget(view_);

  auto* dock = commandDock_ = new QDockWidget(QString::fromUtf8("命令行"), this);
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
  InstallCancelKeys();
  InstallBusyHooks();
  InstallWindowOwnership();
  host_.Application().MainFrame()->Attach(static_cast<QWidget*>(this), "QuorHost");
  // The menus and tool bars plug-ins add to the host.
  new PluginBars(this, host_);
  resize(900, 650);
}

CadHostWindow::~CadHostWindow() {
  closing_ = true;
  if (wait_) wait_->quit();
  SetBusyHooks({});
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
  // A waiting prompt resumes at once; otherwise what was typed runs from the event loop.
  // (A posted call could not reach a command that waits inside a posted call.)
  if (wait_) {
    wait_->quit();
    return;
  }
  if (running_) return;
  QTimer::singleShot(0, this, &CadHostWindow::RunPending);
}

bool CadHostWindow::WaitForInput() {
  if (closing_) return false;
  view_->FollowHostView();
  // What the command changed so far shows while it waits.
  if (view_->Stale())
    view_->Invalidate();
  else
    view_->update();
  QEventLoop loop;
  QEventLoop* const outer = wait_;
  wait_ = &loop;
  {
    // A prompt of a script that runs waits for the person, as any prompt does.
    const BusyPause waiting;
    loop.exec();
  }
  wait_ = outer;
  return !closing_;
}

void CadHostWindow::RunPending() {
  if (wait_) {
    // A prompt is waiting inside: let it read what came.
    wait_->quit();
    return;
  }
  if (running_) return;
  if (Busy()) {
    // Long work pumps the window's events: it runs once that is over.
    runDeferred_ = true;
    return;
  }
  // A command may change what the drawing shows outside the drawing too (a setting of
  // a plug-in): after one ran the view draws the drawing again.
  const bool commands = !host_.Input().Empty();
  running_ = true;
  host_.RunUntilIdle();
  running_ = false;
  if (!view_->FollowHostView() && !view_->Fitted()) view_->ZoomExtents();
  if (commands || view_->Stale())
    view_->Invalidate();
  else
    view_->update();
  if (host_.QuitRequested()) close();
}

bool CadHostWindow::Busy() const { return pumping_ > 0 || HostIsBusy(); }

void CadHostWindow::Cancel() {
  line_->clear();
  if (pumping_ > 0) busyCancel_ = true;
  // Queued as a typed Esc: the prompt, pick, jig or drag that waits reads it as a cancel
  // (with nothing waiting, the command loop passes over it).
  host_.SendString("\x1b");
  InputGiven();
}

void CadHostWindow::InstallCancelKeys() {
  // The command line's Esc and Enter are the window's; elsewhere in it (the view never
  // takes the focus) the keys reach the window itself.
  line_->installEventFilter(this);
}

bool CadHostWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == line_ && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Escape) {
      Cancel();
      return true;
    }
    // Taken here whole: the line would pass its Enter on to the window after it.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      OnReturn();
      return true;
    }
  }
  if (e->type() == QEvent::Show && watched->isWidgetType()) OwnShownWindow(static_cast<QWidget*>(watched));
  return QMainWindow::eventFilter(watched, e);
}

void CadHostWindow::InstallWindowOwnership() {
  // Every window the process shows passes here first (the show comes before the window
  // is mapped, so the window system places it as it is told).
  qApp->installEventFilter(this);
}

void CadHostWindow::OwnShownWindow(QWidget* w) {
  if (closing_ || w == this || !w->isWindow() || !isVisible()) return;
  switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
      return;  // menus, tips and the like come and go by themselves
    default:
      break;
  }
  // The window's own bars, docked or floating, and windows of other top-level windows.
  for (QWidget* p = w; p; p = p->parentWidget())
    if (qobject_cast<QDockWidget*>(p) && p->window() == this) return;
  if (w->parentWidget() && w->parentWidget()->window() != this) return;
  QWindow* handle = w->windowHandle();
  if (handle && windowHandle() && handle != windowHandle()) {
    if (!handle->transientParent()) handle->setTransientParent(windowHandle());
    // A plain window is not told to the window system as belonging to another: it
    // becomes a tool window of the host, as the plug-ins' frames are.
    if (handle->type() == Qt::Window) handle->setFlags((handle->flags() & ~Qt::WindowType_Mask) | Qt::Tool);
  }
  // A window that stays open beside the drawing (not a question that waits for its
  // answer) keeps clear of the command line: it moves up above it, and gives up height
  // when there is not room enough.
  // (A window parked as an icon stays where its plug-in parks it.)
  if (w->windowModality() != Qt::NonModal || (w->windowState() & Qt::WindowMinimized)) return;
  // One whose place nobody chose (its plug-in, or the place it was left at last time)
  // would open wherever the window system puts it, over the drawing: it goes beside it.
  if (!w->testAttribute(Qt::WA_Moved) && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    PlaceBesideView(w);
  if (!commandDock_ || !commandDock_->isVisible()) return;
  const QRect line(commandDock_->mapToGlobal(QPoint(0, 0)), commandDock_->size());
  const QRect frame = w->frameGeometry();
  if (!frame.intersects(line)) return;
  const QScreen* screen = this->screen();
  const int top = screen ? screen->availableGeometry().top() : 0;
  const int margin = frame.height() - w->height();  // the title bar, where there is one
  const int room = line.top() - top;
  if (room <= margin + 50) return;  // no room above: better where it was
  const int height = std::min(w->height(), room - margin);
  const int y = line.top() - margin - height;
  if (height < w->height()) w->resize(w->width(), height);
  w->move(frame.x(), y);
}

void CadHostWindow::PlaceBesideView(QWidget* w) {
  const QScreen* screen = this->screen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  const QRect host = frameGeometry();
  const QSize margin = w->frameGeometry().size() - w->size();  // the title bar and border, where there are
  const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize()).expandedTo(QSize(1, 1));
  // The room beside the host window on each side; the window takes the side where it
  // keeps most of its size, given up down to its least.
  const QRect sides[] = {
      QRect(QPoint(host.right() + 1, avail.top()), avail.bottomRight()),
      QRect(avail.topLeft(), QPoint(host.left() - 1, avail.bottom())),
      QRect(QPoint(avail.left(), host.bottom() + 1), avail.bottomRight()),
      QRect(avail.topLeft(), QPoint(avail.right(), host.top() - 1)),
  };
  QRect best;
  long long bestArea = -1;
  for (const QRect& room : sides) {
    if (room.width() <= margin.width() || room.height() <= margin.height()) continue;
    const QSize fit(std::min(w->width(), room.width() - margin.width()),
                    std::min(w->height(), room.height() - margin.height()));
    if (fit.width() < least.width() || fit.height() < least.height()) continue;
    const long long area = 1LL * fit.width() * fit.height();
    if (area <= bestArea) continue;
    bestArea = area;
    // Beside the host at its top, or under or over it at its left, as far as the room allows.
    const int x = std::clamp(host.left(), room.left(), room.right() + 1 - fit.width() - margin.width());
    const int y = std::clamp(host.top(), room.top(), room.bottom() + 1 - fit.height() - margin.height());
    best = QRect(QPoint(x, y), fit);
  }
  if (bestArea < 0) {
    // No room beside it: at its least size in the corner of the view away from the
    // command line, so most of the drawing stays in sight.
    const QPoint viewTop = view_->mapToGlobal(QPoint(view_->width(), 0));
    const QSize fit(std::min(w->width(), std::max(least.width(), view_->width() / 3)),
                    std::min(w->height(), std::max(least.height(), view_->height() / 3)));
    best = QRect(QPoint(viewTop.x() - fit.width() - margin.width(), viewTop.y()), fit);
  }
  if (best.size() != w->size()) w->resize(best.size());
  w->move(best.topLeft());  // the place is chosen now: a later show keeps it
}

void CadHostWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    Cancel();
    e->accept();
    return;
  }
  // Keys typed anywhere else in the window (after a pick in the view, with the history
  // read) are the command line's: Enter ends what the prompt asks.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    line_->setFocus();
    OnReturn();
    e->accept();
    return;
  }
  const QString text = e->text();
  if (!text.isEmpty() && text.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    line_->setFocus();
    line_->insert(text);
    e->accept();
    return;
  }
  QMainWindow::keyPressEvent(e);
}

void CadHostWindow::InstallBusyHooks() {
  BusyHooks hooks;
  hooks.pump = [this] { return PumpWhileBusy(); };
  hooks.done = [this] {
    busyCancel_ = false;
    if (!runDeferred_) return;
    runDeferred_ = false;
    QTimer::singleShot(0, this, &CadHostWindow::RunPending);
  };
  SetBusyHooks(std::move(hooks));
}

bool CadHostWindow::PumpWhileBusy() {
  if (closing_) return true;
  ++pumping_;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  --pumping_;
  return busyCancel_ || closing_;
}

void CadHostWindow::closeEvent(QCloseEvent* e) {
  closing_ = true;
  if (wait_) wait_->quit();
  QMainWindow::closeEvent(e);
}

}  // namespace cadhost
