#pragma once
// A layout: a named tab of the drawing tied to one space's block record, kept in the
// layout dictionary ("ACAD_LAYOUT") under its name. Model space has the layout "Model";
// each paper space block has one of its own. The plot settings a file gives a layout
// are kept as read and written back unchanged.
#include <string>
#include <vector>
#include "cadhost/AcDbObject.h"

class AcDbDictionary;

class CADHOST_EXPORT AcDbLayout : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbLayout)
 public:
  Acad::ErrorStatus getLayoutName(const ACHAR*& name) const;
  // eInvalidInput for an empty name.
  Acad::ErrorStatus setLayoutName(const ACHAR* name);
  // The place of the tab (0 for model space).
  int getTabOrder() const { return m_tabOrder; }
  Acad::ErrorStatus setTabOrder(int order);
  // The space's block record.
  AcDbObjectId getBlockTableRecordId() const { return m_block; }
  Acad::ErrorStatus setBlockTableRecordId(AcDbObjectId id);
  // The layout of model space.
  bool modelType() const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::string m_name;
  int m_tabOrder = 0;
  int m_flags = 0;
  AcDbObjectId m_block;
  // Groups of the plot settings, and the layout's groups the host does not use.
  std::vector<AcDbDxfGroup> m_plot, m_rest;
};

// The layouts of a database (the working database when none is given).
class CADHOST_EXPORT AcDbLayoutManager {
 public:
  // The name of the current layout: "Model" while TILEMODE is on (unless allowModel
  // is false: then the paper space layout), else the paper space block's layout.
  // Empty when there is no database or it has no such layout.
  std::string findActiveLayout(bool allowModel, const AcDbDatabase* db = nullptr) const;
  // The layout of that name (case ignored), null when none.
  AcDbObjectId findLayoutNamed(const ACHAR* name, const AcDbDatabase* db = nullptr) const;
  int countLayouts(const AcDbDatabase* db = nullptr) const;
};
