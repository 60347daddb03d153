// DXF export: the tables, blocks and entities of an AC1015 file, written through
// dxflib's DL_Dxf where it writes fixed parts (viewport, view, UCS, application ids,
// model and paper space, objects) and through our own groups on its writer wherever
// the file needs handles, tables or groups that dxflib cannot be given.
#include <dxflib/dl_dxf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DxfCommon.h"
#include "DxfDimStyle.h"
#include "DxfOut.h"
#include "QuorStd/JFont.h"
#include "QuorStd/JLayer.h"
#include "QuorView/JArc.h"
#include "QuorView/JBlock.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLineType.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JFace3d.h"
#include "QuorView/JLine.h"
#include "QuorView/JPoint.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "QuorView/MeshTriangles.h"
#include "core/AngleConst.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"
#include "point/PointMath.h"

namespace quordxf {

namespace {

using quorview::kPi;
constexpr unsigned long kModelSpaceRecord = 0x1F;  // dxflib's model-space block record
constexpr unsigned long kPaperSpaceRecord = 0x1B;  // and its paper-space one (0x1E is its layout)
constexpr unsigned long kStandardStyle = 0x11;

using quorview::FinitePoint;

// An entity as it is exported. A solid's faces (a terrain has millions) are lent to its
// view rather than copied, and go back to the solid when the view goes.
struct ViewDelete {
  // Null for an ordinary view, which is then simply deleted. When set, the solid must outlive the
  // view, and its own face list must be left alone until the view is gone.
  JSolid* lender = nullptr;
  void operator()(JImage* view) const {
    // The faces have to go back before the delete, which would destroy them with the view. The
    // cast holds because View sets a lender only after it has found the view to be a JSolid.
    if (lender) std::swap(lender->m_Faces, static_cast<JSolid*>(view)->m_Faces);
    delete view;
  }
};
using ViewPtr = std::unique_ptr<JImage, ViewDelete>;

// A dimension's parts with its text as the written style gives it: DIMZIN keeps
// trailing zeros unless its bit 8 is set, so "30" under three decimals reads "30.000"
// where a reader regenerates the dimension. The suite's own zero trimming is its 1.
JImageArray ExplodeAsStyled(JDimLinear* d) {
  // Only bit 8 decides: 8 and 12 become 1, while 0 and 4 become 0. The value is put back after the
  // explode, so the dimension passed in leaves with the style it came with.
  const int zin = d->m_style.m_nZin;
  d->m_style.m_nZin = (zin & 8) ? 1 : 0;
  JImageArray parts = d->explode();
  d->m_style.m_nZin = zin;
  return parts;
}

}  // namespace

// One export: the tables it has decided on and the writer they go to.
class DxfExporter {
 public:
  // Keeps references only: the database, the writer and the dxflib object must outlive the
  // exporter.
  DxfExporter(JDatabase& db, DxfOut& w, DL_Dxf& dxf) : m_db(db), m_w(w), m_dxf(dxf) {}

  // Meant for one call per exporter, as the lists it fills are not cleared at the start.
  void Run(const CIntArray& ids);

 private:
  struct Attr {
    std::string layer, linetype;
    int index = 256, trueColour = -1;
    double ltScale = 1.0;
  };
  // A block definition that will be written. The record handle stays 0 until WriteBlockRecords
  // assigns it, and def points at the database's own object, which must not go away during the
  // export.
  struct BlockOut {
    std::string name;  // in the file
    unsigned long record = 0;
    const JBlockTable* def = nullptr;
  };
  // The anonymous block that holds the drawn parts of one dimension, kept under the dimension's
  // id. Its record handle also comes from WriteBlockRecords.
  struct DimOut {
    std::string block;
    unsigned long record = 0;
  };

  // Gives the form in which an entity is exported, owned by the returned pointer, which can be
  // null and is tested by the callers. A solid gets its faces in two steps: they are set aside
  // while the view is made, returned to the solid, then swapped into the view.
  ViewPtr View(JImage* e) {
    auto* solid = e && e->IsA() == "SOLID" ? dynamic_cast<JSolid*>(e) : nullptr;
    if (!solid) return ViewPtr(m_db.ViewForDatabase(e, 1));
    JFace3dArray faces;
    std::swap(faces, solid->m_Faces);  // the view is made without them
    JImage* view = m_db.ViewForDatabase(e, 1);
    std::swap(faces, solid->m_Faces);
    auto* made = dynamic_cast<JSolid*>(view);
    // No solid came out, so nothing is lent; the faces are already back where they belong.
    if (!made) return ViewPtr(view);
    // From here until the view is destroyed the solid holds the view's former face list, so a
    // second view of the same solid made in that time would lack the faces.
    std::swap(made->m_Faces, solid->m_Faces);
    return ViewPtr(view, ViewDelete{solid});
  }

  void Collect(JImage* view, int id);
  void NoteLayer(const std::string& name);
  void NoteLinetype(const std::string& name);
  std::string LayerOf(const JImage* e) const;
  std::string LinetypeOf(const JImage* e) const;
  std::string StyleOf(const JText* t) const;

  void WriteHeader();
  void WriteLinetypes();
  void WriteLayers();
  void WriteStyles();
  void WriteBlockRecords();
  void WriteBlocks();
  void WriteEntities();
  void WriteObjects();

  void Head(const char* type, const JImage* e, unsigned long owner, unsigned long* handle = nullptr);
  // The same with the entity's layer and line type names in the file already known.
  void Head(const char* type, const JImage* e, unsigned long owner, const std::string& layer,
            const std::string& linetype, unsigned long* handle = nullptr);
  void Thickness(const JImage* e);
  void Extrusion(const JPoint3d& n);
  void WriteEntity(JImage* e, unsigned long owner);
  void WritePolyline(JPolyLine* p, unsigned long owner);
  void WriteFill(JPolyLine* p, unsigned long owner, const std::string& pattern);
  void WriteText(JText* t, unsigned long owner);
  void WriteDimension(JDimLinear* d, unsigned long owner);
  void WriteSolid(JSolid* s, unsigned long owner);
  void WriteFace(const JImage* e, unsigned long owner, const JPoint3d c[4], const std::string& layer,
                 const std::string& linetype);
  void WriteInsert(JBlock* b, unsigned long owner);

  JDatabase& m_db;
  DxfOut& m_w;
  DL_Dxf& m_dxf;

