#pragma once
// The process-wide table through which the deliverables call one another by name:
// functions and command words, the shared parameter, result, object and function-item
// slots a run hands over, and named calculation objects left by one module for another.
// The global settings object holds one registry and exposes these members unchanged.
// Used from the user-interface thread only; it takes no lock.
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CFunctionRegistry {
 public:
  // A registered function takes its arguments from the parameter list and answers
  // through the result list.
  using Function = void (*)();
  // Destroys a calculation object through its own type.
  using CalcDeleter = void (*)(void*);

  CFunctionRegistry();
  CFunctionRegistry(const CFunctionRegistry&) = delete;
  CFunctionRegistry& operator=(const CFunctionRegistry&) = delete;
  ~CFunctionRegistry();

  // ---- registration and look-up ----
  // With bCheck set an existing name stays and "" is returned; otherwise the name.
  std::string AddFunction(const std::string& sName, Function pFunc, int bCheck = 0);
  int AddCmd(const std::string& sCmd, const std::string& sFunction);
  int HasFunction(const std::string& sName) const;
  int DelFunction(const std::string& sName, int bPrefix = 0);
  int DelFunction(const std::vector<std::string>& aryName, int bPrefix = 0);
  void GetAllFunction(std::vector<std::string>& aryName) const;
  // The command words (upper case) with the names they stand for; removing one answers
  // 1 when it was there.
  void GetAllCmd(std::vector<std::pair<std::string, std::string>>& aryCmd) const;
  int DelCmd(const std::string& sCmd);

  // Text after each ">" in the name becomes the first parameters. Returns 1 when a
  // registered function ran, also when it was reached through a command word.
  int RunFunction(const std::string& sName, const std::vector<std::string>& aryParam,
                  void* pObject = nullptr, int nDepth = 1);
  int RunFunction(const std::string& sName, const std::string& s1 = std::string(),
                  const std::string& s2 = std::string(), const std::string& s3 = std::string(),
                  const std::string& s4 = std::string(), const std::string& s5 = std::string(),
                  const std::string& s6 = std::string());

  // Name + separator + parameters. Returns "" when a parameter holds the separator,
  // since the run would split it into different parameters.
  static std::string MergeFunParam(const std::string& sName, const std::string& sParam,
                                   const std::string& sSep = ">");
  static std::string MergeFunParam(const std::string& sName,
                                   const std::vector<std::string>& aryParam,
                                   const std::string& sSep = ">");
  std::string GetRunFunction() const { return m_aryFrame[m_nRunDepth].sRunFunction; }
  // For callers that call one name many times: the function registered under exactly
  // that name (no command words, no ">" parts), or null; and a counter that changes
  // whenever a registration does, so that a caller's cached look-up can be checked.
  Function FindFunction(const std::string& sName) const;
  unsigned long long GetGeneration() const { return m_nGeneration; }
  // Runs a function found with FindFunction as RunFunction would under sName. The
  // parameters are taken, not copied: the list comes back holding other texts.
  int RunFound(Function pFunc, const std::string& sName, std::vector<std::string>& aryParam);

  // ---- parameters of the function being run ----
  std::string GetParameter(int nIndex) const;
  void GetParameter(std::vector<std::string>& aryParam) const;
  int SetParameter();
  int SetParameter(const std::string& sText, int nIndex = -1);
  int AddParameter(const std::string& sText, int nIndex = -1);

  // ---- results of the last run ----
  int SetResult(const std::string& sText);
  int SetResult(const std::vector<std::string>& aryResult);
  int SetResult(const std::string& sText, int nIndex);
  int AddResult(const std::string& sText);
  std::string GetResult(int nIndex) const;
  // The same result without a copy; an empty text when out of range. Valid until the
  // next run or result change.
  const std::string& GetResultRef(int nIndex) const {
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_nResult) return EmptyText();
    return m_aryResult[nIndex];
  }
  int GetResultCount() const { return static_cast<int>(m_nResult); }

  // ---- object slot and function items (never owned) ----
  void* GetObject() const { return m_pObject; }
  void SetObject(void* pObject) { m_pObject = pObject; }
  int AddFunctionItem(void* pItem);
  void* GetFunctionItem(int nIndex) const;
  void RemoveFunctionItem() { m_aryFunctionItem.clear(); }
  int SetFunctionItem(void* pItem);

  // ---- calculation objects ----
  // The registry owns an object stored with a deleter and destroys it through that
  // deleter when it is released; a null deleter leaves the object with its owner.
  int AddCalc(const std::string& sName, void* pObject, CalcDeleter pDeleter, int bCheck = 0);
  template <class T>
  int AddCalc(const std::string& sName, T* pObject, int bCheck = 0) {
    static_assert(!std::is_void_v<std::remove_cv_t<T>>,
                  "an untyped object needs a deleter (or nullptr for one the registry "
                  "must not free)");
    static_assert(sizeof(T) > 0, "the object's type must be complete");
    using U = std::remove_cv_t<T>;
    return AddCalc(
        sName, const_cast<U*>(pObject), [](void* p) { delete static_cast<U*>(p); }, bCheck);
  }
  int HasCalc(const std::string& sName) const;
  void* GetCalc(const std::string& sName) const;
  // Without the prefix flag the entry goes and its object stays with the caller; with
  // it every entry whose name begins with the text goes and its object is released.
  int DelCalc(const std::string& sName, int bPrefix = 0);
  int DelAllCalc();

 private:
  struct CalcEntry {
    void* pObject = nullptr;
    CalcDeleter pDeleter = nullptr;
  };

  // The parameters and name of one run depth; the first is outside any run, where the
  // name stays empty and the parameters are those a caller set before running.
  struct Frame {
    std::vector<std::string> aryParam;
    std::string sRunFunction;
  };

  static const std::string& EmptyText();
  QUORSTD_LOCAL int Run(const std::string& sName, const std::vector<std::string>* pExtra,
                        void* pObject, int nDepth);
  QUORSTD_LOCAL int Invoke(Function pFunc, const std::string& sName,
                           std::string::size_type nFirst,
                           const std::vector<std::string>* pExtra, void* pObject);
  QUORSTD_LOCAL Frame& NextFrame();
  QUORSTD_LOCAL void AddFrame();
  QUORSTD_LOCAL int Call(Function pFunc, void* pObject);
  std::vector<std::string>& Params() { return m_aryFrame[m_nRunDepth].aryParam; }
  const std::vector<std::string>& Params() const { return m_aryFrame[m_nRunDepth].aryParam; }
  QUORSTD_LOCAL void ClearResults();
  QUORSTD_LOCAL void AppendResult(const std::string& sText);
  unsigned long long m_nGeneration = 0;

  std::unordered_map<std::string, Function> m_mapFunc;
  std::unordered_map<std::string, std::string> m_mapCmd;
  // Each run fills the frame above the current one, so a nested run leaves its caller's
  // frame as it was and nothing needs saving or putting back. Kept between runs so that
  // calls in a loop reuse the texts' capacity.
  std::vector<Frame> m_aryFrame = std::vector<Frame>(1);
  size_t m_nRunDepth = 0;
  // The first m_nResult texts are the results; those after them are kept for their
  // capacity.
  std::vector<std::string> m_aryResult;
  size_t m_nResult = 0;
  void* m_pObject = nullptr;
  std::vector<void*> m_aryFunctionItem;
  std::unordered_map<std::string, CalcEntry> m_mapCalc;
};
