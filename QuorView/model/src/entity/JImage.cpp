// The entity base: defaults, assignment, the entity record, grips, selection and the
// platform link.
#include "QuorView/JImage.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "EntityText.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JImageRecord.h"
#include "QuorView/JPlatformOwner.h"
#include "QuorView/JRenderer.h"
#include "platform/Archive.h"
#include "platform/DrawDevice.h"

// Gives entity types their defaults: identity and copying, the archive record, grips and hit
// tests, the erase mark and the tie to an object of another platform. The record is written in one
// fixed field order and read back by version. A carried platform object is stored, taken and
// dropped through functions that find its owner by the entity's m_sPlatform, so the old name has
// to stay until the old object is gone. Hit tests and the tracker share the grip positions of
// GetHandle.
PLAT_IMPLEMENT_SERIAL(JImage, plat::CObject, 1)

JImageSet::~JImageSet() = default;

namespace {

// Written as the first word of a record and the highest version the reader accepts. A new field
// goes at the end of the record with a higher number here and its own version test in the reader.
constexpr int kRecordVersion = 8;

}  // namespace

namespace quorview_entity {

// Set around the construction of an entity that a record is about to fill: its base
// part, the first entity part built, takes the flag and makes no GUID.
thread_local bool t_skipNextGuid = false;

void SkipNextGuid(bool skip) { t_skipNextGuid = skip; }

}  // namespace quorview_entity

namespace {

// One entry per platform name. The owner is only pointed to, so it must live for as long as it is
// registered.
struct PlatformOwnerEntry {
  std::string platform;
  const JPlatformOwner* owner;
};

std::mutex& PlatformOwnersLock() {
  static auto* lock = new std::mutex;  // never destroyed: entities may go after exit starts
  return *lock;
}

// Callers hold PlatformOwnersLock while they use the list, which like the lock outlives static
// destruction.
std::vector<PlatformOwnerEntry>& PlatformOwners() {
  static auto* owners = new std::vector<PlatformOwnerEntry>;
  return *owners;
}

// The owner of what an entity of that platform carries; null when only pointed to.
const JPlatformOwner* OwnerOf(const std::string& platform, const void* object) {
  if (!object || platform.empty()) return nullptr;
  return quorview::FindPlatformOwner(platform);
}

}  // namespace

namespace quorview {

// Returns the owner that was registered before, or null, so a caller can put it back later. With a
// then b set for one name, the calls return null and a; setting null after that returns b and
// removes the entry.
const JPlatformOwner* SetPlatformOwner(const std::string& platform, const JPlatformOwner* owner) {
  const std::lock_guard<std::mutex> hold(PlatformOwnersLock());
  auto& owners = PlatformOwners();
  for (auto it = owners.begin(); it != owners.end(); ++it) {
    if (it->platform != platform) continue;
    // Read before the erase below, which ends the entry and the iterator's validity.
    const JPlatformOwner* before = it->owner;
    if (owner)
      it->owner = owner;
    else
      owners.erase(it);
    return before;
  }
  if (owner) owners.push_back({platform, owner});
  return nullptr;
}

// The lock is let go on return, so an owner's copy or release runs outside it and may look up
// owners itself.
const JPlatformOwner* FindPlatformOwner(const std::string& platform) {
  const std::lock_guard<std::mutex> hold(PlatformOwnersLock());
  for (const PlatformOwnerEntry& e : PlatformOwners())
    if (e.platform == platform) return e.owner;
  return nullptr;
}

void CarryPlatformObject(JImage& e, void* object) {
  // Dropping first would release the very object that is about to be stored.
  if (object == e.m_pPlatform) return;
  DropPlatformObject(e);
  e.m_pPlatform = object;
}

// Hands the object to the caller without releasing it; the entity's destructor then finds nothing
// to drop.
void* TakePlatformObject(JImage& e) {
  void* object = e.m_pPlatform;
  e.m_pPlatform = nullptr;
  return object;
}

void DropPlatformObject(JImage& e) {
  // The pointer is cleared before release runs, so a second drop of the same entity finds null.
  // Without a registered owner the object is just let go.
  void* object = TakePlatformObject(e);
  if (const JPlatformOwner* owner = OwnerOf(e.m_sPlatform, object))
    if (owner->release) owner->release(object);
}

}  // namespace quorview

JImage::JImage() {
  if (quorview_entity::t_skipNextGuid)
    quorview_entity::t_skipNextGuid = false;
  else
    m_sGUID = CStringOpr::GetGUID();
  ResetPlatform();
}

