/*
 * Holds the run-time class registry and the object methods that rest on it. Registration stores a
 * class object under its name and in a list that keeps registration order; look-ups by class name
 * or DXF name first make sure the built-in classes are there. An object reaches its class through
 * isA(), and type tests and extension queries climb the parent pointers from there. Parents are
 * resolved once, at registration, so a parent has to be registered before its children.
 */
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <strings.h>
#include "cadhost/AcRxClass.h"

namespace {
// byName and order hold the same pointers: registration adds to both and deletion takes from both,
// which keeps numEntries() in step with what at() can find.
struct ClassRegistry {
  std::map<std::string, AcRxClass*> byName;
  std::vector<AcRxClass*> order;
  // Classes taken out of the registry: kept for the objects that still ask isA().
  std::vector<AcRxClass*> retired;
};
// Built on the first call, so a static initialiser in another source file can register a class
// whatever the initialisation order.
ClassRegistry& classRegistry() {
  static ClassRegistry* r = new ClassRegistry;  // lives to process exit: classes outlast static objects
  return *r;
}
}  // namespace

AcRxClass::AcRxClass(const std::string& name, AcRxClass* parent, int dwgVersion, int maintenanceVersion,
                     int proxyFlags, AcRxCreateFunc creator, const std::string& dxfName, const std::string& appName)
    : m_name(name), m_dxfName(dxfName), m_appName(appName), m_parent(parent), m_dwgVersion(dwgVersion),
      m_maintenanceVersion(maintenanceVersion), m_proxyFlags(proxyFlags), m_creator(creator) {}

// A class counts as derived from itself. A null argument gives false, since the walk ends before a
// null is compared.
bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
  for (const AcRxClass* c = this; c; c = c->m_parent)
    if (c == other) return true;
  return false;
}

AcRxClass* AcRxClass::isA() const { return acrxFindClass("AcRxClass"); }

// A failed look-up leaves cls null, so the next call tries again; only a found class is
// remembered.
AcRxClass* AcRxObject::desc() {
  static AcRxClass* cls = nullptr;
  if (!cls) cls = acrxFindClass("AcRxObject");
  return cls;
}
AcRxClass* AcRxObject::isA() const { return AcRxObject::desc(); }
bool AcRxObject::isKindOf(const AcRxClass* cls) const {
  AcRxClass* mine = isA();
  return mine && cls && mine->isDerivedFrom(cls);
}

AcRxClass* AcRxClass::cast(const AcRxObject* p) {
  return p && p->isKindOf(acrxFindClass("AcRxClass")) ? static_cast<AcRxClass*>(const_cast<AcRxObject*>(p)) : nullptr;
}

// Returns the object it displaced, which the caller must deal with, as nothing is deleted here.
// Null means a new entry or a null pe.
AcRxObject* AcRxClass::addX(AcRxClass* pe, AcRxObject* obj) {
  if (!pe) return nullptr;
  for (auto& e : m_x)
    if (e.first == pe) {
      AcRxObject* old = e.second;
      e.second = obj;
      return old;
    }
  m_x.push_back({pe, obj});
  return nullptr;
}

AcRxObject* AcRxClass::delX(AcRxClass* pe) {
  for (auto it = m_x.begin(); it != m_x.end(); ++it)
    if (it->first == pe) {
      AcRxObject* old = it->second;
      m_x.erase(it);
      return old;
    }
  return nullptr;
}

AcRxObject* AcRxClass::getX(const AcRxClass* pe) const {
  for (const auto& e : m_x)
    if (e.first == pe) return e.second;
  return nullptr;
}

// The nearest class wins: an extension on AcDbLine hides one on AcDbCurve or AcDbEntity for the
// same pe. An entry holding a null object does not stop the climb.
AcRxObject* AcRxClass::queryX(const AcRxClass* pe) const {
  for (const AcRxClass* c = this; c; c = c->m_parent)
    if (AcRxObject* o = c->getX(pe)) return o;
  return nullptr;
}

AcRxObject* AcRxObject::subQueryX(const AcRxClass* pe) const {
  AcRxClass* c = isA();
  return c ? c->queryX(pe) : nullptr;
}

// The class's creator makes an empty object and copyFrom fills it; a copy that fails is deleted so
// that no half-filled object gets out.
AcRxObject* AcRxObject::clone() const {
  AcRxClass* c = isA();
  AcRxObject* copy = c ? c->create() : nullptr;
  if (copy && copy->copyFrom(this) != Acad::eOk) {
    delete copy;
    copy = nullptr;
  }
  return copy;
}

// The default refuses, so clone() gives null for a class that does not override this.
Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject*) { return Acad::eNotApplicable; }
bool AcRxObject::isEqualTo(const AcRxObject* other) const { return other == this; }
AcRx::Ordering AcRxObject::comparedTo(const AcRxObject*) const { return AcRx::kNotOrderable; }

AcRxClass* AcRxDictionary::desc() {
  static AcRxClass* cls = nullptr;
  if (!cls) cls = acrxFindClass("AcRxDictionary");
  return cls;
}
AcRxClass* AcRxDictionary::isA() const { return AcRxDictionary::desc(); }

