#include "output/EntityCommands.h"

#include "QuorFrame/ScriptIds.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JBlock.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDimScale.h"
#include "QuorView/JImage.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JVector.h"
#include "platform/NumText.h"

namespace {

const char* const kSep = "=|=";

// Read as the script functions read their arguments.
int ReadInt(const std::string& s) { return plat::CLeadingInt(s); }
double ReadNum(const std::string& s) { return plat::CStrtod(s.c_str(), nullptr); }

JPoint3d ReadPoint(const std::string& s) {
  JPoint3d p(0, 0, 0);
  p.SetDataByString(s, ",");
  return p;
}

// Ids joined by ":", runs "a-b" expanded; empty or junk pieces name no entity.
std::vector<int> ReadIds(const std::string& s) { return quor::ReadIdList(s); }

// Binds a block reference without a name to the definition its number names. An entity's
// id is its index in the list, so the definition is found directly rather than by a scan
// of the whole drawing per reference.
void BindBlock(JDatabase& db, JImage* img) {
  if (img->IsA() != "BLOCK") return;
  auto* ref = static_cast<JBlock*>(img);
  if (!ref->m_sBlockName.empty()) return;
  JImage* e = db.OpenId(ref->m_nRefId);
  if (!e || e->IsA() != "DEFBLOCK" || e->m_nId != ref->m_nRefId) return;
  auto* def = static_cast<JBlockTable*>(e);
  if (!def->m_sBlockName.empty()) ref->m_sBlockName = def->m_sBlockName;
}

enum class Op { kMove, kCopy, kMirror, kRotate, kScale };

// Applies the command to each listed entity; copies are appended after the loop's
// own entities, in list order.
void Transform(JDatabase& db, Op op, const std::vector<std::string>& f, const std::string& line) {
  for (int id : ReadIds(f[1])) {
    JImage* src = db.OpenId(id);
    if (!src) continue;
    const bool copy = op == Op::kCopy || op == Op::kMirror;
    std::unique_ptr<JImage> clone;
    JImage* e = src;
    if (copy) {
      clone.reset(src->deepClone());
      if (!clone) continue;
      e = clone.get();
    }
    // A host platform's entity passes the command on through its operation text. Only
    // such an entity reads it: copying a long command line into every entity of a long id
    // list would cost the line's length per entity.
    const bool hosted = !e->m_sPlatform.empty();
    std::string saved;
    if (hosted) {
      saved = std::move(e->m_sPlatformData);
      e->m_sPlatformData = line;
    }
    switch (op) {
      case Op::kMove:
      case Op::kCopy: {
        JMatrix m;
        m.Translation(ReadPoint(f[2]), ReadPoint(f[3]));
        e->transformBy(m);
        break;
      }
      case Op::kMirror: {
        JMatrix m;
        m.Mirroring(ReadPoint(f[2]), ReadPoint(f[3]));
        e->transformBy(m);
        if (ReadInt(f[4]) == 1) src->erase(1);
        break;
      }
      case Op::kRotate: {
        const JPoint3d base = ReadPoint(f[2]);
        JMatrix rot;
        if (f[3].find(',') == std::string::npos) {
          // Counter-clockwise about the axis for every kind of entity: all of them carry
          // their points through the same matrix.
          rot.Rotating(JVector(ReadPoint(f[4])), ReadNum(f[3]));
        } else {
          rot.Rotating(JVector(ReadPoint(f[3])), JVector(ReadPoint(f[4])));
        }
        JMatrix toOrigin, back;
        toOrigin.Translation(base, JPoint3d(0, 0, 0));
        back.Translation(JPoint3d(0, 0, 0), base);
        // A host's entity turns by the command once, on the turn, not on each move.
        if (hosted) e->m_sPlatformData.clear();
        e->transformBy(toOrigin);
        if (hosted) e->m_sPlatformData = line;
        e->transformBy(rot);
        if (hosted) e->m_sPlatformData.clear();
        e->transformBy(back);
        break;
      }
      case Op::kScale: {
        JPoint3d s;
        if (f[3].find(',') != std::string::npos) {
          s = ReadPoint(f[3]);
        } else {
          const double v = ReadNum(f[3]);
          s = JPoint3d(v, v, v);
        }
        if (std::fabs(s.x) < 0.00001) s.x = 1;
        if (std::fabs(s.y) < 0.00001) s.y = 1;
        if (std::fabs(s.z) < 0.00001) s.z = 1;
        JMatrix m;
        m.Scaling(ReadPoint(f[2]), s);
        e->transformBy(m);
        break;
      }
    }
    if (hosted) e->m_sPlatformData = std::move(saved);
    if (copy) db.AddImgToDb(clone.release());
  }
}

}  // namespace

