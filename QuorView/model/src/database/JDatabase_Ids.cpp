// Entity slots replaced in place, drawings merged, usage queries, the version record
// and the cache of referenced drawings.
#include <charconv>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseArray.h"
#include "platform/DateTime.h"
#include "platform/NumText.h"

namespace {

// The leading integer of a text, as atoi reads it (0 when there is none).

}  // namespace

CIntArray JDatabase::AddImgToDb(JDatabase& other) {
  if (&other == this) {
    JDatabase copy(other);
    return AddImgToDb(copy);
  }
  m_LayerArray.AddValue(other.m_LayerArray);
  m_FontArray.AddValue(other.m_FontArray);
  m_LineTypes.AddValue(other.m_LineTypes);
  m_DimScaleArray.AddValue(other.m_DimScaleArray);
  SetDimStyle(other.m_DimStyle);
  for (const JMaterial& m : other.m_MaterialArray) m_MaterialArray.AddByName(m);
  m_aId1.clear();
  m_aId2.clear();
  return AddImgToDb(other.m_ImageArray);
}

int JDatabase::UpdateId(JImage* image) {
  if (!image) return 0;
  if (m_ImageArray.OpenId(image->m_nId) == image) {
    image->ReleaseDisplayList();
    image->m_nDisplayList = -1;
  } else {
    AddImgToDb(image);
  }
  return 1;
}

int JDatabase::UpdateId(int id, JImage* image) {
  if (!image) return 0;
  // Where the entity sits now, if it is in this list at all.
  int from = -1;
  for (int i = 0; i < m_ImageArray.GetSize(); ++i)
    if (m_ImageArray[i] == image) {
      from = i;
      break;
    }
  JImage* holder = m_ImageArray.OpenId(id);
  if (holder == image) {
    image->ReleaseDisplayList();
    return 1;
  }
  if (from >= 0) {
    // Leaves its old slot without being deleted. Ids are kept in the entities, so the
    // others are still found under their ids after the move.
    m_ImageArray.JImagePtrArray::RemoveAt(from);
  }
  if (!holder) {
    image->m_nId = -1;
    AddImgToDb(image);
    return 0;
  }
  // The entity at id is deleted through the list (safe during a render pass); image
  // goes into its slot under the same id.
  int slot = -1;
  for (int i = 0; i < m_ImageArray.GetSize(); ++i)
    if (m_ImageArray[i] == holder) {
      slot = i;
      break;
    }
  m_ImageArray.RemoveId(id);
  image->m_nId = id;
  image->SetDatabase(this);
  image->ReleaseDisplayList();
  m_ImageArray.JImagePtrArray::InsertAt(slot, image);
  m_ImageArray.m_Box.AddBox(image->GetBox());
  m_mapGuid.Set(image->m_sGUID, id);
  if (image->IsA() == "DEFBLOCK") m_mapBlock.clear();  // refilled by the next look-up
  return 1;
}

void JDatabase::explode(JImageArray& out) {
  out.Reset();
  for (JImage* e : m_ImageArray) {
    if (!e) continue;
    JImageArray parts = e->explode();
    for (int i = 0; i < parts.GetSize(); ++i) {
      out.Add(parts[i]);
      parts[i] = nullptr;  // handed over to out
    }
  }
}

int JDatabase::ProtectMaxFace(int maxFaces) {
  long long sum = 0;
  for (int i = 0; i < m_ImageArray.GetSize(); ++i) {
    JImage* e = m_ImageArray[i];
    if (e) sum += e->GetFaceCount();
    if (sum > maxFaces) return i;
  }
  return -1;
}

JLayerArray JDatabase::GetIsUseLayer() {
  // A name seen already needs no second look-up in either table.
  std::unordered_set<std::string_view> seen;
  std::vector<const std::string*> names;
  for (JImage* e : m_ImageArray)
    if (e && seen.insert(e->m_sLayer).second) names.push_back(&e->m_sLayer);
  return UsedLayers(names);
}

JFontArray JDatabase::GetIsUseFont() {
  std::vector<const std::string*> names;
  for (JImage* e : m_ImageArray)
    if (const std::string* symbol = e ? e->TextStyleSymbol() : nullptr) names.push_back(symbol);
  return UsedFonts(names);
}

JLayerArray JDatabase::UsedLayers(const std::vector<const std::string*>& names) {
  JLayerArray used;
  for (const std::string* name : names) {
    if (used.FindStyleBySymbol(*name, 0) >= 0) continue;
    const int at = m_LayerArray.FindStyleBySymbol(*name, 0);
    if (at >= 0) used.push_back(m_LayerArray[static_cast<std::size_t>(at)]);
  }
  return used;
}

JFontArray JDatabase::UsedFonts(const std::vector<const std::string*>& names) {
  JFontArray used;
  for (const std::string* style : names) {
    if (used.FindStyleBySymbol(*style) >= 0) continue;
    const int at = m_FontArray.FindStyleBySymbol(*style);
    if (at >= 0) used.push_back(m_FontArray[static_cast<std::size_t>(at)]);
  }
  return used;
}

void JDatabase::SetDimStyle(const JDimStyle& style) {
  m_DimStyle = style;
  m_FontArray.AddValue(style.m_font);
}

void JDatabase::GetVersion(int& number, std::string& time, std::string& text) const {
  time.clear();
  text.clear();
  const std::size_t first = m_sVersion.find('=');
  number = plat::CLeadingInt(m_sVersion.substr(0, first));
  if (first == std::string::npos) return;
  const std::string rest = m_sVersion.substr(first + 1);
  const std::size_t second = rest.find('=');
  time = rest.substr(0, second);
  if (second != std::string::npos) text = rest.substr(second + 1);
}

void JDatabase::SetVersion(const std::string& text, int number) {
  int current = 0;
  std::string time, oldText;
  GetVersion(current, time, oldText);
  const std::string& keep = text.empty() ? oldText : text;
  if (number == -1) number = current + 1;
  time = plat::OleDateTime::GetCurrentTime().Format("%Y-%m-%d %H:%M:%S");
  m_sVersion = plat::CFormat("%d=%s=%s", number, time.c_str(), keep.c_str());
}

// ---- cache of referenced drawings ----

JDatabase* JDatabaseArray::FindValue(const std::string& name) {
  for (JDatabase& db : *this)
    if (db.m_sName == name) return &db;
  return nullptr;
}

int JDatabaseArray::DelValue(const std::string& name) {
  int removed = 0;
  for (std::size_t i = size(); i-- > 0;)
    if ((*this)[i].m_sName == name) {
      erase(begin() + static_cast<std::ptrdiff_t>(i));
      ++removed;
    }
  return removed;
}

int JDatabaseArray::AddValue(const JDatabase& db) {
  const JDatabase copy(db);  // db may be an element of this array
  DelValue(copy.m_sName);
  push_back(copy);
  return static_cast<int>(size()) - 1;
}
