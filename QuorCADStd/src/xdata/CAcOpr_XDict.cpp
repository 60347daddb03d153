// Records in extension dictionaries and in the drawing's named object dictionary.
#include <memory>

#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbXrecord.h"
#include "cadhost/acdbads.h"
#include "xdata/XDataParts.h"

using cadstd_xdata::TextChain;
using cadstd_xdata::WithObject;

namespace {

// Pieces of at most n characters, never cutting one apart.
std::vector<std::string> Pieces(const std::string& text, std::size_t n) {
  std::vector<std::string> out;
  std::size_t from = 0, chars = 0, i = 0;
  for (; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars == n) {
      out.push_back(text.substr(from, i - from));
      from = i;
      chars = 0;
    }
    ++chars;
  }
  if (from < text.size()) out.push_back(text.substr(from));
  return out;
}

void ChainTexts(const resbuf* rb, std::vector<std::string>& values) {
  for (; rb; rb = rb->rbnext)
    if (acdbGroupCodeToType(rb->restype) == RTSTR)
      values.push_back(rb->resval.rstring ? rb->resval.rstring : "");
}

// Stores a new record under the key of an open dictionary; the record is not left
// behind when it cannot be stored.
int StoreRecord(AcDbDictionary* dict, const std::string& key, const resbuf* data) {
  auto* rec = new AcDbXrecord;
  AcDbObjectId id;
  if (dict->setAt(key.c_str(), rec, id) != Acad::eOk) {
    delete rec;
    return 0;
  }
  const Acad::ErrorStatus es = data ? rec->setFromRbChain(*data) : Acad::eOk;
  rec->close();
  return es == Acad::eOk ? 1 : 0;
}

int ReadRecord(AcDbObjectId dictId, const std::string& key, resbuf*& data) {
  AcDbDictionary* dict = nullptr;
  if (dictId.isNull() || acdbOpenObject(dict, dictId, AcDb::kForRead) != Acad::eOk || !dict)
    return 0;
  AcDbObject* obj = nullptr;
  const Acad::ErrorStatus es = dict->getAt(key.c_str(), obj, AcDb::kForRead);
  dict->close();
  if (es != Acad::eOk || !obj) return 0;
  int ok = 0;
  if (auto* rec = AcDbXrecord::cast(obj)) {
    data = nullptr;
    ok = rec->rbChain(&data) == Acad::eOk ? 1 : 0;
  }
  obj->close();
  return ok;
}

// The sub-dictionary of the named object dictionary; null id when missing.
AcDbObjectId SubDictionary(const std::string& name) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbDictionary* nod = nullptr;
  if (!db || db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk || !nod)
    return AcDbObjectId::kNull;
  AcDbObjectId id;
  nod->getAt(name.c_str(), id);
  nod->close();
  return id;
}

}  // namespace

int CAcOpr::SetXDict(AcDbObject* obj, std::string key, resbuf* data) {
  if (!obj || key.empty()) return 0;
  obj->createExtensionDictionary();
  AcDbDictionary* dict = nullptr;
  if (obj->extensionDictionary().isNull() ||
      acdbOpenObject(dict, obj->extensionDictionary(), AcDb::kForWrite) != Acad::eOk || !dict)
    return 0;
  const int ok = StoreRecord(dict, key, data);
  dict->close();
  return ok;
}

int CAcOpr::SetXDict(AcDbObject* obj, std::string key, const std::vector<std::string>& values) {
  resbuf* chain = TextChain(values);
  const int ok = SetXDict(obj, key, chain);
  acutRelRb(chain);
  return ok;
}

int CAcOpr::SetXDict(AcDbObject* obj, std::string key, std::string text) {
  return SetXDict(obj, key, Pieces(text, kXDictPiece));
}

int CAcOpr::SetXDict(AcDbObjectId id, std::string key, resbuf* data) {
  return WithObject(id, AcDb::kForWrite, [&](AcDbObject* o) {
    return AcDbEntity::cast(o) ? SetXDict(o, key, data) : 0;
  });
}

int CAcOpr::SetXDict(AcDbObjectId id, std::string key, const std::vector<std::string>& values) {
  return WithObject(id, AcDb::kForWrite, [&](AcDbObject* o) { return SetXDict(o, key, values); });
}

int CAcOpr::SetXDict(AcDbObjectId id, std::string key, std::string text) {
  return WithObject(id, AcDb::kForWrite, [&](AcDbObject* o) { return SetXDict(o, key, text); });
}

int CAcOpr::GetXDict(AcDbObject* obj, std::string key, resbuf*& data) {
  if (!obj) return 0;
  return ReadRecord(obj->extensionDictionary(), key, data);
}

int CAcOpr::GetXDict(AcDbObject* obj, std::string key, std::string& text) {
  std::vector<std::string> values;
  if (!GetXDict(obj, key, values) || values.empty()) return 0;
  text.clear();
  for (const std::string& v : values) text += v;
  return 1;
}

int CAcOpr::GetXDict(AcDbObject* obj, std::string key, std::vector<std::string>& values) {
  values.clear();
  resbuf* data = nullptr;
  if (!GetXDict(obj, key, data)) return 0;
  ChainTexts(data, values);
  acutRelRb(data);
  return 1;
}