AcRxObject* AcRxDictionary::at(const ACHAR* key) const {
  if (!key) return nullptr;
  if (m_classes) return acrxFindClass(key);
  for (const auto& e : m_entries)
    if (e.first == key) return e.second;
  return nullptr;
}
int AcRxDictionary::numEntries() const {
  return m_classes ? static_cast<int>(classRegistry().order.size()) : static_cast<int>(m_entries.size());
}
// The class dictionary takes no entries by hand: its content is the registry itself. Null
// therefore means either a refusal or a key that was new.
AcRxObject* AcRxDictionary::atPut(const ACHAR* key, AcRxObject* obj) {
  if (!key || m_classes) return nullptr;
  for (auto& e : m_entries)
    if (e.first == key) {
      AcRxObject* old = e.second;
      e.second = obj;
      return old;
    }
  m_entries.push_back({key, obj});
  return nullptr;
}
AcRxObject* AcRxDictionary::remove(const ACHAR* key) {
  if (!key || m_classes) return nullptr;
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
    if (it->first == key) {
      AcRxObject* old = it->second;
      m_entries.erase(it);
      return old;
    }
  return nullptr;
}
// Returns a copy, so a caller may register or delete classes while going through it.
std::vector<AcRxClass*> AcRxDictionary::classes() const { return classRegistry().order; }
AcRxDictionary* acrxClassDictionaryPtr() {
  static AcRxDictionary* d = [] {
    auto* dict = new AcRxDictionary;  // lives to process exit, as the classes do
    dict->cadhostMakeClassDictionary();
    return dict;
  }();
  return d;
}
AcRxDictionary* acrxSysRegistry() {
  static AcRxDictionary* r = [] {
    auto* reg = new AcRxDictionary;
    reg->atPut("ClassDictionary", acrxClassDictionaryPtr());
    return reg;
  }();
  return r;
}

void cadhostRegisterBuiltInClasses();

// Registration runs even for a null name. The null test must come before find(), which would build
// a std::string from it.
AcRxClass* acrxFindClass(const ACHAR* name) {
  cadhostRegisterBuiltInClasses();
  if (!name) return nullptr;
  auto it = classRegistry().byName.find(name);
  return it == classRegistry().byName.end() ? nullptr : it->second;
}

// Case is ignored and the first registered class wins where several share a name: "VERTEX" gives
// AcDb2dVertex. The empty name is refused because classes without a DXF name carry "".
AcRxClass* acrxFindClassByDxfName(const ACHAR* dxfName) {
  cadhostRegisterBuiltInClasses();
  if (!dxfName || !*dxfName) return nullptr;
  for (AcRxClass* c : classRegistry().order)
    if (strcasecmp(c->dxfName(), dxfName) == 0) return c;
  return nullptr;
}

// Registration without the built-in bootstrap (used by it).
AcRxClass* cadhostNewClass(const ACHAR* name, const ACHAR* parentName, int dwgVersion, int maintenanceVersion,
                           int proxyFlags, AcRxCreateFunc creator, const ACHAR* dxfName, const ACHAR* appName,
                           bool custom) {
  ClassRegistry& r = classRegistry();
  auto it = r.byName.find(name);
  if (it != r.byName.end()) {
    // Registering a name again with the same creator returns the existing class and ignores the
    // other arguments. A different creator means two types claim one name, and the process ends.
    if (it->second->creator() != creator) acrx_abort("Class mismatch");
    return it->second;
  }
  // A parent name that is not registered yet leaves this null without an error, and the class then
  // stands as a root.
  AcRxClass* parent = nullptr;
  if (parentName && *parentName) {
    auto p = r.byName.find(parentName);
    if (p != r.byName.end()) parent = p->second;
  }
  auto* cls = new AcRxClass(name, parent, dwgVersion, maintenanceVersion, proxyFlags, creator,
                            dxfName ? dxfName : "", appName ? appName : "");
  cls->setCustom(custom);
  r.byName[name] = cls;
  r.order.push_back(cls);
  return cls;
}

// The built-ins go first so that parent names such as "AcDbEntity" resolve. Classes made here are
// marked custom, which is what lets deleteAcRxClass remove them.
AcRxClass* newAcRxClass(const ACHAR* name, const ACHAR* parentName, int dwgVersion, int maintenanceVersion,
                        int proxyFlags, AcRxCreateFunc creator, const ACHAR* dxfName, const ACHAR* appName) {
  cadhostRegisterBuiltInClasses();
  return cadhostNewClass(name, parentName, dwgVersion, maintenanceVersion, proxyFlags, creator, dxfName, appName,
                         true);
}

// Built-in classes are left alone. Derived classes keep their parent pointer to the removed class,
// another reason for it to stay allocated.
void deleteAcRxClass(AcRxClass* cls) {
  if (!cls || !cls->isCustom()) return;
  ClassRegistry& r = classRegistry();
  r.byName.erase(cls->name());
  for (auto it = r.order.begin(); it != r.order.end(); ++it)
    if (*it == cls) {
      r.order.erase(it);
      break;
    }
  // The class object itself is kept: objects of it may still be alive and ask isA().
  r.retired.push_back(cls);
}

// Nothing is left to build, because cadhostNewClass links each parent as it registers.
void acrxBuildClassHierarchy() {}

void acrx_abort(const ACHAR* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::fputs("fatal: ", stderr);
  std::vfprintf(stderr, format, ap);
  std::fputc('\n', stderr);
  va_end(ap);
  std::abort();
}