  std::vector<int> m_ids;
  std::vector<std::string> m_linetypes;
  std::set<std::string> m_linetypeKeys;
  std::vector<JLayer> m_layers;
  std::map<std::string, std::string> m_layerNames;  // key → name in the file
  std::vector<JFont> m_styles;
  std::vector<unsigned long> m_styleHandles;
  std::map<std::string, std::string> m_styleNames;  // tag or name key → name in the file
  unsigned long m_dimTextStyle = kStandardStyle;
  unsigned long m_arrowBlock = 0;
  std::vector<BlockOut> m_blocks;
  std::map<std::string, std::size_t> m_blockByKey;
  std::map<int, DimOut> m_dims;
  std::vector<JDimScale> m_dimScales;
};

// Entities must spell their layer as the LAYER table does. An entity on "WALLS" is written on
// "Walls" when that spelling was registered first; a name that was never registered is written in
// its converted form.
std::string DxfExporter::LayerOf(const JImage* e) const {
  const std::string name = e->m_sLayer.empty() ? std::string("0") : e->m_sLayer;
  const auto it = m_layerNames.find(NameKey(TableName(EncodeText(name))));
  return it != m_layerNames.end() ? it->second : TableName(EncodeText(name));
}

std::string DxfExporter::LinetypeOf(const JImage* e) const {
  return e->m_sLineType.empty() ? std::string("BYLAYER") : TableName(EncodeText(e->m_sLineType));
}

// Looks for the text's style among the registered tags and names, then for the style name of its
// font. "Standard" is the last resort because the STYLE table always holds it.
std::string DxfExporter::StyleOf(const JText* t) const {
  auto it = m_styleNames.find(NameKey(t->m_sStyle));
  if (it == m_styleNames.end() && !t->m_Font.StyleName.empty())
    it = m_styleNames.find(NameKey(t->m_Font.StyleName));
  return it != m_styleNames.end() ? it->second : std::string("Standard");
}

// Registers a line type for the LTYPE table, once per name regardless of case. The three names
// left out are the ones WriteLinetypes writes on its own; noting them here would give the table
// two records of one name.
void DxfExporter::NoteLinetype(const std::string& name) {
  const std::string n = TableName(EncodeText(name));
  if (n.empty()) return;
  const std::string k = NameKey(n);
  if (k == "bylayer" || k == "byblock" || k == "continuous") return;
  if (m_linetypeKeys.insert(k).second) m_linetypes.push_back(n);
}

// Makes sure that a layer has a record even if the database has no layer of that name: such a
// layer is drawn with colour 7 and a continuous line. An empty name stands for layer "0".
void DxfExporter::NoteLayer(const std::string& name) {
  const std::string n = TableName(EncodeText(name.empty() ? std::string("0") : name));
  if (m_layerNames.count(NameKey(n))) return;
  JLayer layer(n, n, 7);
  layer.LineType = "CONTINUOUS";
  m_layerNames[NameKey(n)] = n;
  m_layers.push_back(layer);
}

// Records what one exported entity needs from the tables, so it has to run for the chosen entities
// before any table is written.
void DxfExporter::Collect(JImage* view, int id) {
  NoteLayer(view->m_sLayer);
  NoteLinetype(view->m_sLineType);
  const std::string type = view->IsA();
  if (type == "DIM") {
    auto* d = static_cast<JDimLinear*>(view);
    JDimScale s = d->m_scale;
    s = d->m_style;  // the style settings of the dimension, its own scale factors
    m_dimScales.push_back(s);
    // The block name carries the id in hexadecimal: id 26 gives "*D1A". WriteDimension finds the
    // entry again through the entity's id.
    m_dims[id] = DimOut{plat::CFormat("*D%X", static_cast<unsigned>(id)), 0};
  }
}

// Works in two phases. First everything the file will refer to is gathered, because the tables
// come before the entities and each states its count at its head; then the sections are written in
// file order. The entity views are made anew in each phase, not kept.
void DxfExporter::Run(const CIntArray& ids) {
  // The entities to write: the listed ids in their order, or every id; erased
  // entities and ids outside the list are left out.
  const int count = m_db.m_ImageArray.GetSize();
  std::vector<int> wanted;
  if (ids.empty()) {
    for (int i = 0; i < count; ++i) wanted.push_back(i);
  } else {
    for (int id : ids) wanted.push_back(id);
  }
  for (int id : wanted) {
    if (!m_db.idValid(id)) continue;
    JImage* e = m_db.OpenId(id);
    if (!e || e->m_bErase) continue;
    m_ids.push_back(id);
  }

  // Layers of the database first ("0" merged into the one the file always has).
  {
    JLayer zero("0", "0", 7);
    zero.LineType = "CONTINUOUS";
    m_layers.push_back(zero);
    m_layerNames["0"] = "0";
    for (const JLayer& l : m_db.m_LayerArray) {
      const std::string n = TableName(EncodeText(l.Name));
      if (n.empty()) continue;
      const std::string k = NameKey(n);
      JLayer copy = l;
      copy.Name = n;
      if (k == "0") {
        // The database's own "0" replaces the default at index 0 and adds no second record. Its
        // line type is noted after the loop, once it is known which of the two stayed.
        m_layers[0] = copy;
        continue;
      }
      // Of names that differ only in case the first layer is kept, and entities on the others are
      // moved to it by LayerOf.
      if (m_layerNames.count(k)) continue;
      m_layerNames[k] = n;
      m_layers.push_back(copy);
      NoteLinetype(l.LineType);
    }
    NoteLinetype(m_layers[0].LineType);
  }
  // Text styles: "Standard" always, merged with a database style of that name.
  {
    JFont standard("Standard", "Standard", "txt", "", 2.5, 1.0);
    m_styles.push_back(standard);
    m_styleHandles.push_back(kStandardStyle);
    m_styleNames["standard"] = "Standard";
    // The tag of the font that dimension texts use, compared below to find the style the DIMSTYLE
    // records must point to.
    const std::string dimTag = NameKey(m_db.m_DimStyle.m_font.TextTag);
    for (const JFont& f : m_db.m_FontArray) {
      if (!f.isValid()) continue;
      const std::string n = TableName(EncodeText(f.StyleName));
      const std::string k = NameKey(n);
      std::size_t at = m_styles.size();
      if (k == "standard") {
        // Index 0 is the default "Standard", whose fixed handle stays while the database's font
        // data replaces its contents.
        at = 0;
        JFont copy = f;
        copy.StyleName = "Standard";
        m_styles[0] = copy;
      } else if (!m_styleNames.count(k)) {
        JFont copy = f;
        copy.StyleName = n;
        m_styles.push_back(copy);
        // 0 means no handle yet; WriteStyles takes one when it writes the record.
        m_styleHandles.push_back(0);
        m_styleNames[k] = n;
      } else {
        continue;
      }
      // Texts may name their style by tag as well as by name. emplace leaves an existing key
      // alone, so a tag cannot redirect a style name that is already registered.
      m_styleNames.emplace(NameKey(f.TextTag), m_styles[at].StyleName);
      // The control character sets this entry apart from ordinary style names. The literal is in
      // two pieces because in a single one the d of "dim" would be read as another hex digit of
      // the escape.
      if (!dimTag.empty() && NameKey(f.TextTag) == dimTag) m_styleNames["\x1f" "dim"] = m_styles[at].StyleName;
    }
  }
  // Block definitions of the database, each under one name.
  for (int i = 0; i < count; ++i) {
    const JImage* e = m_db.m_ImageArray.GetAt(i);
    if (!e || e->m_bErase || e->IsA() != "DEFBLOCK") continue;
    const auto* def = static_cast<const JBlockTable*>(e);
    const std::string n = TableName(EncodeText(def->m_sBlockName));
    const std::string k = NameKey(n);
    // Names starting with an asterisk are kept for the blocks the exporter makes itself, such as
    // "*Model_Space" and "*D1A". Of several definitions with one name the first is used.
    if (n.empty() || n[0] == '*' || m_blockByKey.count(k)) continue;
    m_blockByKey[k] = m_blocks.size();
    m_blocks.push_back(BlockOut{n, 0, def});
    for (int j = 0; j < def->m_images.GetSize(); ++j) {
      JImage* part = def->m_images.GetAt(j);
      if (!part || part->m_bErase) continue;
      // The parts are looked at only for their layers and line types, which must be in the tables
      // before the BLOCKS section refers to them.
      ViewPtr v = View(part);
      if (v) NoteLayer(v->m_sLayer), NoteLinetype(v->m_sLineType);
    }
  }
  // What the chosen entities use.
  for (int id : m_ids) {
    // Each view is released before the next is made, which keeps memory low and gives a solid its
    // faces back at once.
    ViewPtr v = View(m_db.OpenId(id));
    if (v) Collect(v.get(), id);
  }

  // The order matters beyond the file format: WriteStyles settles the text style and the arrow
  // block's handle is taken before the DIMSTYLE table uses both, and WriteBlockRecords assigns the
  // record handles that WriteBlocks and the block contents name as owners.
  WriteHeader();
  m_w.sectionTables();
  m_dxf.writeVPort(m_w);
  WriteLinetypes();
  WriteLayers();
  WriteStyles();
  m_dxf.writeView(m_w);
  m_dxf.writeUcs(m_w);
  m_w.table("APPID", 1, 9);
  m_dxf.writeAppid(m_w, "ACAD");
  m_w.tableEnd();
  // Taken ahead of its BLOCK_RECORD, because the dimension styles refer to the arrow block before
  // the table that defines it.
  m_arrowBlock = m_w.Take();
  {
    std::vector<JDimScale> records;
    DimStyleRecords(m_db, m_dimScales, records);
    WriteDimStyleTable(m_w, records, m_dimTextStyle, m_arrowBlock);
  }
  WriteBlockRecords();
  m_w.sectionEnd();
  WriteBlocks();
  WriteEntities();
  WriteObjects();
  m_w.dxfEOF();
}

// The dictionaries and layouts dxflib would write, at its handles, with the owner of
// every object given: a reader that checks owners otherwise repairs each of them.
void DxfExporter::WriteObjects() {
  // These fixed handles tie the objects to records written elsewhere: the layouts point at the
  // model and paper space block records, and the layers name kNormal as their plot style. Changing
  // one here breaks those references.
  constexpr unsigned long kRoot = 0xC, kGroups = 0xD, kPlotStyles = 0xE, kNormal = 0xF;
  constexpr unsigned long kMlineStyles = 0x17, kMlineStandard = 0x18, kPlotSettings = 0x19;
  constexpr unsigned long kLayouts = 0x1A, kPaperLayout = 0x1E, kModelLayout = 0x22;
  constexpr unsigned long kPaperLayout0 = 0x26;
  constexpr unsigned long kModelRecord = 0x1F, kPaperRecord = 0x1B, kPaperRecord0 = 0x23;
  // The variable objects have no fixed handle; theirs are taken first because the root dictionary
  // lists vars before the object itself is written.
  const unsigned long vars = m_w.Take(), dimassoc = m_w.Take(), hidetext = m_w.Take();
  // The paper-space layout keeps the name the drawing came with; the spare layout takes
  // a name no other layout has (dictionary keys ignore case).
  std::string paper = EncodeText(m_db.m_sPaperLayout);
  const std::string lower = plat::AsciiLower(paper);
  // DXF gives each value one line, so a name with a line break would shift every group after it.
  // "Model" is taken by the model layout, in any case.
  if (paper.empty() || lower == "model" || paper.find_first_of("\r\n") != std::string::npos)
    paper = "Layout1";
  // With a paper layout called "Layout2" the first test matches and the spare becomes "Layout3",
  // which differs and ends the loop.
  std::string spare = "Layout2";
  for (int i = 3; plat::AsciiLower(spare) == plat::AsciiLower(paper); ++i)
    spare = "Layout" + std::to_string(i);
  auto object = [&](const char* type, unsigned long h, unsigned long owner) {
    m_w.dxfString(0, type);
    m_w.Handle(5, h);
    m_w.Handle(330, owner);
  };
  auto dictionary = [&](unsigned long h, unsigned long owner,
                        std::initializer_list<std::pair<std::string, unsigned long>> entries) {
    object("DICTIONARY", h, owner);
    m_w.dxfString(100, "AcDbDictionary");
    m_w.dxfInt(281, 1);
    for (const auto& [name, entry] : entries) {
      m_w.dxfString(3, name);
      m_w.Handle(350, entry);
    }
  };
  m_w.dxfString(0, "SECTION");
  m_w.dxfString(2, "OBJECTS");
  // The root dictionary is written first and has owner 0, as nothing contains it. The other
  // objects name it, or a dictionary below it, as their owner.
  dictionary(kRoot, 0, {{"ACAD_GROUP", kGroups},
                        {"ACAD_LAYOUT", kLayouts},
                        {"ACAD_MLINESTYLE", kMlineStyles},
                        {"ACAD_PLOTSETTINGS", kPlotSettings},
                        {"ACAD_PLOTSTYLENAME", kPlotStyles},
                        {"AcDbVariableDictionary", vars}});
  dictionary(kGroups, kRoot, {});
  // Written out by hand, not through the helper, because this kind of dictionary adds a default
  // entry in group 340 after the usual part.
  object("ACDBDICTIONARYWDFLT", kPlotStyles, kRoot);
  m_w.dxfString(100, "AcDbDictionary");
  m_w.dxfInt(281, 1);
  m_w.dxfString(3, "Normal");
  m_w.Handle(350, kNormal);
  m_w.dxfString(100, "AcDbDictionaryWithDefault");
  m_w.Handle(340, kNormal);
  object("ACDBPLACEHOLDER", kNormal, kPlotStyles);
  dictionary(kMlineStyles, kRoot, {{"Standard", kMlineStandard}});
  object("MLINESTYLE", kMlineStandard, kMlineStyles);
  m_w.dxfString(100, "AcDbMlineStyle");
  m_w.dxfString(2, "STANDARD");
  m_w.dxfInt(70, 0);
  m_w.dxfString(3, "");
  m_w.dxfInt(62, 256);
  m_w.dxfReal(51, 90.0);
  m_w.dxfReal(52, 90.0);
  m_w.dxfInt(71, 2);
  // Two passes, matching the element count of 2 just written in group 71.
  for (double offset : {0.5, -0.5}) {
    m_w.dxfReal(49, offset);
    m_w.dxfInt(62, 256);
    m_w.dxfString(6, "BYLAYER");
  }
  dictionary(kPlotSettings, kRoot, {});
  dictionary(kLayouts, kRoot,
             {{paper, kPaperLayout}, {spare, kPaperLayout0}, {"Model", kModelLayout}});
  // order is the tab position and also selects the variant: 0 is model space, 1 the paper layout
  // with the drawing's name and 2 the spare one.
  auto layout = [&](unsigned long h, const std::string& name, int order, unsigned long record) {
    const bool model = order == 0;
    object("LAYOUT", h, kLayouts);
    m_w.dxfString(100, "AcDbPlotSettings");
    m_w.dxfString(1, "");
    m_w.dxfString(2, "none_device");
    m_w.dxfString(4, "");
    m_w.dxfString(6, "");
    for (int gc : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 140, 141}) m_w.dxfReal(gc, 0.0);
    m_w.dxfReal(142, 1.0);
    m_w.dxfReal(143, 1.0);
    m_w.dxfInt(70, model ? 1712 : 688);
    m_w.dxfInt(72, 0);
    m_w.dxfInt(73, 0);
    m_w.dxfInt(74, model ? 0 : 5);
    m_w.dxfString(7, "");
    m_w.dxfInt(75, model ? 0 : 16);
    m_w.dxfReal(147, 1.0);
    m_w.dxfReal(148, 0.0);
    m_w.dxfReal(149, 0.0);
    // The same group codes mean something else after this marker: group 70 above holds plot flags
    // and group 1 a page setup name, while below they are layout flags and the layout's name.
    // Groups must therefore stay on their side of it.
    m_w.dxfString(100, "AcDbLayout");
    m_w.dxfString(1, name);
    m_w.dxfInt(70, 1);
    m_w.dxfInt(71, order);
    m_w.dxfReal(10, 0.0);
    m_w.dxfReal(20, 0.0);
    const bool sheet = order == 1;  // the first layout keeps dxflib's A3 limits
    m_w.dxfReal(11, sheet ? 420.0 : 12.0);
    m_w.dxfReal(21, sheet ? 297.0 : 9.0);
    m_w.coord(12, 0.0, 0.0, 0.0);
    // A minimum above the maximum marks extents that hold nothing yet, so a reader does not take
    // them for a real area.
    const double lo = sheet ? 1e20 : 0.0, hi = sheet ? -1e20 : 0.0;
    m_w.coord(14, lo, lo, lo);
    m_w.coord(15, hi, hi, hi);
    m_w.dxfReal(146, 0.0);
    m_w.coord(13, 0.0, 0.0, 0.0);
    m_w.coord(16, 1.0, 0.0, 0.0);
    m_w.coord(17, 0.0, 1.0, 0.0);
    m_w.dxfInt(76, 0);
    // This second group 330 is no owner but the block record whose contents the layout shows.
    m_w.Handle(330, record);
  };
  layout(kPaperLayout, paper, 1, kPaperRecord);
  layout(kModelLayout, "Model", 0, kModelRecord);
  layout(kPaperLayout0, spare, 2, kPaperRecord0);
  dictionary(vars, kRoot, {{"DIMASSOC", dimassoc}, {"HIDETEXT", hidetext}});
  // Each handle here must be the one given for that name in the dictionary just written.
  for (const auto& [h, value] : {std::pair{hidetext, "2"}, std::pair{dimassoc, "1"}}) {
    object("DICTIONARYVAR", h, vars);
    m_w.dxfString(100, "DictionaryVariables");
    m_w.dxfInt(280, 0);
    m_w.dxfString(1, value);
  }
  m_w.sectionEnd();
}

