/*
 * Paints into an SVG file through a painter it owns and passes to Attach. Finish ends the painting
 * and releases the generator; the destructor calls it as well.
 */
#include "platform/SvgDC.h"

#include <QPainter>
#include <QSize>
#include <QString>
#include <QSvgGenerator>

namespace plat {

CSvgDC::CSvgDC(const std::string& path, int width, int height, const std::string& title)
    : generator_(std::make_unique<QSvgGenerator>()) {
  generator_->setFileName(QString::fromStdString(path));
  generator_->setSize(QSize(width, height));
  generator_->setViewBox(QRect(0, 0, width, height));
  generator_->setResolution(96);
  if (!title.empty()) generator_->setTitle(QString::fromStdString(title));
  ownPainter_ = std::make_unique<QPainter>();
  open_ = ownPainter_->begin(generator_.get());
  Attach(open_ ? ownPainter_.get() : nullptr, 96, false);
}

CSvgDC::~CSvgDC() { Finish(); }

bool CSvgDC::Finish() {
  if (!open_) return false;
  // Cleared first, so a repeated call, such as the destructor's after an explicit Finish, just
  // returns false.
  open_ = false;
  bool ok = ownPainter_->end();
  Attach(nullptr, 96, false);
  generator_.reset();  // closes the file
  return ok;
}

}  // namespace plat
