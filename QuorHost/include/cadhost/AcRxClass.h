#pragma once
// Run-time classes: every host object names its class, classes form a tree, and
// objects are created by class name (DXF and binary filing, proxies). Plug-ins
// register their classes at load and remove them at unload.
#include <string>
#include <vector>
#include "cadhost/AcadErrorStatus.h"
#include "cadhost/adsdef.h"

class AcRxClass;

namespace AcRx {
enum Ordering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };
}  // namespace AcRx

class CADHOST_EXPORT AcRxObject {
 public:
  virtual ~AcRxObject() = default;
  static AcRxClass* desc();
  virtual AcRxClass* isA() const;
  bool isKindOf(const AcRxClass* cls) const;
  static AcRxObject* cast(const AcRxObject* p) { return const_cast<AcRxObject*>(p); }
  // A new object of the same class with this one's contents (copyFrom); null when the
  // class makes no objects or cannot copy.
  virtual AcRxObject* clone() const;
  // Takes the contents of an object of the same class; eNotApplicable by default.
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
  // Equality and order of contents; by default an object equals only itself and
  // has no order.
  virtual bool isEqualTo(const AcRxObject* other) const;
  virtual AcRx::Ordering comparedTo(const AcRxObject* other) const;
  // The protocol extension of class pe for this object (its class's, up the tree).
  AcRxObject* queryX(const AcRxClass* pe) const { return subQueryX(pe); }
  AcRxObject* x(const AcRxClass* pe) const { return queryX(pe); }

 protected:
  virtual AcRxObject* subQueryX(const AcRxClass* pe) const;
};

typedef AcRxObject* (*AcRxCreateFunc)();

class CADHOST_EXPORT AcRxClass : public AcRxObject {
 public:
  AcRxClass(const std::string& name, AcRxClass* parent, int dwgVersion, int maintenanceVersion,
            int proxyFlags, AcRxCreateFunc creator, const std::string& dxfName, const std::string& appName);
  const ACHAR* name() const { return m_name.c_str(); }
  const ACHAR* dxfName() const { return m_dxfName.c_str(); }
  const ACHAR* appName() const { return m_appName.c_str(); }
  AcRxClass* myParent() const { return m_parent; }
  bool isDerivedFrom(const AcRxClass* other) const;
  // A new object of the class; null for an abstract class.
  AcRxObject* create() const { return m_creator ? m_creator() : nullptr; }
  AcRxCreateFunc creator() const { return m_creator; }
  int proxyFlags() const { return m_proxyFlags; }
  int dwgVersion() const { return m_dwgVersion; }
  int maintenanceVersion() const { return m_maintenanceVersion; }
  // Set when a plug-in registered the class (not built into the host).
  bool isCustom() const { return m_custom; }
  void setCustom(bool c) { m_custom = c; }
  AcRxClass* isA() const override;
  static AcRxClass* cast(const AcRxObject* p);

  // Protocol extensions: an object of the extension class pe attached to this class
  // (not owned). addX gives the one it replaces, delX the one it takes off; getX looks
  // at this class only, queryX up the tree too.
  AcRxObject* addX(AcRxClass* pe, AcRxObject* obj);
  AcRxObject* delX(AcRxClass* pe);
  AcRxObject* getX(const AcRxClass* pe) const;
  AcRxObject* queryX(const AcRxClass* pe) const;

 private:
  std::string m_name, m_dxfName, m_appName;
  AcRxClass* m_parent;
  int m_dwgVersion, m_maintenanceVersion, m_proxyFlags;
  AcRxCreateFunc m_creator;
  std::vector<std::pair<AcRxClass*, AcRxObject*>> m_x;
  bool m_custom = false;
};

// A dictionary of host objects by name. The system registry (acrxSysRegistry) is one:
// its entry "ClassDictionary" is the dictionary of every class by name.
class CADHOST_EXPORT AcRxDictionary : public AcRxObject {
 public:
  AcRxDictionary() = default;
  ~AcRxDictionary() override = default;
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  static AcRxDictionary* cast(const AcRxObject* p) {
    return p && p->isKindOf(AcRxDictionary::desc()) ? (AcRxDictionary*)(p) : nullptr;
  }
  AcRxObject* at(const ACHAR* key) const;
  bool has(const ACHAR* key) const { return at(key) != nullptr; }
  int numEntries() const;
  // Stores the object under the key (not owned); the object it replaces, or null.
  // The class dictionary takes no entries this way: classes come from newAcRxClass.
  AcRxObject* atPut(const ACHAR* key, AcRxObject* obj);
  AcRxObject* remove(const ACHAR* key);
  // Every class, in registration order (the class dictionary).
  std::vector<AcRxClass*> classes() const;

