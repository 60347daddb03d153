/*
 * Reads and changes the attributes attached to block references, found by tag. The forms that take
 * an id mostly open the reference, run the pointer form on it and close it again, so the matching
 * rules sit in the pointer forms. EachAttribute does the walking for these and hides whether the
 * reference is already in a database. Tags are compared exactly, case included.
 */
#include <memory>

#include "QuorCADStd/CAcBlockOpr.h"
#include "platform/NumText.h"

namespace {

// Each attribute of the reference, open in the mode asked for: by id when the reference
// is in a database, else the iterator's own objects. f answers true to stop.
template <class F>
void EachAttribute(AcDbBlockReference* ref, AcDb::OpenMode mode, F f) {
  // An attribute of a resident reference is opened and closed here around f; one of a reference
  // not yet in a database has no id to open by and is used straight from the iterator.
  const bool resident = !ref->objectId().isNull();
  std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
  if (!it) return;
  for (it->start(); !it->done(); it->step(false, true)) {
    AcDbAttribute* att = nullptr;
    if (resident) {
      if (acdbOpenObject(att, it->objectId(), mode) != Acad::eOk || !att) continue;
      const bool stop = f(att);
      att->close();
      if (stop) return;
    } else {
      att = AcDbAttribute::cast(it->entity());
      if (att && f(att)) return;
    }
  }
}

AcDbBlockReference* OpenRef(AcDbObjectId id, AcDb::OpenMode mode) {
  if (!id.isValid()) return nullptr;
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, id, mode) != Acad::eOk) return nullptr;
  return ref;
}

// The pointer form run on a reference opened by id.
template <class F>
int WithRef(AcDbObjectId id, AcDb::OpenMode mode, F f) {
  // A reference that does not open gives 0, the same value the setters return when nothing was
  // set.
  AcDbBlockReference* ref = OpenRef(id, mode);
  if (!ref) return 0;
  const int r = f(ref);
  ref->close();
  return r;
}

}  // namespace

AcArray<AcDbObjectId> CAcBlockOpr::GetAllAtt(AcDbObjectId id) {
  AcArray<AcDbObjectId> ids;
  AcDbBlockReference* ref = OpenRef(id, AcDb::kForRead);
  if (!ref) return ids;
  std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
  if (it)
    for (it->start(); !it->done(); it->step(false, true)) ids.append(it->objectId());
  ref->close();
  return ids;
}

// Tags are added after what the list already holds, constant attributes included, and a tag
// carried twice appears twice.
int CAcBlockOpr::GetAllTag(AcDbBlockReference* ref, std::vector<std::string>& tags) {
  EachAttribute(ref, AcDb::kForRead, [&](AcDbAttribute* a) {
    tags.push_back(a->tagConst());
    return false;
  });
  return 1;
}

int CAcBlockOpr::GetAllTag(AcDbObjectId id, std::vector<std::string>& tags) {
  return WithRef(id, AcDb::kForRead, [&](AcDbBlockReference* ref) { return GetAllTag(ref, tags); });
}

// The first attribute with the tag wins, a constant one too, unlike in GetAttValue and SetAttText;
// null when there is none.
AcDbObjectId CAcBlockOpr::GetAttId(AcDbObjectId id, std::string tag) {
  AcDbObjectId found;
  for (const AcDbObjectId& att : GetAllAtt(id)) {
    AcDbAttribute* a = nullptr;
    if (acdbOpenObject(a, att, AcDb::kForRead) != Acad::eOk || !a) continue;
    const bool same = tag == a->tagConst();
    a->close();
    if (same) return att;
  }
  return found;
}

// Constant attributes are passed over. An empty result can mean a missing tag as well as an
// attribute whose text is empty.
std::string CAcBlockOpr::GetAttValue(AcDbBlockReference* ref, std::string tag) {
  std::string text;
  EachAttribute(ref, AcDb::kForRead, [&](AcDbAttribute* a) {
    if (tag != a->tagConst() || a->isConstant()) return false;
    text = a->textStringConst();
    return true;
  });
  return text;
}