// The data is set after the delegated constructor, whose ResetPlatform call clears it.
JImage::JImage(const std::string& platformData) : JImage() { m_sPlatformData = platformData; }

// Used for copies, which get the GUID of their source by assignment. It neither makes a GUID nor
// uses up a pending skip flag.
JImage::JImage(NoGuid) : plat::CObject() {}

// Members that assignment leaves out keep their defaults in a copy.
JImage::JImage(const JImage& other) : JImage(NoGuid{}) { *this = other; }

JImage::~JImage() {
  ReleaseDisplayList();
  quorview::DropPlatformObject(*this);
}

JImage& JImage::operator=(const JImage& other) {
  if (this == &other) return *this;
  // A carried object its platform owns is copied: no two entities hold one object, so
  // neither frees what the other still uses.
  void* carried = other.m_pPlatform;
  // An owner that has no copy function leaves the target with null; with no owner registered, the
  // plain pointer is shared.
  if (const JPlatformOwner* owner = OwnerOf(other.m_sPlatform, other.m_pPlatform))
    carried = owner->copy ? owner->copy(other.m_pPlatform) : nullptr;
  // Must come after the copy is made and before m_sPlatform is overwritten: the old object's owner
  // is found by the old name.
  quorview::DropPlatformObject(*this);
  m_sReserve = other.m_sReserve;
  m_Box = other.m_Box;
  m_nDisplayMode = other.m_nDisplayMode;
  m_nMaterial = other.m_nMaterial;
  m_sMaterial = other.m_sMaterial;
  m_Bill = other.m_Bill;
  m_sLayer = other.m_sLayer;
  m_nColor = other.m_nColor;
  m_dWidth = other.m_dWidth;
  m_Rect = other.m_Rect;
  m_sXData = other.m_sXData;
  m_sHandle = other.m_sHandle;
  m_sLineType = other.m_sLineType;
  m_dLineTypeScale = other.m_dLineTypeScale;
  m_bErase = other.m_bErase;
  m_nId = other.m_nId;
  m_nRefId = other.m_nRefId;
  // A copy has the id and GUID of its source until JImageArray::AddImgToDb gives it an id and,
  // where both are in one database, a new GUID.
  m_sGUID = other.m_sGUID;
  m_dAlpha = other.m_dAlpha;
  m_nSpaceFlag = other.m_nSpaceFlag;
  m_saReserve = other.m_saReserve;
  m_dSmooth = other.m_dSmooth;
  m_dSmoothLen = other.m_dSmoothLen;
  m_nSelectColor = other.m_nSelectColor;
  m_sPlatform = other.m_sPlatform;
  m_sPlatformText = other.m_sPlatformText;
  m_pPlatform = carried;
  m_nPlatformIndex = other.m_nPlatformIndex;
  m_sPlatformHandle = other.m_sPlatformHandle;
  m_sPlatformData = other.m_sPlatformData;
  m_PlatformBytes = other.m_PlatformBytes;
  m_pDatabase = other.m_pDatabase;
  return *this;
}

void JImage::Serialize(plat::CArchive&) {}

// The copy keeps the expansion flag: a selection marks what it took with it, and
// previews convert copies of the run's output.
JImage* JImage::clone() const {
  auto* copy = new JImage(*this);
  copy->m_nWork2 = m_nWork2;
  return copy;
}

JImage* JImage::deepClone() const { return clone(); }

// Carries over the work fields that assignment leaves out.
void JImage::cloneData(JImage* target) const {
  if (!target) return;
  target->m_nWork1 = m_nWork1;
  target->m_nWork2 = m_nWork2;
  target->m_sWork = m_sWork;
  target->m_nWork3 = m_nWork3;
  target->m_nWork4 = m_nWork4;
}

// The returned list owns its one clone; this entity is not changed.
JImageArray JImage::explode() {
  JImageArray out;
  out.Add(clone());
  return out;
}

std::string JImage::IsA() const { return desc(); }
// IsC asks IsB and IsB asks IsA, so a type that overrides only IsA gives one answer to all three.
std::string JImage::IsB() const { return IsA(); }
std::string JImage::IsC() const { return IsB(); }

void JImage::Reset() {
  m_Box.clear();
  m_Rect.clear();
}