namespace quorframe {

int EntityCommandToImage(JDatabase& db, const std::string& sText) {
  if (JImage* img = JImage::CreateByFormula(sText)) {
    BindBlock(db, img);
    db.AddImgToDb(img);
    return 1;
  }
  int first = -1, second = -1;
  const std::string line = JImage::GetImageString(sText, &first, &second);
  std::vector<std::string> f;
  if (CStringOpr::SpliteStrToAry(line, kSep, f) <= 0 || f.empty()) return 0;
  const std::string& key = f[0];
  const size_t n = f.size();
  if (key == "dimScale") {
    if (n != 6) return 0;
    JDimScale ds;
    ds.m_sSymbol = f[1];
    ds.m_sStyleName = f[2];
    ds.m_dScaleA = ReadNum(f[3]);
    ds.m_dScaleB = ReadNum(f[4]);
    ds.m_dUnit = ReadNum(f[5]);
    db.m_DimScaleArray.Add(ds);
    return 1;
  }
  if (key == "MOVEENT" || key == "COPYENT") {
    if (n != 4) return 0;
    Transform(db, key == "MOVEENT" ? Op::kMove : Op::kCopy, f, line);
    return 1;
  }
  if (key == "MIRRORENT") {
    if (n != 5) return 0;
    Transform(db, Op::kMirror, f, line);
    return 1;
  }
  if (key == "ROTATEENT") {
    if (n < 5) return 0;
    Transform(db, Op::kRotate, f, line);
    return 1;
  }
  if (key == "SCALEENT") {
    if (n < 4) return 0;
    Transform(db, Op::kScale, f, line);
    return 1;
  }
  if (key == "DELENT") {
    if (n != 3) return 0;
    const int flag = ReadInt(f[2]) > 0 ? 1 : 0;
    for (int id : ReadIds(f[1])) {
      JImage* e = db.OpenId(id);
      if (!e) continue;
      e->erase(flag);
      const std::string saved = e->m_sPlatformData;
      e->m_sPlatformData = "DELENT" + std::string(kSep) + f[2];
      STDGlobeInfo()->RunFunction(e->m_sPlatform + "EntityOperation", {"DELENT", f[2]}, e, 1);
      e->m_sPlatformData = saved;
    }
    return 1;
  }
  if (key == "SETENT") {
    if (n < 4) return 0;
    std::string value = f[3];
    for (size_t i = 4; i < n; ++i) value += kSep + f[i];
    for (int id : ReadIds(f[1])) {
      if (JImage* e = db.OpenId(id)) e->SetEnt(f[2], value);
    }
    return 1;
  }
  return 0;
}

std::string EntityCommandFromImage(const std::string& sText, JDatabase& db) {
  std::vector<std::string> f;
  if (CStringOpr::SpliteStrToAry(sText, kSep, f) <= 0) return std::string();
  if (f.size() != 3 || f[0] != "GETENT" || f[1] == "-1") return std::string();
  std::string key = f[2];
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::string answer;
  for (int id : ReadIds(f[1])) {
    JImage* e = db.OpenId(id);
    if (!e) continue;
    // The entity model already ends its answers with the separator.
    std::string value = e->GetEnt(key);
    if (value.size() < 3 || value.compare(value.size() - 3, 3, kSep) != 0) value += kSep;
    answer += value;
  }
  // Only the final separator goes: values that end in "=" or "|", and empty last values,
  // stay as they are so the answer lines up with the id list.
  if (answer.size() >= 3 && answer.compare(answer.size() - 3, 3, kSep) == 0)
    answer.resize(answer.size() - 3);
  return answer;
}

}  // namespace quorframe