void DxfExporter::WriteHeader() {
  m_w.section("HEADER");
  m_w.dxfString(9, "$ACADVER");
  m_w.dxfString(1, VersionText(14));
  // States the code page that EncodeText writes. The two must change together, or names and texts
  // would be read back as other characters.
  m_w.dxfString(9, "$DWGCODEPAGE");
  m_w.dxfString(3, "ANSI_936");
  // The suite draws in metres; a reader that is not told takes the drawing as unitless
  // and scales it by guess when it inserts it elsewhere.
  m_w.dxfString(9, "$INSUNITS");
  m_w.dxfInt(70, 6);
  m_w.dxfString(9, "$LTSCALE");
  // A scale of zero or below would leave dashes without a usable length, so 1 is written for it.
  m_w.dxfReal(40, m_db.m_dLineTypeScale > 0 ? m_db.m_dLineTypeScale : 1.0);
  m_w.dxfString(9, "$HANDSEED");
  // Above every handle the file will hold; the counter stays far below it.
  m_w.dxfString(5, "7FFFFFFF");
  m_w.sectionEnd();
}

void DxfExporter::WriteLinetypes() {
  // The 3 stands for the built-in types recorded below, which NoteLinetype keeps out of
  // m_linetypes.
  m_w.table("LTYPE", static_cast<int>(m_linetypes.size()) + 3, 5);
  // Writes one record; a null pattern gives no elements and length 0, which is an unbroken line.
  // The count in group 73 must equal the number of 49 groups that follow, so both come from n.
  auto record = [&](const std::string& name, const std::string& text, const JLinePattern* pattern) {
    m_w.dxfString(0, "LTYPE");
    m_w.Handle(5, m_w.Take());
    m_w.dxfString(100, "AcDbSymbolTableRecord");
    m_w.dxfString(100, "AcDbLinetypeTableRecord");
    m_w.dxfString(2, name);
    m_w.dxfInt(70, 0);
    m_w.dxfString(3, text);
    m_w.dxfInt(72, 65);
    const std::size_t n = pattern ? pattern->elements.size() : 0;
    m_w.dxfInt(73, static_cast<int>(n));
    m_w.dxfReal(40, pattern ? pattern->Length() : 0.0);
    for (std::size_t i = 0; i < n; ++i) {
      m_w.dxfReal(49, pattern->elements[i]);
      m_w.dxfInt(74, 0);
    }
  };
  record("BYBLOCK", "", nullptr);
  record("BYLAYER", "", nullptr);
  record("CONTINUOUS", "Solid line", nullptr);
  for (const std::string& name : m_linetypes) {
    // The description is taken from the layers that use the line type. With several such layers
    // the last one counts, and with none the text stays empty.
    std::string view;
    for (const JLayer& l : m_db.m_LayerArray)
      if (NameKey(TableName(EncodeText(l.LineType))) == NameKey(name)) view = l.LineView;
    // The dashes go with the name, so the file draws as the drawing does: the drawing's
    // own type, else the suite's.
    bool own = false;
    // own tells whether the drawing itself defines the name; only when it does not is the pattern
    // looked up among the suite's types.
    const JLinePattern* pattern = m_db.m_LineTypes.Find(name, own);
    if (!own) pattern = JLineTypes::Find(name);
    record(name, EncodeText(view), pattern);
  }
  m_w.tableEnd();
}