void JImage::ResetPlatform() {
  // Has to run while m_sPlatform still names the platform whose owner releases the object.
  quorview::DropPlatformObject(*this);
  m_sPlatform.clear();
  m_sPlatformText.clear();
  m_sPlatformHandle.clear();
  m_sPlatformData.clear();
  m_PlatformBytes.clear();
  m_pPlatform = nullptr;
  m_nPlatformIndex = -1;
}

// The field order here must match ReadImageRecordAfterVersion exactly, since nothing in the stream
// marks where a field starts. Integers are written as 32 bits whatever the size of int.
int JImage::ESerialize(plat::CArchive& ar) {
  using quorview::WriteArchiveText;
  if (ar.IsStoring()) {
    ar << int32_t{kRecordVersion};
    WriteArchiveText(ar, m_sLayer);
    ar << int32_t{m_nColor} << m_dWidth;
    WriteArchiveText(ar, m_sXData);
    WriteArchiveText(ar, m_sHandle);
    WriteArchiveText(ar, m_sLineType);
    ar << m_dLineTypeScale << int32_t{m_bErase} << int32_t{m_nId} << int32_t{m_nRefId};
    if (!m_Rect.ESerialize(ar)) return 0;
    WriteArchiveText(ar, m_sReserve);
    ar << int32_t{m_nDisplayMode} << int32_t{m_nMaterial};
    if (!m_Box.ESerialize(ar)) return 0;
    if (!m_Bill.ESerialize(ar)) return 0;
    WriteArchiveText(ar, m_sMaterial);
    WriteArchiveText(ar, m_sGUID);
    ar << m_dAlpha << int32_t{m_nSpaceFlag};
    if (!CStringOpr::ESerialize(ar, m_saReserve)) return 0;
    ar << m_dSmooth << m_dSmoothLen;
    return 1;
  }

  int32_t version = 0;
  ar >> version;
  // The version word is passed on, so a caller that has already read it can enter the reader
  // directly.
  return ReadImageRecordAfterVersion(*this, ar, version);
}

// Fields are read in version order, and those newer than the record keep what the entity already
// holds. A version 3 record, for example, ends after m_sMaterial. On a return of 0 from a nested
// part, the fields read so far stay changed.
int ReadImageRecordAfterVersion(JImage& e, plat::CArchive& ar, int version) {
  using quorview::ReadArchiveText;
  if (version < 0 || version > kRecordVersion) return 0;
  int32_t i = 0;
  ReadArchiveText(ar, e.m_sLayer);
  ar >> i;
  e.m_nColor = i;
  ar >> e.m_dWidth;
  ReadArchiveText(ar, e.m_sXData);
  ReadArchiveText(ar, e.m_sHandle);
  if (version >= 1) {
    ReadArchiveText(ar, e.m_sLineType);
    ar >> e.m_dLineTypeScale;
    ar >> i;
    e.m_bErase = i;
    ar >> i;
    e.m_nId = i;
    ar >> i;
    e.m_nRefId = i;
    if (!e.m_Rect.ESerialize(ar)) return 0;
  }
  if (version >= 2) {
    ReadArchiveText(ar, e.m_sReserve);
    // The word is read for all versions from 2 on, even where its value is dropped, because the
    // next field follows it. A version 4 record gets 272, which is 16 + 256.
    ar >> i;
    // Before version 5 the word meant something else; such records show material and mesh.
    e.m_nDisplayMode = version >= 5 ? i : 272;
    ar >> i;
    e.m_nMaterial = i;
    if (!e.m_Box.ESerialize(ar)) return 0;
    if (!e.m_Bill.ESerialize(ar)) return 0;
  }
  if (version >= 3) ReadArchiveText(ar, e.m_sMaterial);
  if (version >= 4) {
    ReadArchiveText(ar, e.m_sGUID);
    ar >> e.m_dAlpha;
  } else if (e.m_sGUID.empty()) {
    e.m_sGUID = CStringOpr::GetGUID();  // made to be read, from a record without one
  }
  if (version >= 6) {
    ar >> i;
    e.m_nSpaceFlag = i;
  }
  if (version >= 7 && !CStringOpr::ESerialize(ar, e.m_saReserve)) return 0;
  // Records of version 7 and below keep the smoothing values set at construction.
  if (version >= 8) ar >> e.m_dSmooth >> e.m_dSmoothLen;
  return 1;
}

int JImage::Draw(plat::CDC*, JPoint3d, double, int) { return 1; }

int JImage::DrawInList(plat::CDC* dc, JPoint3d origin, JImageArray*, double scale,
                       int colourOption) {
  return Draw(dc, origin, scale, colourOption);
}

