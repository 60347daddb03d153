// The libcurl calls the suite makes, loading libcurl the first time one is made. Linked
// directly, libcurl and the two dozen libraries it needs (TLS, SSH, LDAP, Kerberos, IDN)
// would be mapped and bound at every start of every program, a quarter of what a run of
// an empty script costs, although most runs never transfer anything.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/Containment.h"

// The definitions below carry libcurl's own names and signatures, so callers include curl.h as
// usual and link against these.
#define QUOR_CURL_API extern "C" __attribute__((visibility("default")))

namespace {

// One pointer per forwarded call. The pointers count only while lib is set, and Lib() hands out
// the table in that state alone, so the wrappers test no single pointer.
struct Curl {
  void* lib = nullptr;
  CURLcode (*global_init)(long);
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL*);
  void (*easy_reset)(CURL*);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  void (*free_)(void*);
  CURLM* (*multi_init)();
  CURLMcode (*multi_cleanup)(CURLM*);
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd*, unsigned, int, int*);
  CURLMcode (*multi_wakeup)(CURLM*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  CURLMcode (*multi_setopt)(CURLM*, CURLMoption, ...);
  CURLSH* (*share_init)();
  CURLSHcode (*share_cleanup)(CURLSH*);
  CURLSHcode (*share_setopt)(CURLSH*, CURLSHoption, ...);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
  CURLU* (*url)();
  void (*url_cleanup)(CURLU*);
  CURLUcode (*url_get)(CURLU*, CURLUPart, char**, unsigned int);
  CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int);
};

// Code kept in a drawing reaches no network, whichever function it went through.
bool Contained() { return plat::Containment::Refuse("network", "reaching the network"); }

template <class F>
bool Bind(void* lib, const char* name, F& f) {
  // dlsym searches lib and its dependencies, not the whole program, so it finds libcurl's function
  // rather than the wrapper of the same name here.
  f = reinterpret_cast<F>(dlsym(lib, name));
  return f != nullptr;
}

// The library with every call bound, or null (said once) when it cannot be loaded.
const Curl* Lib() {
  static Curl c;
  static std::once_flag once;
  // Threads making their first call together wait here until one has finished loading. A failed
  // load also counts as done: it is not tried again, and later calls get null without a second
  // message.
  std::call_once(once, [] {
    // RTLD_NOW settles libcurl's own symbols here rather than in the middle of a transfer, and
    // RTLD_LOCAL keeps its names, which equal the wrappers', out of the global lookup.
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    bool ok = lib != nullptr;
    // The chain stops at the first name not found. A field added to Curl needs its Bind here as
    // well, or it would stay null in a table handed out as complete.
    ok = ok && Bind(lib, "curl_global_init", c.global_init) &&
         Bind(lib, "curl_easy_init", c.easy_init) && Bind(lib, "curl_easy_cleanup", c.easy_cleanup) &&
         Bind(lib, "curl_easy_reset", c.easy_reset) && Bind(lib, "curl_easy_perform", c.easy_perform) &&
         Bind(lib, "curl_easy_setopt", c.easy_setopt) &&
         Bind(lib, "curl_easy_getinfo", c.easy_getinfo) &&
         Bind(lib, "curl_easy_strerror", c.easy_strerror) && Bind(lib, "curl_free", c.free_) &&
         Bind(lib, "curl_multi_init", c.multi_init) &&
         Bind(lib, "curl_multi_cleanup", c.multi_cleanup) &&
         Bind(lib, "curl_multi_add_handle", c.multi_add_handle) &&
         Bind(lib, "curl_multi_remove_handle", c.multi_remove_handle) &&
         Bind(lib, "curl_multi_perform", c.multi_perform) &&
         Bind(lib, "curl_multi_poll", c.multi_poll) &&
         Bind(lib, "curl_multi_wakeup", c.multi_wakeup) &&
         Bind(lib, "curl_multi_info_read", c.multi_info_read) &&
         Bind(lib, "curl_multi_setopt", c.multi_setopt) &&
         Bind(lib, "curl_share_init", c.share_init) &&
         Bind(lib, "curl_share_cleanup", c.share_cleanup) &&
         Bind(lib, "curl_share_setopt", c.share_setopt) &&
         Bind(lib, "curl_slist_append", c.slist_append) &&
         Bind(lib, "curl_slist_free_all", c.slist_free_all) && Bind(lib, "curl_url", c.url) &&
         Bind(lib, "curl_url_cleanup", c.url_cleanup) && Bind(lib, "curl_url_get", c.url_get) &&
         Bind(lib, "curl_url_set", c.url_set);
    if (ok) {
      // Set only once all pointers are bound, as this is what Lib() tests. The handle is not
      // closed after success, so the pointers hold until the process ends.
      c.lib = lib;
    } else {
      std::fprintf(stderr, "libcurl.so.4 could not be loaded (%s): no transfer is possible\n",
                   lib ? "a function is missing" : dlerror());
      if (lib) dlclose(lib);
    }
  });
  return c.lib ? &c : nullptr;
}

