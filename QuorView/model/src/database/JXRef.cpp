// External references: kinds and names, the elevation points of ".txt" models, the
// prepared drawings of the reference folder and the one-line description.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "QuorStd/CFunctionRegistry.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JXRef.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The file name of a reference without any folder it may carry from a file, so that
// nothing read through a reference leaves the reference folder.
std::string BareFileName(const std::string& file) {
  const std::string name = CStringOpr::getNameExtWithoutPath(file);
  if (name == "." || name == "..") return std::string();
  return name;
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(plat::CFile::ResolvePath(path), ec);
}

// Registry function a script library provides: runs the script named by parameter 0
// into the JDatabase passed as the object; result 0 is "1" on success.
constexpr const char* kScriptToDatabase = "QC_RunScriptToDatabase";

JXRefArray::ModelImporter& ObjImporter() {
  static JXRefArray::ModelImporter importer = nullptr;
  return importer;
}

// The OBJ import of the exchange files: the model's entities added to db as they lie;
// the reference's own placement is applied when the drawing is merged.
CIntArray ImportObjModel(const std::string& path, JDatabase& db) {
  const JXRefArray::ModelImporter importer = ObjImporter();
  return importer ? importer(path, db) : CIntArray();
}

}  // namespace

void JXRef::Reset() {
  m_aPoint.RemoveAll();
  m_aId.clear();
  m_bLoaded = 0;
  m_nFlag = 0;
  m_sFile.clear();
  m_nType = 0;
  m_sName.clear();
  m_ptPosition = JPoint3d(0, 0, 0);
  m_ptRotate = JPoint3d(0, 0, 0);
  m_ptScale = JPoint3d(1, 1, 1);
  m_nViewMode = 1;
  m_nFaceCount = 0;
  m_nPointCount = 0;
  m_nDisplayStyle = 17;
}

void JXRef::GetViewList(std::vector<std::string>& list) { list = {"消失", "随层", "随线"}; }

int JXRef::JustType() const {
  const std::string ext = Lower(CStringOpr::getExt(m_sFile));
  if (ext == ".qcf") return 2;
  if (ext == ".txt") return 1;
  if (ext == ".obj") return 0;
  return -1;
}

std::string JXRef::GetJifPath(const std::string& folder) const {
  return plat::CFormat("%s%s.Jif", folder.c_str(), CStringOpr::getNameWithoutPath(m_sFile).c_str());
}

std::string JXRef::GetQcfPath(const std::string& before, const std::string& after) {
  return before + GetValidName() + after;
}

int JXRef::LoadFile(int force, const std::string& folder) {
  if (!force && m_bLoaded) return 0;
  if (m_nType != 1) {
    m_bLoaded = 0;
    m_nFlag = 0;
    return 0;
  }
  m_aPoint.RemoveAll();
  std::vector<std::string> lines;
  const std::string name = BareFileName(m_sFile);
  if (!name.empty()) CStringOpr::LoadTextFile(lines, folder + name, "chs");
  for (const std::string& line : lines) {
    JPoint3d p;
    p.SetDataByString(line, ",");
    m_aPoint.Add(p);
  }
  m_nPointCount = m_aPoint.GetSize();
  m_bLoaded = 1;
  m_nFlag = 0;
  return 0;
}

std::string JXRef::GetInfo(JDatabase* drawing) const {
  std::string info;
  if (m_nType == 0)
    info = plat::CFormat("三维模型， %d 个面，", m_nFaceCount);
  else if (m_nType == 1)
    info = plat::CFormat("地形模型， %d 个高程点 %d 个面，", m_nPointCount, m_nFaceCount);
  else
    info = plat::CFormat("%s模型， %d 个面，", "Quorcode", m_nFaceCount);
  if (drawing) {
    const JBoundingBox box = drawing->m_ImageArray.GetBox();
    info += "中心点：（" + box.Center().GetDataToString(",", 0) + "），";
    info += plat::CFormat("尺寸：长[X]：%s, 宽[Y]：%s, 高[Z]：%s ",
                          CStringOpr::TrimZero(box.x(), -1, 1).c_str(),
                          CStringOpr::TrimZero(box.y(), -1, 1).c_str(),
                          CStringOpr::TrimZero(box.z(), -1, 1).c_str());
  }
  return info;
}

// ---- the array ----

int JXRefArray::FindByFile(const std::string& file, int skip) const {
  for (std::size_t i = 0; i < size(); ++i)
    if (static_cast<int>(i) != skip && (*this)[i].m_sFile == file) return static_cast<int>(i);
  return -1;
}