void DxfExporter::WriteLayers() {
  m_w.table("LAYER", static_cast<int>(m_layers.size()), 2);
  for (const JLayer& l : m_layers) {
    int index = 7, tc = -1;
    ColourToDxf(l.Color, index, tc);
    if (index < 1 || index > 255) index = 7;  // a layer has no by-layer or by-block colour
    m_w.dxfString(0, "LAYER");
    m_w.Handle(5, m_w.Take());
    m_w.dxfString(100, "AcDbSymbolTableRecord");
    m_w.dxfString(100, "AcDbLayerTableRecord");
    m_w.dxfString(2, l.Name);
    m_w.dxfInt(70, l.Getflags());
    // The sign carries the off state: an index of 3 on a layer that is off is written as -3.
    // ColourFromDxf takes the absolute value on the way back.
    m_w.dxfInt(62, l.bOff ? -index : index);
    // Group 420 is given only for a true colour; the index beside it is then the nearest match.
    if (tc >= 0) m_w.dxfInt(420, tc);
    std::string lt = TableName(EncodeText(l.LineType));
    // A layer is where "by layer" ends, so it needs a real line type of its own. The next test
    // brings other spellings of the continuous type to the one used in the LTYPE table.
    if (lt.empty() || NameKey(lt) == "bylayer" || NameKey(lt) == "byblock") lt = "CONTINUOUS";
    if (NameKey(lt) == "continuous") lt = "CONTINUOUS";
    m_w.dxfString(6, lt);
    m_w.dxfInt(370, -3);  // the default lineweight
    // The handle of the "Normal" plot style that WriteObjects writes as kNormal, 0xF.
    m_w.dxfString(390, "F");
  }
  m_w.tableEnd();
}

void DxfExporter::WriteStyles() {
  m_w.table("STYLE", static_cast<int>(m_styles.size()), 3);
  const auto dimIt = m_styleNames.find("\x1f" "dim");
  for (std::size_t i = 0; i < m_styles.size(); ++i) {
    const JFont& f = m_styles[i];
    // Only "Standard" comes with a handle; the others get theirs here.
    const unsigned long h = m_styleHandles[i] ? m_styleHandles[i] : m_w.Take();
    // Remembers the handle for the DIMSTYLE table, which comes later. If no style matches,
    // m_dimTextStyle keeps the handle of "Standard".
    if (dimIt != m_styleNames.end() && dimIt->second == f.StyleName) m_dimTextStyle = h;
    m_w.dxfString(0, "STYLE");
    m_w.Handle(5, h);
    m_w.dxfString(100, "AcDbSymbolTableRecord");
    m_w.dxfString(100, "AcDbTextStyleTableRecord");
    m_w.dxfString(2, f.StyleName);
    m_w.dxfInt(70, 0);
    // Height 0 means that the style fixes no height and each text brings its own. Group 42, the
    // last height used, still needs a positive number, hence the 2.5 further down.
    m_w.dxfReal(40, f.Height > 0 ? f.Height : 0.0);
    m_w.dxfReal(41, f.WidthFactor > 0 ? f.WidthFactor : 1.0);
    m_w.dxfReal(50, 0.0);
    m_w.dxfInt(71, 0);
    m_w.dxfReal(42, f.Height > 0 ? f.Height : 2.5);
    m_w.dxfString(3, EncodeText(f.FontName.empty() ? std::string("txt") : f.FontName));
    m_w.dxfString(4, EncodeText(f.BigFontName));
  }
  m_w.tableEnd();
}