  // ---- host internals ----
  void cadhostMakeClassDictionary() { m_classes = true; }

 private:
  std::vector<std::pair<std::string, AcRxObject*>> m_entries;
  bool m_classes = false;
};
CADHOST_EXPORT AcRxDictionary* acrxSysRegistry();
CADHOST_EXPORT AcRxDictionary* acrxClassDictionaryPtr();
#define acrxClassDictionary (acrxClassDictionaryPtr())

// The class of that name, or null.
CADHOST_EXPORT AcRxClass* acrxFindClass(const ACHAR* name);
// The class whose DXF name is that name (the built-in classes answer their DXF entity
// names, "LINE" and so on); null when none.
CADHOST_EXPORT AcRxClass* acrxFindClassByDxfName(const ACHAR* dxfName);
// Registers a class under its parent's name. The same name registered again with the
// same creator gives the registered class; with another creator it is the fatal
// "Class mismatch" abort.
CADHOST_EXPORT AcRxClass* newAcRxClass(const ACHAR* name, const ACHAR* parentName, int dwgVersion,
                                       int maintenanceVersion, int proxyFlags, AcRxCreateFunc creator,
                                       const ACHAR* dxfName, const ACHAR* appName);
// Removes a class registered by a plug-in (built-in classes stay).
CADHOST_EXPORT void deleteAcRxClass(AcRxClass* cls);
CADHOST_EXPORT void acrxBuildClassHierarchy();
// The host's fatal error: reports the message and ends the process.
[[noreturn]] CADHOST_EXPORT void acrx_abort(const ACHAR* format, ...);

// Run-time class members of a host class. desc() looks the class up by name on first
// use and keeps it, so a plug-in's class works once its rxInit has run.
#define ACRX_DECLARE_MEMBERS(CLASS)                          \
 public:                                                     \
  static AcRxClass* desc();                                  \
  AcRxClass* isA() const override;                           \
  static CLASS* cast(const AcRxObject* p) {                  \
    return p && p->isKindOf(CLASS::desc()) ? (CLASS*)(p) : nullptr; \
  }                                                          \
  static void rxInit();                                      \
  static AcRxObject* cadhostCreate();

#define ACRX_DEFINE_MEMBERS_IMPL(CLASS, PARENT, DWGVER, MAINTVER, PROXY, DXFNAME, APPNAME, CREATE) \
  AcRxClass* CLASS::desc() {                                                             \
    static AcRxClass* cls = nullptr;                                                     \
    if (!cls) cls = acrxFindClass(#CLASS);                                               \
    return cls;                                                                          \
  }                                                                                      \
  AcRxClass* CLASS::isA() const { return CLASS::desc(); }                                \
  AcRxObject* CLASS::cadhostCreate() { return CREATE; }                                  \
  void CLASS::rxInit() {                                                                 \
    newAcRxClass(#CLASS, #PARENT, DWGVER, MAINTVER, PROXY, &CLASS::cadhostCreate, DXFNAME, APPNAME); \
  }

// A class whose objects the host can create and file to DXF.
#define ACRX_DXF_DEFINE_MEMBERS(CLASS, PARENT, DWGVER, MAINTVER, PROXY, DXFNAME, APPNAME) \
  ACRX_DEFINE_MEMBERS_IMPL(CLASS, PARENT, DWGVER, MAINTVER, PROXY, #DXFNAME, APPNAME, new CLASS())
// An abstract class: it has a place in the tree but makes no objects.
#define ACRX_NO_CONS_DEFINE_MEMBERS(CLASS, PARENT) \
  ACRX_DEFINE_MEMBERS_IMPL(CLASS, PARENT, 0, 0, 0, "", "", nullptr)
