#pragma once
// The banner of the configuration programs: the suite's picture in a frame; a click
// opens the maker's web site.
#include <QLabel>
#include <string>

class CSetupBanner : public QLabel {
  Q_OBJECT
 public:
  CSetupBanner(const std::string& url, QWidget* parent = nullptr);
  const std::string& Url() const { return m_sUrl; }
  // The picture, drawn rather than shipped: 155 x 68 pixels.
  static QPixmap Picture();

 signals:
  void opened(bool ok);

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  std::string m_sUrl;
};
