// Stored records of every library: the first byte chooses the record class, the rest
// is read as that class's archive record (with its forms where it has several).
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "EntitySamples.h"
#include "FuzzSupport.h"
#include "QuorFrame/CallJScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JScriptArray.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorGrid/CCellID.h"
#include "QuorGrid/CTableLine.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/CellParam.h"
#include "QuorGrid/CellParamArray.h"
#include "QuorGrid/RowCell.h"
#include "QuorGrid/sCellText.h"
#include "QuorGrid/sUnion.h"
#include "QuorStd/BillItem.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/BillRecordArray.h"
#include "QuorStd/CDoubleArray.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/JFont.h"
#include "QuorStd/JFontArray.h"
#include "QuorStd/JLayer.h"
#include "QuorStd/JLayerArray.h"
#include "QuorView/ImageSetup.h"
#include "QuorView/ImageSetupArray.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JCamera.h"
#include "QuorView/JDimScale.h"
#include "QuorView/JDimScaleArray.h"
#include "QuorView/JDimStyle.h"
#include "QuorView/JFace3d.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JMaterial.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JQuat.h"
#include "QuorView/JRect.h"
#include "QuorView/JVectorArray.h"
#include "QuorView/JVertexArray.h"
#include "QuorView/JXRef.h"

namespace {

// A table pairs each record class, or each form of one, with a function that stores a sample and a
// function that loads a record. The position in the table is the selector: the seed routine puts
// the index before each sample, and the entry point takes the first input byte modulo the table
// size to pick the loader. Three templates build the entries, for default values, filled values
// and drawing entities. Loaded values are thrown away, so a run checks only that reading ends
// normally or with a standard exception.
struct Kind {
  const char* name;
  // Run only while seeds are made; the selector byte is not part of its result but is added by the
  // seed routine.
  std::function<std::string()> sample;           // a stored record of the class
  // Expects the archive in load mode, placed at the start of the record and past the selector
  // byte. May throw on damaged data; the entry point catches standard exceptions.
  std::function<void(plat::CArchive&)> load;      // reads one record of the class
};

// A class whose record is ESerialize(ar, extra...).
template <class T, class... Extra>
Kind Record(const char* name, Extra... extra) {
  // Both lambdas capture the extra arguments by value, because they are stored in the table and
  // run long after this call has returned. The same arguments go to storing and loading, so a
  // sample is always read in the form it was written in.
  return Kind{name,
              [=] {
                T value{};
                return quorfuzz::Stored([&](plat::CArchive& ar) { value.ESerialize(ar, extra...); });
              },
              [=](plat::CArchive& ar) {
                // A new value for each call, so nothing read from one input carries over into the
                // next.
                T value{};
                value.ESerialize(ar, extra...);
              }};
}

// A record whose sample is made from a filled value.
template <class T, class Fill, class... Extra>
Kind Filled(const char* name, Fill fill, Extra... extra) {
  // Takes the loader from Record unchanged and replaces only the sample, so filled and default
  // entries read their input in the same way.
  Kind k = Record<T>(name, extra...);
  // The fill function is held by value in a lambda that is not mutable, so it must be callable as
  // const; the lambdas in the table are.
  k.sample = [=] {
    T value{};
    fill(value);
    return quorfuzz::Stored([&](plat::CArchive& ar) { value.ESerialize(ar, extra...); });
  };
  return k;
}

// An entity read through its class's record.
template <class T>
Kind Entity(const char* name) {
  // These lambdas capture nothing: the class comes from the template argument, and the entity
  // record takes no extra arguments.
  return Kind{name,
              [] {
                JImageArray list;
                quorfuzz::FillEntities(list, true);
                // Uses the first entity in the list that is a T. The dynamic_cast also accepts
                // classes derived from T, so the order of the list decides which one is stored.
                // The entity is stored while the list still exists.
                for (int i = 0; i < list.GetSize(); ++i)
                  if (auto* e = dynamic_cast<T*>(list[i]))
                    return quorfuzz::Stored([&](plat::CArchive& ar) { e->ESerialize(ar); });
                // With no matching entity in the filled list, the sample falls back to a
                // default-constructed T, so the entry still gets a seed.
                T value;
                return quorfuzz::Stored([&](plat::CArchive& ar) { value.ESerialize(ar); });
              },
              [](plat::CArchive& ar) {
                T value;
                value.ESerialize(ar);
              }};
}

// Builds the table on the first call and returns the same object afterwards, so the cost is paid
// once and references to entries stay valid between runs.
const std::vector<Kind>& Kinds() {
  // The order is part of the input format, since the first byte is an index: 0 is BillItem and 10
  // is ImageSetup-1. Inserting or moving an entry makes existing inputs load as another class.
  // Appending keeps the meaning of bytes below the old size, though larger bytes wrap differently.
  // One byte reaches at most 256 entries.
  static const std::vector<Kind> kinds = {
      // base library
      Record<BillItem>("BillItem"),
      Filled<BillRecord>("BillRecord", [](BillRecord& r) { r.resize(2); }),
      Record<BillRecordArray>("BillRecordArray"),
      Filled<CDoubleArray>("CDoubleArray", [](CDoubleArray& a) { a = {1.5, -2, 1e300}; }),
      Filled<CIntArray>("CIntArray", [](CIntArray& a) { a = {1, -2, 3}; }),
      Record<JFont>("JFont"),
      Filled<JFontArray>("JFontArray", [](JFontArray& a) { a.resize(2); }),
      Record<JLayer>("JLayer"),
      Filled<JLayerArray>("JLayerArray", [](JLayerArray& a) { a.resize(2); }),
      // geometry, styles and views
      Record<ImageSetup>("ImageSetup", 0),
      Record<ImageSetup>("ImageSetup-1", 1),
      Filled<ImageSetupArray>("ImageSetupArray", [](ImageSetupArray& a) { a.SetSize(2); }),
      Record<JBoundingBox>("JBoundingBox"),
      Record<JCamera>("JCamera"),
      Record<JDimScale>("JDimScale"),
      Record<JDimScaleArray>("JDimScaleArray"),
      Record<JDimStyle>("JDimStyle"),
      Filled<JFace3d>("JFace3d",
                      [](JFace3d& f) { f = JFace3d(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(0, 1, 0)); }),
      Record<JFace3dArray>("JFace3dArray"),
      Record<JMaterial>("JMaterial"),
      Record<JMatrix>("JMatrix"),
      Record<JQuat>("JQuat"),
      Record<JRect>("JRect"),
      Record<JPoint3d>("JPoint3d"),
      Record<JVectorArray>("JVectorArray"),
      Record<JVertexArray>("JVertexArray"),
      Record<JXRef>("JXRef"),
      Record<JXRefArray>("JXRefArray"),
      Record<JMaterialArray>("JMaterialArray"),
      Entity<JLine>("JLine"),
      Entity<JArc>("JArc"),
      Entity<JCircle>("JCircle"),
      Entity<JPolyLine>("JPolyLine"),
      Entity<JText>("JText"),
      Entity<JPoint>("JPoint"),
      Entity<JSolid>("JSolid"),
      Entity<JDimLinear>("JDimLinear"),
      Entity<JBlock>("JBlock"),
      Entity<JBlockTable>("JBlockTable"),
      // tables
      Record<CCellID>("CCellID"),
      Record<CellIDArray>("CellIDArray"),
      Record<CTableLine>("CTableLine"),
      Record<CellParam>("CellParam"),
      Record<CellParamArray>("CellParamArray"),
      Record<sUnion>("sUnion"),
      Record<UnionArray>("UnionArray"),
      Filled<sCellText>("sCellText", [](sCellText& c) { c.m_sText = "格"; }, 0),
      Record<sCellText>("sCellText-compact", 1),
      Record<RowCell>("RowCell", 0),
      Filled<CTableParam>("CTableParam", [](CTableParam& t) { t.GetItemPtr(1, 2)->m_sText = "x"; }, 0),
      Filled<CTableParam>("CTableParam-compact", [](CTableParam& t) { t.GetItemPtr(2, 1)->m_sText = "y"; }, 1),
      // scripts
      Filled<JAction>("JAction", [](JAction& a) { a.m_sName = "act"; a.m_asCode = {"print(1)"}; }),
      Record<CallJScript>("CallJScript"),
      Filled<JVariable>("JVariable", [](JVariable& v) { v = JVariable(0, "12.5", "width", "宽度"); }, 1),
      Record<JVariable>("JVariable-old", 0),
      Record<JVariableArray>("JVariableArray", 1),
      Record<JScript>("JScript", 0),
      Record<JScript>("JScript-preview", 1),
      Record<JScriptArray>("JScriptArray"),
  };
  return kinds;
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  const auto& kinds = Kinds();
  // The cast to char keeps the index's low eight bits, and the entry point reads them back as an
  // unsigned byte, so indexes up to 255 survive the round trip.
  for (std::size_t i = 0; i < kinds.size(); ++i)
    quorfuzz::Seed(kinds[i].name, std::string(1, static_cast<char>(i)) + kinds[i].sample());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Without a first byte there is no selector, and size - 1 below would wrap around.
  if (size < 1) return 0;
  const auto& kinds = Kinds();
  // The modulo makes every byte a valid index: with 59 entries, byte 61 selects entry 2,
  // BillRecordArray.
  const Kind& kind = kinds[data[0] % kinds.size()];
  // An input of one byte gives an empty file, so the loader meets the end of the data at its first
  // read.
  plat::CMemFile file(data + 1, size - 1);
  plat::CArchive ar(&file, plat::CArchive::load);
  try {
    // Damaged records may be refused by throwing; the handler below ends such a run as a normal
    // one.
    kind.load(ar);
  } catch (const std::exception&) {
  }
  return 0;
}
