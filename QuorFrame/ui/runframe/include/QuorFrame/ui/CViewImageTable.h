#pragma once
// A view whose window only exists: it paints nothing. Frames hold it where a table pane
// is kept free.
#include <QWidget>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class QUORFRAMEUI_EXPORT CViewImageTable : public QWidget {
 public:
  explicit CViewImageTable(QWidget* parent = nullptr) : QWidget(parent) {}
  ~CViewImageTable() override;
};
