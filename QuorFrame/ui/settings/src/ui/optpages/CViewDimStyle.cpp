#include "QuorFrame/ui/CViewDimStyle.h"

CViewDimStyle::CViewDimStyle(QWidget* parent) : CViewOptions(parent) {}

CViewDimStyle::~CViewDimStyle() = default;