int CAcOpr::GetXDict(AcDbObjectId id, std::string key, resbuf*& data) {
  return WithObject(id, AcDb::kForRead, [&](AcDbObject* o) {
    return AcDbEntity::cast(o) ? GetXDict(o, key, data) : 0;
  });
}

int CAcOpr::GetXDict(AcDbObjectId id, std::string key, std::string& text) {
  return WithObject(id, AcDb::kForRead, [&](AcDbObject* o) { return GetXDict(o, key, text); });
}

int CAcOpr::GetXDict(AcDbObjectId id, std::string key, std::vector<std::string>& values) {
  values.clear();
  return WithObject(id, AcDb::kForRead, [&](AcDbObject* o) { return GetXDict(o, key, values); });
}

int CAcOpr::AddXrecordToNameDictionary(std::string dict, std::string key, resbuf* data) {
  if (!data || dict.empty() || key.empty()) return 0;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbDictionary* nod = nullptr;
  if (!db || db->getNamedObjectsDictionary(nod, AcDb::kForWrite) != Acad::eOk || !nod) return 0;
  AcDbDictionary* sub = nullptr;
  AcDbObject* found = nullptr;
  if (nod->getAt(dict.c_str(), found, AcDb::kForWrite) == Acad::eOk && found) {
    sub = AcDbDictionary::cast(found);
    if (!sub) found->close();
  } else {
    auto* made = new AcDbDictionary;
    AcDbObjectId id;
    if (nod->setAt(dict.c_str(), made, id) == Acad::eOk)
      sub = made;
    else
      delete made;
  }
  nod->close();
  // A name taken by an object that is no dictionary holds no records.
  if (!sub) return 0;
  const int ok = StoreRecord(sub, key, data);
  sub->close();
  return ok;
}

int CAcOpr::AddXrecordToNameDictionary(std::string dict, std::string key,
                                       const std::vector<std::string>& values) {
  resbuf* chain = TextChain(values);
  const int ok = AddXrecordToNameDictionary(dict, key, chain);
  acutRelRb(chain);
  return ok;
}

int CAcOpr::GetRbchainInNameDictionary(std::string dict, std::string key, resbuf*& data) {
  return ReadRecord(SubDictionary(dict), key, data);
}

int CAcOpr::GetRbchainInNameDictionary(std::string dict, std::string key,
                                       std::vector<std::string>& values) {
  values.clear();
  resbuf* data = nullptr;
  if (!GetRbchainInNameDictionary(dict, key, data)) return 0;
  ChainTexts(data, values);
  acutRelRb(data);
  return 1;
}

int CAcOpr::GetKeysInNameDictionary(std::string dict, std::vector<std::string>& keys) {
  AcDbDictionary* sub = nullptr;
  const AcDbObjectId id = SubDictionary(dict);
  if (id.isNull() || acdbOpenObject(sub, id, AcDb::kForRead) != Acad::eOk || !sub) return 0;
  std::unique_ptr<AcDbDictionaryIterator> it(sub->newIterator());
  for (; it && !it->done(); it->next()) keys.push_back(it->name());
  sub->close();
  return 1;
}

int CAcOpr::CheckKeyExistInNameDictionary(std::string key) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbDictionary* nod = nullptr;
  if (!db || db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk || !nod) return 0;
  const int has = nod->has(key.c_str()) ? 1 : 0;
  nod->close();
  return has;
}

int CAcOpr::RemoveXrecordFromNameDictionary(std::string dict, std::string key) {
  AcDbDictionary* sub = nullptr;
  const AcDbObjectId id = SubDictionary(dict);
  if (id.isNull() || acdbOpenObject(sub, id, AcDb::kForWrite) != Acad::eOk || !sub) return 0;
  const int ok = sub->remove(key.c_str()) == Acad::eOk ? 1 : 0;
  sub->close();
  return ok;
}

int CAcOpr::GetWipeFrameState(AcDbDatabase* db) {
  if (!db) db = acdbHostApplicationServices()->workingDatabase();
  AcDbDictionary* nod = nullptr;
  if (!db || db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk || !nod) return 1;
  std::vector<AcDbObjectId> ids;
  {
    std::unique_ptr<AcDbDictionaryIterator> it(nod->newIterator());
    for (; it && !it->done(); it->next()) ids.push_back(it->objectId());
  }
  nod->close();
  for (const AcDbObjectId& id : ids) {
    ads_name name;
    if (acdbGetAdsName(name, id) != Acad::eOk) continue;
    resbuf* list = acdbEntGet(name);
    std::string marker;
    int frame = 1;
    bool hasFrame = false;
    for (const resbuf* rb = list; rb; rb = rb->rbnext) {
      if (rb->restype == 100 && marker.empty() && rb->resval.rstring) marker = rb->resval.rstring;
      if (rb->restype == 70 && !hasFrame) {
        frame = rb->resval.rint;
        hasFrame = true;
      }
    }
    acutRelRb(list);
    if (marker == "AcDbWipeoutVariables") return frame != 0 ? 1 : 0;
  }
  return 1;
}
