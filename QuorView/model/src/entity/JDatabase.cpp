// The drawing database in the form the entity model needs: ids, look-up indexes, the
// tables it carries and the process-wide entity-type registry.
#include "QuorView/JDatabase.h"

#include "QuorStd/CStringOpr.h"
#include "QuorView/JBlockTable.h"

namespace {

// Lives from the first registration to the end of the process, so libraries that
// unregister while they unload never meet a destroyed map.
std::unordered_map<std::string, JDatabase::Factory>& Registry() {
  static auto* map = new std::unordered_map<std::string, JDatabase::Factory>();
  return *map;
}

}  // namespace

void JDatabase::newJImageRxClass(const std::string& name, Factory factory) {
  if (!factory) return;
  Registry().emplace(name, factory);
}

void JDatabase::deleteJImageRxClass(const std::string& name) { Registry().erase(name); }

JDatabase::Factory JDatabase::findJImageRxClass(const std::string& name) {
  const auto& map = Registry();
  const auto it = map.find(name);
  return it == map.end() ? nullptr : it->second;
}

JDatabase::JDatabase() { Reset(); }

JDatabase::JDatabase(const JDatabase& other) { clone(other, 1); }

JDatabase& JDatabase::operator=(const JDatabase& other) {
  clone(other, 1);
  return *this;
}

JDatabase::~JDatabase() = default;

int JDatabase::clone(const JDatabase& other, int withEntities) {
  if (&other == this) return 0;
  const int progress = m_ImageArray.m_bShowProgress;
  Reset();
  m_ImageArray.m_bShowProgress = progress;
  if (withEntities) {
    m_ImageArray = other.m_ImageArray;
    m_ImageArray.m_bShowProgress = progress;
    for (JImage* e : m_ImageArray)
      if (e) e->SetDatabase(this);
  }
  m_LayerArray = other.m_LayerArray;
  m_FontArray = other.m_FontArray;
  m_DimStyle = other.m_DimStyle;
  m_DimScaleArray = other.m_DimScaleArray;
  m_MaterialArray = other.m_MaterialArray;
  m_XRefArray = other.m_XRefArray;
  m_nCurMaterial = other.m_nCurMaterial;
  m_sCurMaterial = other.m_sCurMaterial;
  m_nCurDrawMode = other.m_nCurDrawMode;
  m_sName = other.m_sName;
  m_sText1 = other.m_sText1;
  m_sText2 = other.m_sText2;
  m_sPaperLayout = other.m_sPaperLayout;
  m_dLineTypeScale = other.m_dLineTypeScale;
  m_LineTypes = other.m_LineTypes;
  m_sGUID = other.m_sGUID;
  m_nHeaderA = other.m_nHeaderA;
  m_nHeaderB = other.m_nHeaderB;
  m_sVersion = other.m_sVersion;
  m_aId1 = other.m_aId1;
  m_aId2 = other.m_aId2;
  return 1;
}

void JDatabase::Reset() {
  const int progress = m_ImageArray.m_bShowProgress;
  m_ImageArray.Reset();
  m_ImageArray.m_bShowProgress = progress;
  m_LayerArray.Reset();
  m_FontArray.Reset();
  m_DimStyle.Reset();
  m_DimScaleArray.Reset();
  m_MaterialArray.clear();
  m_XRefArray.clear();  // the reference folder stays: a read that resets still needs it
  m_nCurMaterial = -1;
  m_sCurMaterial.clear();
  m_nCurDrawMode = -1;
  m_sName.clear();
  m_aId1.clear();
  m_aId2.clear();
  m_sGUID = CStringOpr::GetGUID();
  m_nHeaderA = 0;
  m_nHeaderB = 0;
  m_sVersion = std::string(1, '1');  // (a literal assignment trips a false -Wrestrict in g++ 12)
  m_sText1.clear();
  m_sText2.clear();
  m_sPaperLayout.clear();
  m_dLineTypeScale = 1.0;
  m_LineTypes.clear();
  m_mapGuid.clear();
  m_mapBlock.clear();
}

int JDatabase::AddImgToDb(JImage* image) { return m_ImageArray.AddImgToDb(image, this, this); }

CIntArray JDatabase::AddImgToDb(JImageArray& list) {
  CIntArray ids;
  for (JImage* e : list)
    if (e) ids.push_back(AddImgToDb(e->clone()));
  return ids;
}

int JDatabase::idValid(int id) const { return m_ImageArray.idValid(id); }

JImage* JDatabase::OpenId(int id) { return m_ImageArray.OpenId(id); }

CIntArray JDatabase::findID(const std::string& layer, const std::string& type, int all) {
  return m_ImageArray.findID(layer, type, all);
}

int JDatabase::FindGuid(const std::string& guid) const {
  const int id = m_mapGuid.Find(guid);
  if (id < 0) return -1;
  // Entries are never removed: the entity must still be there and still carry the GUID.
  JImage* e = const_cast<JImageArray&>(m_ImageArray).OpenId(id);
  return e && e->m_sGUID == guid ? id : -1;
}

int JDatabase::FindBlockTable(const std::string& name) {
  auto isDefinition = [&name](JImage* e) {
    return e && e->IsA() == JBlockTable::desc() &&
           static_cast<JBlockTable*>(e)->m_sBlockName == name;
  };
  const auto it = m_mapBlock.find(name);
  if (it != m_mapBlock.end() && isDefinition(m_ImageArray.OpenId(it->second))) return it->second;
  if (name.empty()) return -1;
  for (int i = m_ImageArray.GetSize() - 1; i >= 0; --i) {
    JImage* e = m_ImageArray[i];
    if (isDefinition(e)) {
      // A definition put in without an id is reached by its position.
      const int id = e->m_nId >= 0 ? e->m_nId : i;
      m_mapBlock[name] = id;
      return id;
    }
  }
  return -1;
}
