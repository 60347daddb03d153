#pragma once
// What stays of an object whose class is not loaded: its class names and every DXF
// group it was read with (its binary stream included), written back unchanged.
#include <string>
#include <vector>
#include "cadhost/AcDbEntity.h"

class CADHOST_EXPORT AcDbProxyEntity : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbProxyEntity)
 public:
  const ACHAR* originalClassName() const { return m_className.c_str(); }
  const ACHAR* originalDxfName() const { return m_dxfName.c_str(); }
  int proxyFlags() const { return m_proxyFlags; }
  // ---- host internals ----
  void cadhostSetOriginal(const std::string& dxfName, const std::string& className, int flags,
                          std::vector<AcDbDxfGroup> groups) {
    m_dxfName = dxfName, m_className = className, m_proxyFlags = flags, m_groups = std::move(groups);
  }
  // The application and flags of the class record it was read with (written back).
  const ACHAR* originalAppName() const { return m_appName.c_str(); }
  void cadhostSetAppName(const std::string& app) { m_appName = app; }
  // The groups after the common entity part, as read.
  const std::vector<AcDbDxfGroup>& cadhostGroups() const { return m_groups; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 protected:
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override;

 private:
  std::string m_dxfName, m_className, m_appName;
  int m_proxyFlags = 0;
  std::vector<AcDbDxfGroup> m_groups;
};

class CADHOST_EXPORT AcDbProxyObject : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbProxyObject)
 public:
  const ACHAR* originalClassName() const { return m_className.c_str(); }
  const ACHAR* originalDxfName() const { return m_dxfName.c_str(); }
  void cadhostSetOriginal(const std::string& dxfName, const std::string& className, std::vector<AcDbDxfGroup> groups) {
    m_dxfName = dxfName, m_className = className, m_groups = std::move(groups);
  }
  const std::vector<AcDbDxfGroup>& cadhostGroups() const { return m_groups; }
  const ACHAR* originalAppName() const { return m_appName.c_str(); }
  int proxyFlags() const { return m_proxyFlags; }
  void cadhostSetAppName(const std::string& app, int flags) { m_appName = app, m_proxyFlags = flags; }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  std::string m_dxfName, m_className, m_appName;
  int m_proxyFlags = 0;
  std::vector<AcDbDxfGroup> m_groups;
};
