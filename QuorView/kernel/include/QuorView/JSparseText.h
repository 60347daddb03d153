#pragma once
// A text member that is almost always empty: one pointer wide, with the text on the heap
// only once it is set. Points and vertices carry such texts by the million, where four
// empty std::string members would be most of their size. Reads as a const std::string&;
// assigned from any text.
#include <iosfwd>
#include <memory>
#include <string>

class JSparseText {
 public:
  JSparseText() = default;
  explicit JSparseText(std::string s) { assign(std::move(s)); }
  JSparseText(const JSparseText& o) { if (o.p_) p_ = std::make_unique<std::string>(*o.p_); }
  JSparseText(JSparseText&& o) noexcept = default;
  JSparseText& operator=(const JSparseText& o) {
    // Most texts are empty: no temporary string for them.
    if (!o.p_)
      p_.reset();
    else if (this != &o)
      assign(*o.p_);
    return *this;
  }
  JSparseText& operator=(JSparseText&& o) noexcept = default;
  JSparseText& operator=(const std::string& s) {
    assign(s);
    return *this;
  }
  JSparseText& operator=(std::string&& s) {
    assign(std::move(s));
    return *this;
  }
  JSparseText& operator=(const char* s) {
    assign(s ? std::string(s) : std::string());
    return *this;
  }

  const std::string& str() const { return p_ ? *p_ : Empty(); }
  // Implicit: callers read the member as the std::string it used to be.
  operator const std::string&() const { return str(); }  // NOLINT
  bool empty() const { return !p_; }
  std::size_t size() const { return p_ ? p_->size() : 0; }
  std::size_t length() const { return size(); }
  const char* c_str() const { return str().c_str(); }
  void clear() { p_.reset(); }

 private:
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }
  void assign(std::string s) {
    if (s.empty())
      p_.reset();
    else if (p_)
      *p_ = std::move(s);
    else
      p_ = std::make_unique<std::string>(std::move(s));
  }

  std::unique_ptr<std::string> p_;
};

// The reversed forms and != come from these.
inline bool operator==(const JSparseText& a, const JSparseText& b) { return a.str() == b.str(); }
inline bool operator==(const JSparseText& a, const std::string& b) { return a.str() == b; }
inline bool operator==(const JSparseText& a, const char* b) { return a.str() == b; }
inline std::string operator+(const JSparseText& a, const JSparseText& b) { return a.str() + b.str(); }
inline std::string operator+(const JSparseText& a, const std::string& b) { return a.str() + b; }
inline std::string operator+(const std::string& a, const JSparseText& b) { return a + b.str(); }
inline std::string operator+(const JSparseText& a, const char* b) { return a.str() + b; }
inline std::string operator+(const char* a, const JSparseText& b) { return a + b.str(); }
inline std::ostream& operator<<(std::ostream& os, const JSparseText& t) { return os << t.str(); }