int JXRefArray::GetValidName(std::string& name, int skip) const {
  auto taken = [this, skip](const std::string& n) {
    for (std::size_t i = 0; i < size(); ++i)
      if (static_cast<int>(i) != skip && (*this)[i].m_sName == n) return true;
    return false;
  };
  while (taken(name)) {
    std::string next = CStringOpr::IncreaseStr(name, 1, 0);
    if (next == name) next = plat::CFormat("%s1", name.c_str());
    name = next;
  }
  return 1;
}

int JXRefArray::GetFileList(std::vector<std::string>& files) const {
  files.clear();
  std::vector<std::string> bases;
  std::error_code ec;
  const std::string folder = m_sFolder.empty() ? std::string(".") : plat::CFile::ResolvePath(m_sFolder);
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    if (Lower(p.extension().string()) == ".jif" && it->is_regular_file(ec))
      bases.push_back(p.stem().string());
  }
  std::sort(bases.begin(), bases.end());
  for (const std::string& base : bases) {
    if (IsRegularFile(m_sFolder + base + ".txt"))
      files.push_back(base + ".txt");
    else if (IsRegularFile(m_sFolder + base + ".qcf"))
      files.push_back(base + ".qcf");
    else
      files.push_back(base + ".obj");
  }
  return static_cast<int>(files.size());
}

int JXRefArray::LoadFile(const std::string& path, int appendOnly) {
  JXRef ref;
  ref.m_sFile = CStringOpr::getNameExtWithoutPath(path);
  ref.m_sName = CStringOpr::getNameWithoutPath(path);
  ref.m_nType = ref.JustType();
  if (ref.m_nType < 0) return -1;
  const std::string target = m_sFolder + ref.m_sFile;
  const std::string sourceFolder = CStringOpr::getPath(path);

  if (!appendOnly) {
    std::vector<std::string> prepared;
    GetFileList(prepared);
    if (CStringOpr::FindArs(prepared, ref.m_sFile, 0) >= 0) {
      if (ref.m_nType != 2) {
        const std::string question =
            plat::CFormat("已经存在参照[%s]，是否删除该参照，加入新参照？", ref.m_sFile.c_str());
        if (plat::Ui().Question(question, "提示", plat::MB_YESNO | plat::MB_ICONQUESTION,
                                plat::IDNO) != plat::IDYES)
          return -1;
      }
      const std::string lower = Lower(ref.m_sFile);
      erase(std::remove_if(begin(), end(),
                           [&lower](const JXRef& x) { return Lower(x.m_sFile) == lower; }),
            end());
      if (ref.m_nType == 1 && !CStringOpr::comparePathString(path, target)) {
        std::error_code ec;
        std::filesystem::remove(plat::CFile::ResolvePath(target), ec);
      }
    }
    ref.LoadFile(1, sourceFolder);
  }
  push_back(ref);
  const int index = static_cast<int>(size()) - 1;
  if (ref.m_nType == 1 && !CStringOpr::comparePathString(path, target)) {
    std::error_code ec;
    std::filesystem::copy_file(plat::CFile::ResolvePath(path), target,
                               std::filesystem::copy_options::overwrite_existing, ec);
  }
  return index;
}

void JXRefArray::SetModelImporter(ModelImporter importer) { ObjImporter() = importer; }

int JXRefArray::PrepareDrawing(int index, const std::string& sourcePath) {
  if (index < 0 || index >= static_cast<int>(size())) return 0;
  JXRef& ref = (*this)[static_cast<std::size_t>(index)];
  JDatabase drawing;
  if (ref.m_nType == 0) {
    if (ImportObjModel(sourcePath, drawing).empty()) return 0;
  } else if (ref.m_nType == 2) {
    CSTDGlobeInfo* globe = STDGlobeInfo();
    if (!globe->RunFunction(kScriptToDatabase, std::vector<std::string>{sourcePath}, &drawing, 1) ||
        globe->GetResult(0) != "1")
      return 0;
  } else {
    return 0;  // elevation points are kept as points, not as a prepared drawing
  }
  int faces = 0;
  for (JImage* e : drawing.m_ImageArray)
    if (e) faces += e->GetFaceCount();
  if (!drawing.SaveFile(ref.GetJifPath(m_sFolder), 1)) return 0;
  ref.m_nFaceCount = faces;
  return 1;
}
