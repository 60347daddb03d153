#pragma once
// Run-time classes in the class library's manner: each serialisable class has one
// CRuntimeClass record (name, schema, base, factory), and records register by name so
// that an archive can create the object a stored class name stands for.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/PlatformExport.h"

namespace plat {

class CArchive;
class CObject;

// The schema word is stored as 16 bits; a class whose schema carries this flag reads
// older schemas too and asks the archive which one it got (CArchive::GetObjectSchema).
inline constexpr uint32_t VERSIONABLE_SCHEMA = 0x80000000u;

struct PLATFORM_EXPORT CRuntimeClass {
  const char* m_lpszClassName;
  uint32_t m_wSchema;
  CObject* (*m_pfnCreateObject)();  // null for classes that cannot be created by name
  const CRuntimeClass* m_pBaseClass;

  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  bool IsDerivedFrom(const CRuntimeClass* base) const;

  // The registered class of that exact name, or null.
  static const CRuntimeClass* FromName(std::string_view name);
  // A new object of the registered class of that name (caller owns), or null.
  static CObject* CreateObject(std::string_view name);
  // Adds a class to the name registry; a later class of the same name replaces it.
  static void Register(const CRuntimeClass* cls);
  static void Unregister(const CRuntimeClass* cls);
};

// Registers a class record for the lifetime of the registrar (a static object per class).
struct PLATFORM_EXPORT CClassRegistrar {
  explicit CClassRegistrar(const CRuntimeClass* cls) : cls_(cls) { CRuntimeClass::Register(cls); }
  ~CClassRegistrar() { CRuntimeClass::Unregister(cls_); }
  CClassRegistrar(const CClassRegistrar&) = delete;
  CClassRegistrar& operator=(const CClassRegistrar&) = delete;

 private:
  const CRuntimeClass* cls_;
};

class PLATFORM_EXPORT CObject {
 public:
  virtual ~CObject();
  virtual const CRuntimeClass* GetRuntimeClass() const;
  // Writes or reads the object's fields by the archive's direction.
  virtual void Serialize(CArchive& ar);
  bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
  bool IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

  static const CRuntimeClass classCObject;
  static const CRuntimeClass* GetThisClass() { return &classCObject; }
};

}  // namespace plat

#define PLAT_RUNTIME_CLASS(cls) (cls::GetThisClass())

// In the class body: a class that archives store and create by name.
#define PLAT_DECLARE_SERIAL(cls)                                             \
 public:                                                                     \
  static const ::plat::CRuntimeClass class##cls;                             \
  static const ::plat::CRuntimeClass* GetThisClass() { return &class##cls; } \
  const ::plat::CRuntimeClass* GetRuntimeClass() const override;             \
  static ::plat::CObject* CreateObject();

// In one source file of the class's library.
#define PLAT_IMPLEMENT_SERIAL(cls, base, schema)                                                \
  ::plat::CObject* cls::CreateObject() { return new cls; }                                      \
  const ::plat::CRuntimeClass cls::class##cls = {#cls, static_cast<uint32_t>(schema),           \
                                                 &cls::CreateObject, PLAT_RUNTIME_CLASS(base)}; \
  const ::plat::CRuntimeClass* cls::GetRuntimeClass() const { return &cls::class##cls; }        \
  static const ::plat::CClassRegistrar quor_registrar_##cls(&cls::class##cls);
