// ASCII STL export: every face cut into triangles, each with the normal of its first
// corner.
#include "QuorStd/CStringOpr.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JSolid.h"
#include "QuorView/MeshTriangles.h"
#include "QuorView/ViewGlobeInfo.h"
#include "platform/ArchiveFile.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

// Collects the faces of the drawing's solids and writes them as ASCII STL. The second overload
// does the work for any face list: it cuts each face into triangles, builds the whole text in
// memory and then writes it in pieces to a CAtomicFile. Progress runs in two stages, building and
// saving, and a cancel in either returns 0, as does a failed open or write.
int J3DFile::StlSaveFile(const std::string& path, JDatabase& db) {
  JFace3dArray faces;
  for (int i = 0; i < db.m_ImageArray.GetSize(); ++i) {
    JImage* e = db.m_ImageArray[i];
    // Erased solids stay in the drawing until it is purged; they are not content.
    if (!e || e->m_bErase || e->IsA() != "SOLID") continue;
    const JFace3dArray& own = static_cast<JSolid*>(e)->m_Faces;
    for (int f = 0; f < own.GetSize(); ++f) faces.Add(own[f]);
  }
  return StlSaveFile(path, faces, 1);
}

int J3DFile::StlSaveFile(const std::string& path, JFace3dArray& faces, int progress) {
  CViewGlobeInfo* info = ViewGlobeInfo();
  const int count = faces.GetSize();
  // The whole text is built before the file is touched, so a cancel leaves no file.
  std::string text = "solid\r\n";
  // Starts at 2 for "solid" and "endsolid". Each triangle adds 7: facet, outer loop, three
  // vertices, endloop and endfacet, so 1000 triangles make 7002 lines.
  int64_t lines = 2;
  if (progress) info->ProgressRange(0, count, "输出 STL 文件", nullptr);
  std::vector<quor::CornerTriangle> tris;
  for (int i = 0; i < count; ++i) {
    if (progress && i % 1000 == 0) {
      info->ProgressShow(i, count, plat::CFormat("输出 %d / %d ", i + 1, count));
      if (info->ProgressCancelled()) {
        info->ProgressKill();
        return 0;
      }
    }
    const JVertexArray& v = faces[i].m_aVertex;
    tris.clear();
    quor::FaceTriangles(faces[i], tris);
    for (const quor::CornerTriangle& t : tris) {
      text += "facet normal " + v[t[0]].m_ptNormal.GetDataToString(" ", 0) + "\r\nouter loop\r\n";
      for (int k : t) text += "vertex " + v[k].m_ptPos.GetDataToString(" ", 0) + "\r\n";
      text += "endloop\r\nendfacet\r\n";
      lines += 7;
    }
  }
  text += "endsolid\r\n";
  if (progress) info->ProgressKill();

  plat::CAtomicFile file;
  if (!file.Open(path, plat::CFile::modeCreate | plat::CFile::modeWrite)) {
    plat::Ui().MessageBox(plat::CFormat("Could not open file %s.\n", path.c_str()), "",
                          plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  // The count is 64-bit but the progress range takes an int, so it is capped.
  if (progress) info->ProgressRange(0, static_cast<int>(std::min<int64_t>(lines, INT32_MAX)),
                                    "保存 STL 文件", nullptr);
  // Written in pieces of about 10000 lines, with a cancel test between them.
  constexpr std::size_t kPiece = 10000 * 48;
  try {
    for (std::size_t at = 0; at < text.size(); at += kPiece) {
      if (progress) {
        // Turns the byte offset into an estimated line: at 480000 of 960000 bytes with 20000 lines
        // it gives 10000.
        const int line = static_cast<int>(static_cast<double>(at) / text.size() * lines);
        info->ProgressShow(line, static_cast<int>(std::min<int64_t>(lines, INT32_MAX)),
                           plat::CFormat("保存 %d / %lld ", line + 1, static_cast<long long>(lines)));
        if (info->ProgressCancelled()) {
          file.Abort();
          info->ProgressKill();
          return 0;
        }
      }
      // The last piece is usually shorter, and min keeps the write within the text.
      file.Write(text.data() + at, std::min(kPiece, text.size() - at));
    }
    // Inside the try, so an error that shows only on closing is reported like a failed write.
    file.Close();
  } catch (const plat::CException&) {
    file.Abort();
    if (progress) info->ProgressKill();
    plat::Ui().MessageBox(plat::CFormat("Could not write file %s.\n", path.c_str()), "",
                          plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  if (progress) info->ProgressKill();
  return 1;
}