// The argument an option of the given type range takes, read from the caller's list.
// Options below 10000 take a long, up to 30000 a pointer (objects and callbacks), up to
// 40000 a curl_off_t, above that a pointer again (blobs).
template <class R, class H, class O>
R ForwardOption(R (*f)(H*, O, ...), H* h, O option, va_list ap) {
  const long kind = static_cast<long>(option);
  // CURLOPT_TIMEOUT (13) is read as a long, CURLOPT_URL (10002) as a pointer and
  // CURLOPT_INFILESIZE_LARGE (30115) as a curl_off_t. Reading the wrong type is undefined, so a
  // caller has to pass 1L, not 1, for a long option.
  if (kind < CURLOPTTYPE_OBJECTPOINT) return f(h, option, va_arg(ap, long));
  if (kind >= CURLOPTTYPE_OFF_T && kind < CURLOPTTYPE_BLOB)
    return f(h, option, va_arg(ap, curl_off_t));
  return f(h, option, va_arg(ap, void*));
}

}  // namespace

QUOR_CURL_API CURLcode curl_global_init(long flags) {
  const Curl* c = Lib();
  return c ? c->global_init(flags) : CURLE_FAILED_INIT;
}
QUOR_CURL_API CURL* curl_easy_init() {
  // Tested before Lib(), so a refused call does not cause libcurl to be loaded.
  if (Contained()) return nullptr;
  const Curl* c = Lib();
  return c ? c->easy_init() : nullptr;
}
QUOR_CURL_API void curl_easy_cleanup(CURL* e) {
  if (const Curl* c = Lib()) c->easy_cleanup(e);
}
QUOR_CURL_API void curl_easy_reset(CURL* e) {
  if (const Curl* c = Lib()) c->easy_reset(e);
}
QUOR_CURL_API CURLcode curl_easy_perform(CURL* e) {
  // Asked again although curl_easy_init asks too, since a handle may have been made before the
  // refusal applied.
  if (Contained()) return CURLE_COULDNT_CONNECT;
  const Curl* c = Lib();
  return c ? c->easy_perform(e) : CURLE_FAILED_INIT;
}
QUOR_CURL_API CURLcode curl_easy_setopt(CURL* e, CURLoption option, ...) {
  const Curl* c = Lib();
  if (!c) return CURLE_FAILED_INIT;
  va_list ap;
  va_start(ap, option);
  // A variadic call cannot be passed on as it is, so its one argument is read out and handed over
  // again with its type.
  const CURLcode r = ForwardOption(c->easy_setopt, e, option, ap);
  va_end(ap);
  return r;
}
// Every piece of information is written through a pointer.
QUOR_CURL_API CURLcode curl_easy_getinfo(CURL* e, CURLINFO info, ...) {
  const Curl* c = Lib();
  if (!c) return CURLE_FAILED_INIT;
  va_list ap;
  va_start(ap, info);
  // Whether the caller passed a long*, a double* or a char**, one void* carries it on. Without the
  // library nothing is written there, so the result code has to be checked first.
  void* out = va_arg(ap, void*);
  va_end(ap);
  return c->easy_getinfo(e, info, out);
}
QUOR_CURL_API const char* curl_easy_strerror(CURLcode code) {
  const Curl* c = Lib();
  return c ? c->easy_strerror(code) : "libcurl could not be loaded";
}
// Strings from curl_url_get come from libcurl's allocator and have to go back through here, not
// through free().
QUOR_CURL_API void curl_free(void* p) {
  if (const Curl* c = Lib()) c->free_(p);
}
// No refusal is needed here: an empty multi handle transfers nothing, and curl_multi_add_handle
// turns easy handles away.
QUOR_CURL_API CURLM* curl_multi_init() {
  const Curl* c = Lib();
  return c ? c->multi_init() : nullptr;
}
QUOR_CURL_API CURLMcode curl_multi_cleanup(CURLM* m) {
  const Curl* c = Lib();
  return c ? c->multi_cleanup(m) : CURLM_BAD_HANDLE;
}
QUOR_CURL_API CURLMcode curl_multi_add_handle(CURLM* m, CURL* e) {
  if (Contained()) return CURLM_BAD_EASY_HANDLE;
  const Curl* c = Lib();
  return c ? c->multi_add_handle(m, e) : CURLM_BAD_HANDLE;
}
QUOR_CURL_API CURLMcode curl_multi_remove_handle(CURLM* m, CURL* e) {
  const Curl* c = Lib();
  return c ? c->multi_remove_handle(m, e) : CURLM_BAD_HANDLE;
}
QUOR_CURL_API CURLMcode curl_multi_perform(CURLM* m, int* running) {
  const Curl* c = Lib();
  return c ? c->multi_perform(m, running) : CURLM_BAD_HANDLE;
}
QUOR_CURL_API CURLMcode curl_multi_poll(CURLM* m, struct curl_waitfd* fds, unsigned n, int ms,
                                        int* ready) {
  const Curl* c = Lib();
  return c ? c->multi_poll(m, fds, n, ms, ready) : CURLM_BAD_HANDLE;
}
QUOR_CURL_API CURLMcode curl_multi_wakeup(CURLM* m) {
  const Curl* c = Lib();
  return c ? c->multi_wakeup(m) : CURLM_BAD_HANDLE;
}
// Null stands for no message waiting as well as for no library; in the second case left is not
// written.
QUOR_CURL_API CURLMsg* curl_multi_info_read(CURLM* m, int* left) {
  const Curl* c = Lib();
  return c ? c->multi_info_read(m, left) : nullptr;
}
QUOR_CURL_API CURLMcode curl_multi_setopt(CURLM* m, CURLMoption option, ...) {
  const Curl* c = Lib();
  if (!c) return CURLM_BAD_HANDLE;
  va_list ap;
  va_start(ap, option);
  // Multi options use the same ranges: CURLMOPT_MAXCONNECTS (6) takes a long,
  // CURLMOPT_SOCKETFUNCTION (20001) a pointer.
  const CURLMcode r = ForwardOption(c->multi_setopt, m, option, ap);
  va_end(ap);
  return r;
}
QUOR_CURL_API CURLSH* curl_share_init() {
  const Curl* c = Lib();
  return c ? c->share_init() : nullptr;
}
QUOR_CURL_API CURLSHcode curl_share_cleanup(CURLSH* s) {
  const Curl* c = Lib();
  return c ? c->share_cleanup(s) : CURLSHE_INVALID;
}
// Sharing and unsharing take an int, the lock callbacks and their data a pointer.
QUOR_CURL_API CURLSHcode curl_share_setopt(CURLSH* s, CURLSHoption option, ...) {
  const Curl* c = Lib();
  if (!c) return CURLSHE_INVALID;
  va_list ap;
  va_start(ap, option);
  CURLSHcode r;
  // Share options are numbered 1, 2, 3 and so on without type ranges, so ForwardOption would read
  // each as a long; the type is picked by name instead.
  if (option == CURLSHOPT_SHARE || option == CURLSHOPT_UNSHARE)
    r = c->share_setopt(s, option, va_arg(ap, int));
  else
    r = c->share_setopt(s, option, va_arg(ap, void*));
  va_end(ap);
  return r;
}
QUOR_CURL_API curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  const Curl* c = Lib();
  // As in curl, null means nothing was appended and the old list still belongs to the caller, who
  // must not overwrite its pointer before checking the result.
  return c ? c->slist_append(list, text) : nullptr;
}
QUOR_CURL_API void curl_slist_free_all(curl_slist* list) {
  if (const Curl* c = Lib()) c->slist_free_all(list);
}
QUOR_CURL_API CURLU* curl_url() {
  const Curl* c = Lib();
  return c ? c->url() : nullptr;
}
QUOR_CURL_API void curl_url_cleanup(CURLU* u) {
  if (const Curl* c = Lib()) c->url_cleanup(u);
}
QUOR_CURL_API CURLUcode curl_url_get(CURLU* u, CURLUPart what, char** part,
                                     unsigned int flags) {
  const Curl* c = Lib();
  // On success the string in part is the caller's, to be released with curl_free; without the
  // library part is not written.
  return c ? c->url_get(u, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}
QUOR_CURL_API CURLUcode curl_url_set(CURLU* u, CURLUPart what, const char* part,
                                     unsigned int flags) {
  const Curl* c = Lib();
  return c ? c->url_set(u, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}
