#pragma once
// A combo box whose list is a small tree: each entry has an icon and a depth, children
// are indented under their parent, and the drop-down widens to its widest entry.
// Entries come and go only through AddCTString and DeleteCTString.
#include <QComboBox>
#include <QIcon>
#include <cstdint>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"

class QUORCTRL_EXPORT CWzComboBox : public QComboBox {
 public:
  struct Entry {
    std::uint16_t parent = 0xFFFF;  // own index of the parent, 0xFFFF at top level
    std::uint16_t own = 0;
    std::uint8_t image = 0;
    std::uint8_t depth = 0;
  };
  explicit CWzComboBox(QWidget* parent = nullptr);

  std::uint16_t AddCTString(std::uint16_t nParent, std::uint8_t nImage, const QString& text);
  int DeleteCTString(int nIndex);
  int GetChildCount(std::uint16_t nIndex) const;
  int CurrentIdxFromOriginIdx(int nOrigin) const;
  int AddIcon(const QIcon& icon);
  void RecalcDropWidth();
  Entry EntryAt(int index) const { return m_entries.at(size_t(index)); }

  // The plain string operations are not for this list.
  int AddString(const QString&) { return -1; }
  int InsertString(int, const QString&) { return -1; }
  int DeleteString(int) { return -1; }

  QString m_sClosedText;
  std::vector<QIcon> m_icons;
  int m_nDropWidth = 0;

  void showPopup() override;

 private:
  std::vector<Entry> m_entries;  // parallel to the list's entries
};