void DxfExporter::WriteBlockRecords() {
  m_dxf.writeBlockRecord(m_w);  // table start, model and paper space
  // Only the name and the handle are given; the block's contents follow in the BLOCKS section and
  // name this handle as their owner.
  auto record = [&](const std::string& name, unsigned long h) {
    m_w.dxfString(0, "BLOCK_RECORD");
    m_w.Handle(5, h);
    m_w.dxfString(100, "AcDbSymbolTableRecord");
    m_w.dxfString(100, "AcDbBlockTableRecord");
    m_w.dxfString(2, name);
  };
  // Table names ignore case: a drawing that holds the arrow block already gives it.
  const auto own = m_blockByKey.find(NameKey("_ArchTick"));
  if (own == m_blockByKey.end()) record("_ArchTick", m_arrowBlock);
  for (std::size_t i = 0; i < m_blocks.size(); ++i) {
    BlockOut& b = m_blocks[i];
    // A drawing's own "_ArchTick" must get the handle taken in Run, as the dimension styles
    // already written point to it. The other blocks take the next free one.
    b.record = (own != m_blockByKey.end() && own->second == i) ? m_arrowBlock : m_w.Take();
    record(b.name, b.record);
  }
  // d is a reference, so the handle is stored in m_dims for WriteBlocks.
  for (auto& [id, d] : m_dims) {
    d.record = m_w.Take();
    record(d.block, d.record);
  }
  m_w.tableEnd();
}

void DxfExporter::WriteBlocks() {
  m_w.sectionBlocks();
  // The layout blocks are written empty: their entities go to the ENTITIES section, where the
  // owner handle tells model space from paper space.
  for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
    m_dxf.writeBlock(m_w, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
    m_dxf.writeEndBlock(m_w, name);
  }
  // Starts a block under the handle its BLOCK_RECORD was given. Each call needs a matching end
  // with the same record; flags is 1 for an anonymous block and 0 for a named one.
  auto begin = [&](const std::string& name, unsigned long record, const JPoint3d& base,
                   int flags) {
    m_w.dxfString(0, "BLOCK");
    m_w.Handle(5, m_w.Take());
    m_w.Handle(330, record);
    m_w.dxfString(100, "AcDbEntity");
    m_w.dxfString(8, "0");
    m_w.dxfString(100, "AcDbBlockBegin");
    m_w.dxfString(2, name);
    m_w.dxfInt(70, flags);
    m_w.coord(10, base.x, base.y, base.z);
    m_w.dxfString(3, name);
    m_w.dxfString(1, "");
  };
  auto end = [&](unsigned long record) {
    m_w.dxfString(0, "ENDBLK");
    m_w.Handle(5, m_w.Take());
    m_w.Handle(330, record);
    m_w.dxfString(100, "AcDbEntity");
    m_w.dxfString(8, "0");
    m_w.dxfString(100, "AcDbBlockEnd");
  };

  // The arrow block of every dimension style, unless the drawing has its own.
  if (!m_blockByKey.count(NameKey("_ArchTick"))) {
    begin("_ArchTick", m_arrowBlock, JPoint3d(0, 0, 0), 0);
    JPolyLine tick;
    // A stroke at 45 degrees across a unit square centred on the insertion point, so that a reader
    // can scale it by the arrow size and place it at the end of the dimension line.
    tick.addVertexAt(JPoint3d(-0.5, -0.5, 0), 0.0);
    tick.addVertexAt(JPoint3d(0.5, 0.5, 0), 0.0);
    tick.m_sLayer = "0";
    // Colour 0 is by-block: the tick takes its colour from the dimension that uses it.
    tick.m_nColor = 0;
    tick.m_dWidth = 0.15;
    WriteEntity(&tick, m_arrowBlock);
    end(m_arrowBlock);
  }

  for (const BlockOut& b : m_blocks) {
    begin(b.name, b.record, b.def->m_ptBase, 0);
    for (int j = 0; j < b.def->m_images.GetSize(); ++j) {
      JImage* part = b.def->m_images.GetAt(j);
      // A BLOCK cannot contain another definition, so definitions among the parts are passed over.
      if (!part || part->m_bErase || part->IsA() == "DEFBLOCK") continue;
      ViewPtr v = View(part);
      if (!v) continue;
      if (v->IsA() == "DIM") {
        // A dimension inside a definition has no block of its own: its parts go in.
        JImageArray parts = ExplodeAsStyled(static_cast<JDimLinear*>(v.get()));
        for (int k = 0; k < parts.GetSize(); ++k)
          if (JImage* p = parts.GetAt(k)) WriteEntity(p, b.record);
        continue;
      }
      WriteEntity(v.get(), b.record);
    }
    end(b.record);
  }

  for (const auto& [id, d] : m_dims) {
    // The view is made again, as the one Collect looked at is gone. Casting it to JDimLinear holds
    // because m_dims is filled only for entities whose view is a "DIM".
    ViewPtr v = View(m_db.OpenId(id));
    // With the base at the origin the parts keep their drawing coordinates, and the DIMENSION
    // entity needs no placement for its block.
    begin(d.block, d.record, JPoint3d(0, 0, 0), 1);
    // Without a view the block is still opened and closed, since its BLOCK_RECORD is already in
    // the file.
    if (v) {
      JImageArray parts = ExplodeAsStyled(static_cast<JDimLinear*>(v.get()));
      for (int j = 0; j < parts.GetSize(); ++j)
        if (JImage* p = parts.GetAt(j)) WriteEntity(p, d.record);
    }
    end(d.record);
  }
  m_w.sectionEnd();
}

void DxfExporter::WriteEntities() {
  m_w.sectionEntities();
  for (int id : m_ids) {
    ViewPtr v = View(m_db.OpenId(id));
    if (!v) continue;
    // WriteDimension looks its block up by the id of the entity it is given, which here is the
    // view, so the view has to carry the database id.
    v->m_nId = id;
    WriteEntity(v.get(), v->m_nSpaceFlag == JDatabaseDxf::kPaperSpace ? kPaperSpaceRecord
                                                                      : kModelSpaceRecord);
  }
  m_w.sectionEnd();
}

void DxfExporter::Head(const char* type, const JImage* e, unsigned long owner,
                       unsigned long* handle) {
  Head(type, e, owner, LayerOf(e), LinetypeOf(e), handle);
}

// Starts an entity with the groups common to all kinds; the caller follows with its subclass
// marker and geometry. Checks that may drop the entity belong before this call, because afterwards
// a record is open in the file and a handle has been used.
void DxfExporter::Head(const char* type, const JImage* e, unsigned long owner,
                       const std::string& layer, const std::string& linetype,
                       unsigned long* handle) {
  const unsigned long h = m_w.Take();
  // Handed out for entities with children: the vertices and the end mark of a 3-D polyline name it
  // as their owner.
  if (handle) *handle = h;
  m_w.dxfString(0, type);
  m_w.Handle(5, h);
  m_w.Handle(330, owner);
  m_w.dxfString(100, "AcDbEntity");
  // Paper space is stated twice, by the owner handle and by this flag.
  if (owner == kPaperSpaceRecord) m_w.dxfInt(67, 1);
  m_w.dxfString(8, layer);
  m_w.dxfString(6, linetype);
  int index = 256, tc = -1;
  ColourToDxf(e->m_nColor, index, tc);
  // Index 256 means by layer. For a true colour the index is the nearest match and group 420
  // carries the exact value.
  m_w.dxfInt(62, index);
  if (tc >= 0) m_w.dxfInt(420, tc);
  m_w.dxfInt(370, -1);  // by layer: the entity model keeps no lineweight of its own
  const double lts = e->m_dLineTypeScale;
  // A line type scale that is zero, negative or not finite is written as 1.
  m_w.dxfReal(48, (std::isfinite(lts) && lts > 0) ? lts : 1.0);
}

// For points, lines, circles, arcs and texts m_dWidth is the extrusion thickness. Polylines use
// the same field as their line width and so do not come through here.
void DxfExporter::Thickness(const JImage* e) {
  if (std::isfinite(e->m_dWidth) && std::fabs(e->m_dWidth) > 1e-12) m_w.dxfReal(39, e->m_dWidth);
}

