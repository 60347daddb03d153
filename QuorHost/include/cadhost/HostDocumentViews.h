#pragma once
// The window side of an open drawing, as plug-ins reach it: each document has its
// window document (cDoc()) with one view, framed by a child frame window. Sending the
// close message (WM_CLOSE) to that frame closes the drawing, as clicking the frame's
// close box does; while a command runs the close waits until the command has returned,
// so the drawing never goes from under it. Unsaved changes are not asked about in a
// run without a window: the drawing is closed as it is.
#include "cadhost/CadHostExport.h"
#include "cadhost/HostMainWindow.h"

class AcApDocument;

namespace plat {
constexpr unsigned WM_CLOSE = 0x0010;
}  // namespace plat

// A position in a list of views, as the window documents hand them out; null past the end.
using POSITION = struct ViewPosition*;

class CADHOST_EXPORT CWnd {
 public:
  virtual ~CWnd() = default;
  // The window's handle for messages; null once its drawing is closed.
  plat::HWND GetSafeHwnd() const;
  // The frame around a view; null for a frame itself.
  CWnd* GetParent() const { return parent_; }
  CWnd* GetParentFrame() const { return parent_; }
  // The drawing the window shows (null once it is closed).
  AcApDocument* Document() const;

 protected:
  friend class CDocument;
  plat::HWND hwnd_ = nullptr;
  CWnd* parent_ = nullptr;
  AcApDocument* doc_ = nullptr;
};

class CADHOST_EXPORT CView : public CWnd {};

class CADHOST_EXPORT CDocument {
 public:
  // The first view's position (null when the document has none) and the view at a
  // position, which moves on to the next.
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& pos) const;
  AcApDocument* Document() const;

  // ---- host internals ----
  explicit CDocument(AcApDocument* doc);
  ~CDocument();
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

 private:
  struct Windows;
  Windows* w_;
};

// Host internals: drop the window side of a drawing that closes; close the drawings whose
// frames were asked to close while a command ran (the host calls it when the outermost
// command has returned); deliver the close message to a frame (false when it is none).
CADHOST_EXPORT void cadhostForgetDocumentWindows(const AcApDocument* doc);
CADHOST_EXPORT void cadhostCloseDeferredFrames();
CADHOST_EXPORT bool cadhostCloseFrame(plat::HWND frame);
