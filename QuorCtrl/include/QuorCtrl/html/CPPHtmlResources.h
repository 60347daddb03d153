#pragma once
// A bundle of strings, bitmaps and icons that HTML texts may name by number. It takes
// the place of resource libraries: markup can pick an entry of a bundle the program
// filled, never load a library. Application() is the program's own bundle.
#include <QImage>

#include <map>
#include <string>

#include "QuorCtrl/QuorCtrlExport.h"

class QUORCTRL_EXPORT CPPHtmlResources {
 public:
  void AddString(unsigned id, const std::string& text) { m_strings[id] = text; }
  void AddBitmap(unsigned id, const QImage& image) { m_bitmaps[id] = image; }
  void AddIcon(unsigned id, const QImage& image) { m_icons[id] = image; }
  void Clear() {
    m_strings.clear();
    m_bitmaps.clear();
    m_icons.clear();
  }

  // Empty text or null image when the id is missing.
  std::string GetString(unsigned id) const;
  QImage GetBitmap(unsigned id) const;
  QImage GetIcon(unsigned id) const;

  static CPPHtmlResources& Application();

 private:
  std::map<unsigned, std::string> m_strings;
  std::map<unsigned, QImage> m_bitmaps;
  std::map<unsigned, QImage> m_icons;
};