// Left out for +Z, which is the default in DXF, and for a normal with a component that is not
// finite.
void DxfExporter::Extrusion(const JPoint3d& n) {
  if (!IsWorldZ(n) && FinitePoint(n)) m_w.coord(210, n.x, n.y, n.z);
}

// Chooses the writer by the name from IsA, and that name is what justifies each static_cast below.
// It serves entities, block contents and the parts of exploded dimensions alike; owner is the
// block record they belong to.
void DxfExporter::WriteEntity(JImage* e, unsigned long owner) {
  if (!e) return;
  const std::string type = e->IsA();
  if (type == "POINT") {
    // A marker of a list of positions is one POINT per position.
    const JPoint3dArray marks = static_cast<JPoint*>(e)->MarkedPoints();
    for (int i = 0; i < marks.GetSize(); ++i) {
      const JPoint3d& p = marks[i];
      // Tested before Head, so a bad position loses only its own POINT.
      if (!FinitePoint(p)) continue;
      Head("POINT", e, owner);
      m_w.dxfString(100, "AcDbPoint");
      m_w.coord(10, p.x, p.y, p.z);
      Thickness(e);
    }
  } else if (type == "LINE") {
    const auto* l = static_cast<JLine*>(e);
    Head("LINE", e, owner);
    m_w.dxfString(100, "AcDbLine");
    Thickness(e);
    m_w.coord(10, l->m_StartPoint.x, l->m_StartPoint.y, l->m_StartPoint.z);
    m_w.coord(11, l->m_EndPoint.x, l->m_EndPoint.y, l->m_EndPoint.z);
  } else if (type == "CIRCLE") {
    const auto* c = static_cast<JCircle*>(e);
    const JPoint3d n = c->m_ptCircleNormal;
    // DXF gives the centre of a circle in the coordinates of its plane. The normal used here must
    // be the one written by Extrusion, or a reader would put the centre elsewhere.
    const JPoint3d o = WcsToOcs(c->m_ptCenter, n);
    Head("CIRCLE", e, owner);
    m_w.dxfString(100, "AcDbCircle");
    Thickness(e);
    m_w.coord(10, o.x, o.y, o.z);
    m_w.dxfReal(40, c->m_dRadius);
    Extrusion(n);
  } else if (type == "ARC") {
    const auto* a = static_cast<JArc*>(e);
    const JPoint3d n = a->m_Normal;
    const JPoint3d o = WcsToOcs(a->m_ptCenter, n);
    double s = 0, t = 0;
    a->GetClockwiseAngle(s, t);  // always the counter-clockwise pair
    // The model measures arc angles from its own plane frame and DXF from the OCS x axis. With an
    // offset of 90 degrees, a start at 120 in the model is written as 30.
    const double off = OcsAngleOffset(n);
    Head("ARC", e, owner);
    m_w.dxfString(100, "AcDbCircle");
    Thickness(e);
    m_w.coord(10, o.x, o.y, o.z);
    m_w.dxfReal(40, a->m_dRadius);
    // The normal belongs to the circle part, so it goes before the AcDbArc marker that introduces
    // the two angles.
    Extrusion(n);
    m_w.dxfString(100, "AcDbArc");
    m_w.dxfReal(50, (s - off) * 180.0 / kPi);
    m_w.dxfReal(51, (t - off) * 180.0 / kPi);
  } else if (type == "POLYLINE") {
    WritePolyline(static_cast<JPolyLine*>(e), owner);
  } else if (type == "TEXT") {
    WriteText(static_cast<JText*>(e), owner);
  } else if (type == "DIM") {
    WriteDimension(static_cast<JDimLinear*>(e), owner);
  } else if (type == "SOLID") {
    WriteSolid(static_cast<JSolid*>(e), owner);
  } else if (type == "BLOCK") {
    WriteInsert(static_cast<JBlock*>(e), owner);
  }
  // Other kinds (definitions, images, shapes, ...) have no DXF form here.
}

// A filled polyline's fill: a HATCH whose one boundary is the polyline's outline, closed,
// with its arcs; a pattern keeps its angle (the model's radians, the file's degrees) and
// scale.
void DxfExporter::WriteFill(JPolyLine* p, unsigned long owner, const std::string& pattern) {
  // The caller has checked that there are at least three points and that they lie in one plane, so
  // the first point's elevation holds for the whole outline.
  const int n = p->m_Points.GetSize();
  const JPoint3d normal = p->m_Normal;
  const JPoint3d first = WcsToOcs(p->m_Points[0], normal);
  const bool solid = pattern == "SOLID";
  bool bulged = false;
  // A single curved segment is enough to switch the boundary to the form with bulges.
  for (int i = 0; i < n && !bulged; ++i) bulged = std::fabs(p->getBulgeAt(i)) > 0;
  Head("HATCH", p, owner);
  m_w.dxfString(100, "AcDbHatch");
  // Only the z of this point counts: it is the elevation of the hatch.
  m_w.coord(10, 0.0, 0.0, first.z);
  m_w.coord(210, normal.x, normal.y, normal.z);
  m_w.dxfString(2, pattern);
  m_w.dxfInt(70, solid ? 1 : 0);
  m_w.dxfInt(71, 0);
  m_w.dxfInt(91, 1);
  m_w.dxfInt(92, 3);  // an outer boundary given as a polyline
  m_w.dxfInt(72, bulged ? 1 : 0);
  m_w.dxfInt(73, 1);
  m_w.dxfInt(93, n);
  for (int i = 0; i < n; ++i) {
    const JPoint3d o = WcsToOcs(p->m_Points[i], normal);
    m_w.dxfReal(10, o.x);
    m_w.dxfReal(20, o.y);
    // Once group 72 announces bulges, every vertex carries one, straight segments included; a
    // value that is not finite becomes 0.
    if (bulged) {
      const double b = p->getBulgeAt(i);
      m_w.dxfReal(42, std::isfinite(b) ? b : 0.0);
    }
  }
  m_w.dxfInt(97, 0);
  m_w.dxfInt(75, 0);
  m_w.dxfInt(76, 1);
  // A solid fill has no pattern data. For a pattern an angle of pi/4 is written as 45, and a scale
  // that is not above zero as 1.
  if (!solid) {
    const double angle = p->GetPatternAngle(), scale = p->GetPatternScale();
    m_w.dxfReal(52, std::isfinite(angle) ? angle * 180.0 / kPi : 0.0);
    m_w.dxfReal(41, std::isfinite(scale) && scale > 0 ? scale : 1.0);
    m_w.dxfInt(77, 0);
    m_w.dxfInt(78, 0);
  }
  m_w.dxfInt(98, 0);
}

