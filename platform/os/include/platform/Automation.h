#pragma once
// Automation objects as one program hands them to another's code: reference-counted
// interfaces asked for by name. The object's owner decides its lifetime; references
// count who still holds it, so a holder that forgets to release shows up.
#include <cstdint>

namespace plat {

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// An interface's id is its name; each interface class names itself in kIid.
using REFIID = const char*;

class IUnknown {
 public:
  static constexpr const char* kIid = "IUnknown";
  // S_OK with a new reference in out, E_NOINTERFACE (out null) when the object has no
  // such interface, E_POINTER for a null out.
  virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

class IDispatch : public IUnknown {
 public:
  static constexpr const char* kIid = "IDispatch";

 protected:
  ~IDispatch() = default;
};

// QueryInterface typed by the interface asked for.
template <class T>
HRESULT QueryInterfaceAs(IUnknown* from, T** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!from) return E_POINTER;
  return from->QueryInterface(T::kIid, reinterpret_cast<void**>(out));
}

}  // namespace plat
