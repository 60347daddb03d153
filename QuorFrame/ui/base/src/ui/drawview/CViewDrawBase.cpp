// The base of the drawing-like views.
#include "QuorFrame/ui/CViewDrawBase.h"

#include <QPainter>

#include "QuorView/JDatabase.h"
#include "platform/PainterDC.h"

CViewDrawBase::CViewDrawBase(QWidget* parent) : QWidget(parent) {}

CViewDrawBase::~CViewDrawBase() = default;

// The operations do nothing by default, so a derived view overrides just the ones it supports.
void CViewDrawBase::SetImages(JDatabase&, int) {}

void CViewDrawBase::SetImagesRect(JRect&) {}

void CViewDrawBase::GetImages(JDatabase&) {}

// Asks GetImages for the entities in a temporary database and measures their common box. A derived
// view that knows its rectangle can override this and spare the copying.
JRect CViewDrawBase::GetImagesRect() {
  JDatabase db;
  GetImages(db);
  return db.m_ImageArray.GetBox().GetRect();
}

CQuor3DCtrl* CViewDrawBase::Get3DCtrl() { return nullptr; }

void CViewDrawBase::OnActivateView(bool) {}

void CViewDrawBase::OnDraw(plat::CDC*) {}

void CViewDrawBase::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  plat::CPainterDC dc(&painter);
  OnDraw(&dc);
}