// Writes one of two entities. Points in a common plane become an LWPOLYLINE, which can keep widths
// and arcs, after a HATCH if filled; otherwise a 3-D POLYLINE in world coordinates is written,
// without widths or fill.
void DxfExporter::WritePolyline(JPolyLine* p, unsigned long owner) {
  const int n = p->m_Points.GetSize();
  if (n < 1) return;
  const JPoint3d normal = p->m_Normal;
  bool flat = true;
  const JPoint3d first = WcsToOcs(p->m_Points[0], normal);
  for (int i = 1; i < n && flat; ++i)
    flat = std::fabs(WcsToOcs(p->m_Points[i], normal).z - first.z) <= 1e-9;
  const double width = (std::isfinite(p->m_dWidth) && p->m_dWidth > 0) ? p->m_dWidth : 0.0;
  // A hatched fill keeps its pattern angle and scale in the first width entries.
  const std::string hatch = plat::AsciiLower(p->m_sHatch);
  const bool hatched = p->m_bFill && !hatch.empty() && hatch != "solid";
  // For a hatched fill the width lists are not line widths, so they must not reach groups 40 and
  // 41.
  const bool perSegment = !hatched && !(p->m_StartWidths.isZero() && p->m_EndWidths.isZero());
  auto segmentWidth = [&](const CDoubleArray& list, int i) {
    // A list may be shorter than the point list; the polyline's width then applies. With a width
    // of 0.2 and a list of one entry, 0.5, vertex 0 gets 0.5 and vertex 1 gets 0.2.
    const double w = i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : width;
    return (std::isfinite(w) && w > 0) ? w : 0.0;
  };
  if (flat) {
    // The fill first, so the outline is drawn over it, as the drawing shows them. An
    // image fill has no DXF form.
    if (p->m_bFill && p->m_nEdge != 3 && n >= 3) WriteFill(p, owner, hatched ? p->m_sHatch : "SOLID");
    Head("LWPOLYLINE", p, owner);
    m_w.dxfString(100, "AcDbPolyline");
    m_w.dxfInt(90, n);
    m_w.dxfInt(70, p->m_bClosed ? 1 : 0);
    // One constant width or widths per vertex, never both.
    if (width > 0 && !perSegment) m_w.dxfReal(43, width);
    // The vertices below hold only x and y, so their common height goes here; 0 is the default and
    // is left out.
    if (std::fabs(first.z) > 0) m_w.dxfReal(38, first.z);
    for (int i = 0; i < n; ++i) {
      const JPoint3d o = WcsToOcs(p->m_Points[i], normal);
      m_w.dxfReal(10, o.x);
      m_w.dxfReal(20, o.y);
      if (perSegment) {
        m_w.dxfReal(40, segmentWidth(p->m_StartWidths, i));
        m_w.dxfReal(41, segmentWidth(p->m_EndWidths, i));
      }
      const double b = p->getBulgeAt(i);
      if (std::isfinite(b) && std::fabs(b) > 0) m_w.dxfReal(42, b);
    }
    Extrusion(normal);
    return;
  }
  // Vertices at different heights (road alignments): a 3-D polyline. Arc segments
  // are divided, as a 3-D polyline holds straight segments only.
  bool arcs = false;
  for (int i = 0; i < n && !arcs; ++i) arcs = std::fabs(p->getBulgeAt(i)) >= 0.00001;
  JPoint3dArray pts = arcs ? p->GetSmoothPoint(p->m_dSmooth, 0.0) : p->m_Points;
  // The divided outline of a closed polyline ends on its starting point again. The closed flag
  // already draws that last segment, so the repeated point is removed.
  if (arcs && p->m_bClosed && pts.GetSize() > 1) pts.RemoveAt(pts.GetSize() - 1);
  // Filled by Head and needed for the children, whose owner is the polyline and not the block
  // record.
  unsigned long handle = 0;
  Head("POLYLINE", p, owner, &handle);
  m_w.dxfString(100, "AcDb3dPolyline");
  m_w.dxfInt(66, 1);
  m_w.coord(10, 0.0, 0.0, 0.0);
  // 8 marks a 3-D polyline and 1 a closed one, so a closed alignment is written as 9. Each vertex
  // repeats its kind with 32.
  m_w.dxfInt(70, 8 | (p->m_bClosed ? 1 : 0));
  for (int i = 0; i < pts.GetSize(); ++i) {
    m_w.dxfString(0, "VERTEX");
    m_w.Handle(5, m_w.Take());
    m_w.Handle(330, handle);
    m_w.dxfString(100, "AcDbEntity");
    if (owner == kPaperSpaceRecord) m_w.dxfInt(67, 1);
    m_w.dxfString(8, LayerOf(p));
    m_w.dxfString(100, "AcDbVertex");
    m_w.dxfString(100, "AcDb3dPolylineVertex");
    m_w.coord(10, pts[i].x, pts[i].y, pts[i].z);
    m_w.dxfInt(70, 32);
  }
  // Ends the vertex list opened by group 66; without it a reader would go on looking for vertices.
  m_w.dxfString(0, "SEQEND");
  m_w.Handle(5, m_w.Take());
  m_w.Handle(330, handle);
  m_w.dxfString(100, "AcDbEntity");
  if (owner == kPaperSpaceRecord) m_w.dxfInt(67, 1);
  m_w.dxfString(8, LayerOf(p));
}

void DxfExporter::WriteText(JText* t, unsigned long owner) {
  const JPoint3d n = t->m_Normal;
  const int h = (t->m_nHorzAlign >= 0 && t->m_nHorzAlign <= 5) ? t->m_nHorzAlign : 0;
  // The model counts vertical alignment from the top and DXF from the baseline: 0 becomes 3, 1
  // becomes 2 and 3 becomes 0. Values out of range turn into 0, the baseline.
  const int v = (t->m_nVertAlign >= 0 && t->m_nVertAlign <= 3) ? 3 - t->m_nVertAlign : 0;
  // The mapping the reader mirrors: the insertion point goes to group 10, and to group
  // 11 as well for a justified text; aligned and fitted texts give their second
  // baseline end in group 11.
  const JPoint3d p10 = WcsToOcs(t->m_InsertPoint, n);
  const JPoint3d p11 = WcsToOcs((h == 3 || h == 5) ? t->m_AlignPoint : t->m_InsertPoint, n);
  Head("TEXT", t, owner);
  m_w.dxfString(100, "AcDbText");
  Thickness(t);
  m_w.coord(10, p10.x, p10.y, p10.z);
  m_w.dxfReal(40, t->m_dHeight > 0 ? t->m_dHeight : 1.0);
  m_w.dxfString(1, EncodeText(t->m_sText));
  // Measured from the arbitrary-axis rule's x axis, as the reader takes it back.
  m_w.dxfReal(50, (t->m_dAngle - OcsAngleOffset(n)) * 180.0 / kPi);
  m_w.dxfReal(41, t->m_dWidthFactor > 0 ? t->m_dWidthFactor : 1.0);
  m_w.dxfString(7, StyleOf(t));
  // Only the two mirror bits of DXF are passed on: 2 for backwards and 4 for upside down.
  m_w.dxfInt(71, t->m_nMirror & 6);
  m_w.dxfInt(72, h);
  // Left-aligned text on the baseline is placed by group 10 alone. With any other alignment a
  // reader goes by group 11, so it must be present.
  if (h != 0 || v != 0) m_w.coord(11, p11.x, p11.y, p11.z);
  Extrusion(n);
  // TEXT has this marker twice, and the vertical alignment belongs to the second part.
  m_w.dxfString(100, "AcDbText");
  m_w.dxfInt(73, v);
}