bool JImage::IsFilledArea() const { return false; }

void JImage::PushPlacement(JRenderer&) const {}

void JImage::TakeDatabaseStyles(JDatabase&) {}

const std::string* JImage::TextStyleSymbol() const { return nullptr; }

JRect JImage::GetRect() { return m_Rect; }

int JImage::GetFaceCount() { return 1; }

void JImage::Render(JPoint3d, JBoundingBox&, unsigned long, int) {}

JBoundingBox JImage::GetBox() { return m_Box; }

void JImage::RenderSelect(JPoint3d, JBoundingBox&, unsigned long) {}

void JImage::SetSelect(int selected) { m_bSelect = selected; }

std::string JImage::GetDataToString() { return std::string(); }

// The base takes nothing from the text; it only tells the platform, if one is named, and returns 1
// whatever that call gives.
int JImage::SetDataByString(const std::string&) {
  if (!m_sPlatform.empty()) RunPlatform("EntityCreate", {});
  return 1;
}

int JImage::transformBy(const JMatrix&) {
  // The list was built for the old position, so it must not be used after the transform.
  ReleaseDisplayList();
  if (!m_sPlatform.empty()) RunPlatform("EntityOperation", {});
  return 0;
}

int JImage::LoadFile() { return 0; }

int JImage::GetHandleCount() { return 9; }

// Grips 1 to 8 run clockwise from the top left corner and 0 is the middle. With left 0, top 10,
// right 20 and bottom 0, grip 2 is (10, 10), grip 4 is (20, 5) and grip 0 is (10, 5).
JPoint3d JImage::GetHandle(int i) {
  // Called for its effect, since a type may bring m_Rect up to date in it; the result is not used.
  GetRect();
  const JRect& r = m_Rect;
  const double midX = r.left + (r.right - r.left) / 2;
  const double midY = r.top - (r.top - r.bottom) / 2;
  switch (i) {
    case 1: return JPoint3d(r.left, r.top, 0);
    case 2: return JPoint3d(midX, r.top, 0);
    case 3: return JPoint3d(r.right, r.top, 0);
    case 4: return JPoint3d(r.right, midY, 0);
    case 5: return JPoint3d(r.right, r.bottom, 0);
    case 6: return JPoint3d(midX, r.bottom, 0);
    case 7: return JPoint3d(r.left, r.bottom, 0);
    case 8: return JPoint3d(r.left, midY, 0);
    default: return JPoint3d(midX, midY, 0);
  }
}

JCursor JImage::GetHandleCursor(int i) {
  switch (i) {
    case 1:
    case 5: return JCursor::SizeNWSE;
    case 2:
    case 6: return JCursor::SizeNS;
    case 3:
    case 7: return JCursor::SizeNESW;
    case 4:
    case 8: return JCursor::SizeWE;
    default: return JCursor::SizeAll;
  }
}

// Crossing selection accepts a touch, the other kind needs the whole extent inside. A drag from x
// 30 to x 10 is crossing and is then searched as 10 to 30.
int JImage::Intersects(const JRect& r) {
  double l = r.left, t = r.top, rt = r.right, b = r.bottom;
  // A rectangle dragged right to left asks for crossing selection.
  const bool crossing = rt < l;
  if (crossing) std::swap(l, rt);
  // Dragging upwards or downwards makes no difference to the kind of selection.
  if (b < t) std::swap(t, b);
  const JRect box(JPoint3d(l, t, 0), JPoint3d(rt, b, 0), 1);
  const JRect mine = GetRect();
  if (crossing) return mine.IsIntersect(box) ? 1 : 0;
  return box.IsIncludeThisRect(mine) ? 1 : 0;
}

// A selected entity answers with the grip number, where 0 is a hit too, so callers compare with -1
// for a miss.
int JImage::HitTest(JPoint3d p, int selected) {
  if (selected) {
    const int n = GetHandleCount();
    for (int i = 0; i < n; ++i)
      if (GetHandleRect(i).PtInRect(p)) return i;
    return -1;
  }
  return m_Rect.PtInRect(p) ? 0 : -1;
}

void JImage::MoveTo(const JRect& r) {
  if (r != m_Rect) m_Rect = r;
}

