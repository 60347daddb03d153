#pragma once
// Small entity types for the entity-base tests: a point-like entity with a box, a text
// form and a record of its own, and an entity that carries a list (for nesting).
#include <string>

#include "QuorView/ArchiveText.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "QuorView/JImageArray.h"
#include "platform/Archive.h"

namespace entitytest {

// Counts live instances, so tests see which entities a list deleted.
class Probe : public JImage {
 public:
  Probe() { ++alive; }
  explicit Probe(double x) : x_(x) { ++alive; }
  Probe(const Probe& o) : JImage(o), x_(o.x_) { ++alive; }
  ~Probe() override { --alive; }

  static std::string desc() { return "PROBE"; }
  static JImage* Make() { return new Probe; }
  static void Register() { JDatabase::newJImageRxClass(desc(), &Make); }

  std::string IsA() const override { return desc(); }
  JImage* clone() const override { return new Probe(*this); }
  int ESerialize(plat::CArchive& ar) override {
    if (!JImage::ESerialize(ar)) return 0;
    if (ar.IsStoring())
      ar << x_;
    else
      ar >> x_;
    return 1;
  }
  JBoundingBox GetBox() override {
    return JBoundingBox(JPoint3d(x_, 0, 0), JPoint3d(x_ + 1, 1, 1));
  }
  JRect GetRect() override { return JRect(x_, 1, x_ + 1, 0); }
  std::string GetDataToString() override { return "PROBE=|=" + std::to_string(x_); }
  int SetDataByString(const std::string& text) override {
    const std::size_t at = text.find("=|=");
    x_ = at == std::string::npos ? 0 : std::stod(text.substr(at + 3));
    return 1;
  }

  double x() const { return x_; }
  static inline int alive = 0;

 private:
  double x_ = 0;
};

// An entity holding an entity list in its record, as block definitions do.
class Nest : public JImage {
 public:
  static std::string desc() { return "NEST"; }
  static JImage* Make() { return new Nest; }
  static void Register() { JDatabase::newJImageRxClass(desc(), &Make); }
  std::string IsA() const override { return desc(); }
  JImage* clone() const override { return new Nest(*this); }
  int ESerialize(plat::CArchive& ar) override {
    if (!JImage::ESerialize(ar)) return 0;
    return inner.ESerialize(ar, nullptr);
  }
  JImageArray inner;
};

// The x of a probe, or -1 when there is no entity.
inline double XOf(JImage* e) { return e ? static_cast<Probe*>(e)->x() : -1; }

}  // namespace entitytest