std::string CAcBlockOpr::GetAttValue(AcDbObjectId id, std::string tag) {
  AcDbBlockReference* ref = OpenRef(id, AcDb::kForRead);
  if (!ref) return "";
  const std::string text = GetAttValue(ref, tag);
  ref->close();
  return text;
}

// Writes the first non-constant attribute with the tag and stops, so a second one with the same
// tag keeps its text.
int CAcBlockOpr::SetAttText(AcDbBlockReference* ref, std::string tag, std::string text) {
  // Not open for write: nothing can be set, and that is no success.
  if (!ref || ref->assertWriteEnabled() != Acad::eOk) return 0;
  bool set = false;
  EachAttribute(ref, AcDb::kForWrite, [&](AcDbAttribute* a) {
    if (tag != a->tagConst() || a->isConstant()) return false;  // a constant one is passed over
    set = a->setTextString(text.c_str()) == Acad::eOk;
    return true;
  });
  return set ? 1 : 0;  // a missing tag sets nothing, and says so
}

int CAcBlockOpr::SetAttText(AcDbBlockReference* ref, std::vector<std::string>& tags, std::vector<std::string>& texts) {
  // Tags and texts pair up by position, so lists of unequal length are refused before anything is
  // written.
  if (tags.size() != texts.size()) return 0;
  for (std::size_t i = 0; i < tags.size(); ++i) SetAttText(ref, tags[i], texts[i]);
  return 1;  // the lists were taken; tags the reference lacks are passed over
}

// The result is that of the last tag in the map's key order: with tags A and B where the reference
// has only A, A is written and 0 returned. An empty map gives 0.
int CAcBlockOpr::SetAttText(AcDbBlockReference* ref, const std::map<std::string, std::string>* texts) {
  int last = 0;
  for (const auto& [tag, text] : *texts) last = SetAttText(ref, tag, text);
  return last;
}

// Opened for write because the pointer form refuses a reference that is only open for read.
int CAcBlockOpr::SetAttText(AcDbObjectId id, std::string tag, std::string text) {
  return WithRef(id, AcDb::kForWrite, [&](AcDbBlockReference* ref) { return SetAttText(ref, tag, text); });
}

int CAcBlockOpr::SetAttText(AcDbObjectId id, std::vector<std::string>& tags, std::vector<std::string>& texts) {
  return WithRef(id, AcDb::kForWrite, [&](AcDbBlockReference* ref) { return SetAttText(ref, tags, texts); });
}

int CAcBlockOpr::SetAttText(AcDbObjectId id, const std::map<std::string, std::string>* texts) {
  return WithRef(id, AcDb::kForWrite, [&](AcDbBlockReference* ref) { return SetAttText(ref, texts); });
}

int CAcBlockOpr::SetAttText(AcDbObjectId id, std::string tag, int value) {
  return SetAttText(id, tag, plat::CFormat("%d", value));
}

// The text gets six decimals: 2.5 is written as 2.500000.
int CAcBlockOpr::SetAttText(AcDbObjectId id, std::string tag, double value) {
  return SetAttText(id, tag, plat::CFormat("%f", value));
}

// Any value but 0 shows the attributes. The ids are collected first and the reference closed
// before each attribute is opened for write; one that does not open keeps its state.
void CAcBlockOpr::SetBlkRefAttVisible(AcDbObjectId id, int visible) {
  for (const AcDbObjectId& att : GetAllAtt(id)) {
    AcDbAttribute* a = nullptr;
    if (acdbOpenObject(a, att, AcDb::kForWrite) != Acad::eOk || !a) continue;
    a->setInvisible(visible == 0);
    a->close();
  }
}

void CAcBlockOpr::SetBlkRefAttVisible(AcArray<AcDbObjectId>& refs, int visible) {
  for (int i = 0; i < refs.length(); ++i) SetBlkRefAttVisible(refs[i], visible);
}