void JImage::MoveHandleTo(int i, JPoint3d p) {
  JRect r = m_Rect;
  switch (i) {
    case 2: r.top = p.y; break;
    case 3: r.right = p.x, r.top = p.y; break;
    case 4: r.right = p.x; break;
    case 5: r.right = p.x, r.bottom = p.y; break;
    case 6: r.bottom = p.y; break;
    case 7: r.left = p.x, r.bottom = p.y; break;
    case 8: r.left = p.x; break;
    default: r.left = p.x, r.top = p.y; break;
  }
  MoveTo(r);
}

void JImage::DrawTracker(plat::CDC* dc, JPoint3d origin, TrackerState state, double unit,
                         double scale, int) {
  if (state != selected && state != active) return;
  // Set even without a device, because GetHandleRect and so HitTest use it. With unit 0.5 the size
  // is 5; at scale 2 a grip at (10, 5) is drawn from (15, 5) to (25, 15).
  m_dHandleSize = 10 * unit;
  if (!dc) return;
  const double s = m_dHandleSize * scale;
  const int n = GetHandleCount();
  for (int i = 0; i < n; ++i) {
    const JPoint3d d = GetHandle(i) - origin;
    dc->Rectangle(std::trunc(d.x * scale - s / 2), std::trunc(d.y * scale - s / 2),
                  std::trunc(d.x * scale + s / 2), std::trunc(d.y * scale + s / 2));
  }
}

void JImage::OnEditProperties() {}

void JImage::SetDatabase(JDatabase* db) { m_pDatabase = db; }

JDatabase* JImage::GetDatabase() { return m_pDatabase; }

int JImage::erase(int flag) {
  // Kept to 0 or 1, as JImageArray::RemoveErase removes only entities whose mark equals 1.
  m_bErase = flag ? 1 : 0;
  return 1;
}

int JImage::isPlatform() const { return !m_sPlatform.empty() && m_pPlatform ? 1 : 0; }

int JImage::IsLineOrPolyLine() const {
  const std::string t = IsA();
  return t == "POLYLINE" || t == "LINE" ? 1 : 0;
}

int JImage::GetColorIndex() const {
  // Colour 256 takes the colour of the entity's layer. Without a database or a matching layer, 256
  // itself is returned.
  if (m_nColor == 256 && m_pDatabase) {
    const int at = m_pDatabase->m_LayerArray.FindStyleBySymbol(m_sLayer, 0);
    if (at >= 0) return m_pDatabase->m_LayerArray[static_cast<std::size_t>(at)].Color;
  }
  return m_nColor;
}

JRect JImage::GetHandleRect(int i) {
  const JPoint3d p = GetHandle(i);
  const double h = m_dHandleSize / 2;
  return JRect(p.x - h, p.y + h, p.x + h, p.y - h);
}

void JImage::ReleaseDisplayList() {
  if (m_nDisplayList >= 0) JRenderer::ReleaseList(m_nDisplayList);
  // −100 is a way of rendering (inside the owner's list), not a list to rebuild.
  if (m_nDisplayList != -100) m_nDisplayList = -1;
}

int JImage::RunPlatform(const std::string& suffix, const std::vector<std::string>& params) {
  // The function name is the platform name with the suffix joined on, so platform "Abc" and
  // "EntityCreate" call "AbcEntityCreate".
  return STDGlobeInfo()->RunFunction(m_sPlatform + suffix, params, this, 1);
}

// ---- display modes ----

namespace {

struct DispMode {
  const char* name;
  int bits;
};
// The bits are sums of 1, 16 and 256, so 273 has all three. The order matters: a position in
// GetDispList is the same position for GetDisp and GetDispPos.
constexpr DispMode kDispModes[] = {
    {"贴图|材质", 17}, {"贴图|材质|网格", 273}, {"网格", 256}, {"贴图", 1},
    {"材质", 16},      {"贴图|网格", 257},      {"材质|网格", 272},
};

}  // namespace

void JImage::GetDispList(std::vector<std::string>& list) {
  list.clear();
  for (const DispMode& m : kDispModes) list.push_back(m.name);
}

int JImage::GetDisp(int pos) {
  // A position outside the table gives 17, the bits of entry 0.
  if (pos < 0 || pos >= static_cast<int>(std::size(kDispModes))) return 17;
  return kDispModes[pos].bits;
}

int JImage::GetDispPos(int bits) {
  for (int i = 0; i < static_cast<int>(std::size(kDispModes)); ++i)
    if (kDispModes[i].bits == bits) return i;
  // Unknown bits fall back to the first entry too: 272 is found at position 6, but 300 gives 0,
  // which GetDisp turns into 17.
  return 0;
}