void DxfExporter::WriteDimension(JDimLinear* d, unsigned long owner) {
  // Indexed by the model's kind: 0 aligned, 1 rotated, 2 radius, 3 diameter, 4 angular. The last
  // two entries are not reached, because kinds 5 and 6 return first.
  static const int kType[7] = {1, 0, 4, 3, 2, 6, 6};
  const int kind = (d->m_nKind >= 0 && d->m_nKind <= 6) ? d->m_nKind : -1;
  if (kind < 0 || kind >= 5) return;  // no DIMENSION form (its block is written)
  int type = kType[kind];
  // An angle that is not given by two lines is written as the form with a vertex and two points.
  if (kind == 4 && !d->m_nTwoLines) type = 5;
  const auto it = m_dims.find(d->m_nId);
  Head("DIMENSION", d, owner);
  m_w.dxfString(100, "AcDbDimension");
  if (it != m_dims.end()) m_w.dxfString(2, it->second.block);
  m_w.coord(10, d->m_ptDim.x, d->m_ptDim.y, d->m_ptDim.z);
  m_w.coord(11, 0.0, 0.0, 0.0);
  m_w.dxfInt(70, type);
  m_w.dxfInt(71, 8);
  m_w.dxfInt(72, 2);
  m_w.dxfReal(41, 1.0);
  m_w.dxfString(1, EncodeText(d->m_sText));
  JDimScale scale = d->m_scale;
  // Must equal the name of a DIMSTYLE record. Collect passed this dimension's scale to the table,
  // and the same function names it there.
  m_w.dxfString(3, DimStyleRecordName(scale));
  switch (type) {
    case 0:
    case 1:
      m_w.dxfString(100, "AcDbAlignedDimension");
      m_w.coord(13, d->m_pt1.x, d->m_pt1.y, d->m_pt1.z);
      m_w.coord(14, d->m_pt2.x, d->m_pt2.y, d->m_pt2.z);
      // A rotated dimension is an aligned one with an angle and a further marker, so the two share
      // their points.
      if (type == 0) {
        m_w.dxfReal(50, d->m_dAngle * 180.0 / kPi);
        m_w.dxfReal(52, 0.0);
        m_w.dxfString(100, "AcDbRotatedDimension");
      }
      break;
    case 4:
    case 3:
      // Both forms use group 15 for the point on the curve and 40 for the leader length; only the
      // marker differs.
      m_w.dxfString(100, type == 4 ? "AcDbRadialDimension" : "AcDbDiametricDimension");
      m_w.coord(15, d->m_pt1.x, d->m_pt1.y, d->m_pt1.z);
      m_w.dxfReal(40, d->m_dLeaderLength);
      break;
    case 2:
      m_w.dxfString(100, "AcDb2LineAngularDimension");
      m_w.coord(13, d->m_pt1.x, d->m_pt1.y, d->m_pt1.z);
      m_w.coord(14, d->m_pt2.x, d->m_pt2.y, d->m_pt2.z);
      m_w.coord(15, d->m_pt3.x, d->m_pt3.y, d->m_pt3.z);
      m_w.coord(16, d->m_pt4.x, d->m_pt4.y, d->m_pt4.z);
      break;
    case 5:
      m_w.dxfString(100, "AcDb3PointAngularDimension");
      m_w.coord(13, d->m_pt1.x, d->m_pt1.y, d->m_pt1.z);
      m_w.coord(14, d->m_pt2.x, d->m_pt2.y, d->m_pt2.z);
      m_w.coord(15, d->m_pt3.x, d->m_pt3.y, d->m_pt3.z);
      break;
    default:
      break;
  }
}

// Takes exactly four corners; callers repeat the third one for a triangle. One corner that is not
// finite drops the whole face before Head, so nothing of it reaches the file.
void DxfExporter::WriteFace(const JImage* e, unsigned long owner, const JPoint3d c[4],
                            const std::string& layer, const std::string& linetype) {
  for (int i = 0; i < 4; ++i)
    if (!FinitePoint(c[i])) return;
  Head("3DFACE", e, owner, layer, linetype);
  m_w.dxfString(100, "AcDbFace");
  // Each corner raises the group code by one: the first has its x in group 10 and the fourth in
  // group 13.
  for (int i = 0; i < 4; ++i) m_w.coord(10 + i, c[i].x, c[i].y, c[i].z);
  m_w.dxfInt(70, 0);
}

void DxfExporter::WriteSolid(JSolid* s, unsigned long owner) {
  // Every face of a solid is on its layer: the names are looked up once, not per face.
  const std::string layer = LayerOf(s), linetype = LinetypeOf(s);
  // Declared outside the loop so that its memory is reused from face to face.
  std::vector<quor::CornerTriangle> tris;
  for (int i = 0; i < s->m_Faces.GetSize(); ++i) {
    const JFace3d& f = s->m_Faces[i];
    const int nv = f.m_aVertex.GetSize();
    JPoint3d c[4];
    if (nv == 3 || nv == 4) {
      // For a triangle the fourth corner, k = 3, takes vertex 2 again, which is how DXF marks a
      // 3DFACE with three corners.
      for (int k = 0; k < 4; ++k) c[k] = f.m_aVertex[k < nv ? k : 2].m_ptPos;
      WriteFace(s, owner, c, layer, linetype);
      continue;
    }
    // Larger faces: the triangles every mesh export cuts them into.
    tris.clear();
    quor::FaceTriangles(f, tris);
    for (const quor::CornerTriangle& t : tris) {
      // The triangles hold positions in the face's vertex list, not coordinates.
      for (int k = 0; k < 4; ++k) c[k] = f.m_aVertex[t[static_cast<std::size_t>(k < 3 ? k : 2)]].m_ptPos;
      WriteFace(s, owner, c, layer, linetype);
    }
  }
}

void DxfExporter::WriteInsert(JBlock* b, unsigned long owner) {
  const auto it = m_blockByKey.find(NameKey(TableName(EncodeText(b->m_sBlockName))));
  if (it == m_blockByKey.end()) return;  // a reference without a definition
  // A factor of 0 would flatten the block and is replaced by 1. Negative factors stay, because
  // they are how the model keeps a mirrored reference; that is also why no extrusion is written.
  auto factor = [](double f) { return (std::isfinite(f) && f != 0.0) ? f : 1.0; };
  Head("INSERT", b, owner);
  m_w.dxfString(100, "AcDbBlockReference");
  // The name comes from the BLOCK record, so the reference matches its definition even where the
  // drawing spells the two in different case.
  m_w.dxfString(2, m_blocks[it->second].name);
  m_w.coord(10, b->m_ptInsert.x, b->m_ptInsert.y, b->m_ptInsert.z);
  m_w.dxfReal(41, factor(b->m_ptScale.x));
  m_w.dxfReal(42, factor(b->m_ptScale.y));
  m_w.dxfReal(43, factor(b->m_ptScale.z));
  m_w.dxfReal(50, InsertAngleToDxf(b->m_dAngle));
}

}  // namespace quordxf

int JDatabaseDxf::SaveDxf(JDatabase& db, const std::string& path, const CIntArray& ids) {
  // Written beside the target and renamed over it only once complete.
  std::string dir = ".";
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) dir = slash == 0 ? "/" : path.substr(0, slash);
  std::string temp;
  const int fd = plat::OpenTempBeside(path, temp);
  // On success the stream owns the descriptor and fclose closes it. If fdopen fails, the
  // descriptor is still open and is given up together with the temporary file.
  std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!f) {
    if (fd >= 0) plat::AbandonTempBeside(fd, temp);
    plat::Ui().MessageBox(
        plat::CFormat("无法打开 %s 文件，请检查文件是否被其它应用占用！", path.c_str()),
        "Quorvid", plat::MB_OK);
    return 0;
  }
  // The stream uses this memory until it is closed, so the buffer has to live on past fclose, and
  // setvbuf must come before the first write.
  std::vector<char> buffer(1 << 16);
  std::setvbuf(f, buffer.data(), _IOFBF, buffer.size());

  // Preparing entities for export may fill the dimension style's text style in; the
  // database is given back exactly as it came.
  const JDimStyle keepStyle = db.m_DimStyle;
  {
    quordxf::DxfOut out(f);
    // The writer, dxflib's object and the exporter end with this block, before the stream is
    // checked and closed.
    DL_Dxf dxf;
    quordxf::DxfExporter exporter(db, out, dxf);
    exporter.Run(ids);
  }
  db.m_DimStyle = keepStyle;

  // From here the call stands before "&& ok" in each line, so flush, sync and close all run even
  // when an earlier step failed; fclose in particular must not be skipped.
  bool ok = std::ferror(f) == 0;
  ok = (std::fflush(f) == 0) && ok;
  // The data is pushed to the disk before the rename, so the new name does not come to stand for a
  // file whose contents are still pending.
  ok = (::fsync(::fileno(f)) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (ok) {
    ::chmod(temp.c_str(), 0644);
    // The temporary file lies beside the target, so the rename replaces the old file in one step;
    // a failed export leaves the old one untouched.
    ok = std::rename(temp.c_str(), path.c_str()) == 0;
  }
  if (!ok) {
    // Copied at once, because remove may change errno before the message is put together.
    const int err = errno;
    std::remove(temp.c_str());
    plat::Ui().Diagnostic("The DXF file " + path + " could not be written: " +
                          std::strerror(err));
    return 0;
  }
  return 1;
}
