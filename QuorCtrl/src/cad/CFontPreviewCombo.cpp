#include "QuorCtrl/cad/CFontPreviewCombo.h"

#include <QFontDatabase>
#include <algorithm>

CFontPreviewCombo::CFontPreviewCombo(QWidget* parent) : QComboBox(parent) {
  setMaxVisibleItems(20);
}

void CFontPreviewCombo::Init() {
  clear();
  struct Entry {
    QString name;
    int type;
  };
  std::vector<Entry> entries;
  if (!m_bBigFontList) {
    for (const std::string& s : m_arShxFont) entries.push_back({QString::fromStdString(s), 0});
    const QStringList families = QFontDatabase::families();
    for (const QString& f : families)
      if (QFontDatabase::isScalable(f)) entries.push_back({f, kTrueTypeFlag});
  } else {
    for (const std::string& s : m_arBigFont) entries.push_back({QString::fromStdString(s), 0});
  }
  // A sorted list, as the combo box's sort style gives.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
  });
  for (const Entry& e : entries) {
    addItem(e.name, e.type);
    if (e.type & kTrueTypeFlag && m_nPreviewStyle != 1) {
      QFont f(e.name);
      f.setPixelSize(m_nFontHeight);
      setItemData(count() - 1, f, Qt::FontRole);
    }
  }
  if (count() > 0) setCurrentIndex(0);
}

int CFontPreviewCombo::getSelBigFont() {
  const std::string text = currentText().toStdString();
  // An SHX font that is not installed here is still one.
  const bool shxName =
      text.size() > 4 && QString::fromStdString(text).endsWith(".shx", Qt::CaseInsensitive);
  m_bSelShx =
      shxName || std::find(m_arShxFont.begin(), m_arShxFont.end(), text) != m_arShxFont.end() ? 1
                                                                                              : 0;
  return m_bSelShx;
}
