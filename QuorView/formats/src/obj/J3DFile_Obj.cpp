// OBJ and MTL export: curves as "l" elements, solids as triangles with shared points,
// normals and texture coordinates, and materials with their images in a folder beside.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string_view>

#include "QuorStd/CStringOpr.h"
#include "QuorStd/ColorIndexTable.h"
#include "QuorView/CObjFileReader.h"
#include "QuorView/IShxDraw.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JCurve.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JLine.h"
#include "QuorView/JMaterial.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "QuorView/MeshTriangles.h"
#include "QuorView/ModelFiles.h"
#include "QuorView/ViewGlobeInfo.h"
#include "QuorView/obj_file.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

// Gathers drawing entities into an obj_file as OBJ and MTL text in memory, then writes that text
// out. ObjSaveFile opens each entity and hands it to ObjExport::Add, which selects a material and
// adds "l" or "f" lines whose numbers point into the shared vertex, normal and texture lists.
// Texture images go to disk during this pass, while the text waits for obj_file::SaveFile, which
// writes the MTL before the OBJ. State that must outlast one entity lives in obj_file. Its Reset
// must come between two output files so that numbering and material definitions start again.
int AddShared(JPoint3dArray& list, const JPoint3d& p) {
  int existing = -1;
  // A negative result means that the index is in existing instead. Both are zero-based, so callers
  // add 1 for OBJ, which counts from 1.
  const int pos = list.AddPoint8(p, existing, 1e-5);
  return pos >= 0 ? pos : existing;
}

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The high bits of the lead byte give the length: 0xE4 >> 4 is 0xE, so 3 bytes. A continuation
  // byte such as 0x80 fits no pattern and gives 0.
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // Tested before the loop, so a sequence cut off by the end of the text is refused and not read
  // past.
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

// A material or folder name as OBJ readers take it: UTF-8 (code page 936 text
// converted), blanks, control characters and path separators made "_".
std::string SafeToken(const std::string& name) {
  const std::string text = CStringOpr::ToUTF8(name);
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = Utf8Length(text, i);
    const auto c = static_cast<unsigned char>(text[i]);
    // Only one byte is given up, so the scan can pick up again at the next valid character.
    if (n == 0) {
      out += '_';
      ++i;
      continue;
    }
    // The n == 1 test keeps multi-byte characters whole. "#" is replaced too because it starts a
    // comment in these formats: "a b/c#1" becomes "a_b_c_1".
    if (n == 1 && (c <= 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '#'))
      out += '_';
    else
      out.append(text, i, n);
    i += n;
  }
  return out;
}

std::string Pinyin(const std::string& text) {
  // Letters for Chinese characters; a text that has none keeps its own characters.
  const std::string letters = CStringOpr::Cn2PinYin(text, 0, 1, 0, 0);
  return letters.empty() ? text : letters;
}

std::string LowerCase(std::string s) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
  // above 0x7F would be as plain char.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void FailWrite(const std::string& what, const std::string& path) {
  plat::Ui().MessageBox(plat::CFormat("Could not write %s %s.\n", what.c_str(), path.c_str()), "",
                        plat::MB_OK | plat::MB_ICONERROR);
}

// Writes one texture image into the collector's image folder, once per distinct image;
// the name relative to that folder, or "" when it could not be written.
std::string WriteImage(const JTexture& t, const std::string& mapFolder,
                       std::set<std::string>& taken, std::map<std::string, std::string>* written) {
  const std::string base = quor::SafeFileName(t.m_sFileName);
  std::string key;
  if (written) {
    const std::string_view bytes(reinterpret_cast<const char*>(t.m_aData.data()), t.m_aData.size());
    // Name, size and content hash together identify an image. "Wood.png" and "wood.png" with equal
    // bytes share one file, while equal names with different bytes get separate entries.
    key = LowerCase(base) + "\n" + std::to_string(bytes.size()) + "\n" +
          std::to_string(std::hash<std::string_view>()(bytes));
    auto it = written->find(key);
    if (it != written->end()) return it->second;
  }
  // A copy takes the changed name, so the caller's texture keeps its own.
  JTexture named = t;
  named.m_sFileName = base.empty() ? std::string("texture.png") : base;
  const std::string path = named.SaveImgFile(mapFolder, 1, &taken);
  if (path.empty()) {
    FailWrite("the image", mapFolder + named.m_sFileName);
    return "";
  }
  const std::string name = CStringOpr::getNameExtWithoutPath(path);
  // Recorded only after a successful save, so an image that failed is tried again when the next
  // material needs it.
  if (written) (*written)[key] = name;
  return name;
}

// The material block of a database or preset material; "" when an image failed.
std::string MaterialLines(std::vector<std::string>& lines, const JMaterial& m,
                          const std::string& name, const std::string& folder,
                          const std::string& title, std::set<std::string>& taken,
                          std::map<std::string, std::string>* written) {
  lines.push_back("newmtl " + name);
  lines.push_back("Kd " + J3DFile::GetGL_RGB(m.m_Diffuse));
  lines.push_back("Ka " + J3DFile::GetGL_RGB(m.m_Ambient));
  lines.push_back("Ks " + J3DFile::GetGL_RGB(m.m_Specular));
  // Opacity comes from the alpha of the ambient colour.
  lines.push_back("d " + CStringOpr::TrimZero(m.m_Ambient.m_fAlpha, -1, 1));
  // The displacement slot (5) has no statement here.
  static const char* const kMaps[JMaterial::kTextureSlots] = {"map_Ka", "map_Kd", "map_Ks", "map_Ns",
                                                              "map_bump", nullptr, "map_d"};
  bool ok = true;
  for (int i = 0; i < JMaterial::kTextureSlots; ++i) {
    const JTexture& t = m.m_Texture[i];
    // A slot is skipped when it has no statement or holds no image, so such a slot is no failure.
    if (!kMaps[i] || !t.haveImgFile()) continue;
    const std::string image = WriteImage(t, folder + title, taken, written);
    // The loop goes on after a failure, so the other images are still saved. The block stays in
    // lines, without this one map statement.
    if (image.empty()) {
      ok = false;
      continue;
    }
    // The path is relative to the MTL file: title "part" and image "wood.png" give
    // "part/wood.png".
    lines.push_back(std::string(kMaps[i]) + " " + title + "/" + image);
  }
  lines.push_back("");
  return ok ? name : std::string();
}

// Made afresh for each entity, so it keeps only references and a result flag. ok turns false only
// when a material's image could not be written; the geometry is added all the same.
struct ObjExport {
  obj_file& out;
  JDatabase& db;
  bool ok = true;

  // Writes "usemtl" only on a change of material and runs define only the first time a name is met
  // in the current file. Entities using A, A, B, A give the lines A, B, A but two definitions. The
  // name must already have passed through MtlFileName, since it is compared with written names.
  void UseMaterial(const std::string& name, const std::function<void()>& define) {
    if (name == out.cur_mtl) return;
    if (std::find(out.mtl_names.begin(), out.mtl_names.end(), name) == out.mtl_names.end()) {
      out.mtl_names.push_back(name);
      define();
    }
    out.obj_lines.push_back("usemtl " + name);
    out.cur_mtl = name;
  }

  void ColourMaterial(JImage* e, const std::string& layer) {
    // The name comes from the entity's own colour number, which may be 256 for "by layer", while
    // the colour written comes from GetColorIndex.
    const std::string name = out.MtlFileName(J3DFile::MtlName(e->m_nColor, layer));
    const int colour = e->GetColorIndex();
    const double alpha = e->m_dAlpha;
    UseMaterial(name, [&] { J3DFile::MtlSaveFile(out.mtl_lines, name, colour, alpha); });
  }

  void Polyline(const JPoint3dArray& pts) {
    // An "l" statement needs points, so an empty curve adds no line.
    if (pts.GetSize() < 1) return;
    // Points go through the shared list, so when the last point meets the first its index is
    // repeated and the line closes.
    std::string line = "l";
    for (int i = 0; i < pts.GetSize(); ++i)
      line += plat::CFormat(" %d", AddShared(out.vertices, pts[i]) + 1);
    out.obj_lines.push_back(line);
  }

  // Strokes of a text take its layer; pieces of a dimension go to the layers of
  // dimension texts and lines.
  void Pieces(JImageArray& pieces, JImage* from, bool dimension) {
    for (int i = 0; i < pieces.GetSize(); ++i) {
      JImage* p = pieces[i];
      if (!p) continue;
      // These values are set before Add, which builds the material name from colour and layer. A
      // dimension line with colour 256 gets the name "Color_标注线", not one from the layer of the
      // dimension.
      p->m_nColor = from->m_nColor;
      p->m_sLayer = !dimension ? from->m_sLayer : p->IsA() == "TEXT" ? "文字" : "标注线";
      p->m_dAlpha = from->m_dAlpha;
      p->SetDatabase(&db);
      // Goes back through the same dispatch, so a text among the pieces of a dimension is itself
      // broken into strokes.
      Add(p);
    }
  }

  // Chooses the material in three steps: a non-zero preset number wins, then a name found in the
  // drawing's material list, and otherwise a plain colour material. The faces follow as triangles
  // under that material.
  void Solid(JSolid* s) {
    std::string name = s->m_sMaterial;
    JMaterial material;
    bool colour = false;
    if (s->m_nMaterial != 0) {
      material.Init(s->m_nMaterial);
      name = Pinyin(material.m_sName);
    } else if (!name.empty() && db.m_MaterialArray.Find(name) >= 0) {
      // Looked up with the name as stored; the conversion to letters comes after, because the list
      // is searched by the original name.
      material = db.m_MaterialArray.FindMate(name);
      name = Pinyin(name);
    } else {
      colour = true;
      name = J3DFile::MtlName(s->m_nColor, Pinyin(s->m_sLayer));
    }
    // From here on name is the written form, the one that "newmtl" and "usemtl" must agree on.
    name = out.MtlFileName(name);
    const int colourIndex = s->GetColorIndex();
    // The lambda runs, if at all, before UseMaterial returns, so its references to the locals here
    // stay valid.
    UseMaterial(name, [&] {
      if (colour) {
        J3DFile::MtlSaveFile(out.mtl_lines, name, colourIndex, s->m_dAlpha);
      } else if (MaterialLines(out.mtl_lines, material, name, out.folder, out.title, out.image_names,
                               &out.images_written)
                     .empty()) {
        ok = false;
      }
    });
    // Kept outside the loop so that its memory is reused from face to face.
    std::vector<quor::CornerTriangle> tris;
    for (int f = 0; f < s->m_Faces.GetSize(); ++f) {
      const JFace3d& face = s->m_Faces[f];
      tris.clear();
      quor::FaceTriangles(face, tris);
      const JVertexArray& v = face.m_aVertex;
      for (const quor::CornerTriangle& t : tris) {
        std::string line = "f";
        // Each k is a corner number within this face. Position, texture point and normal are
        // looked up in separate lists, because corners that share a position may differ in the
        // others: a cube with flat normals needs 8 positions but 6 normals.
        for (int k : t) {
          const int p = AddShared(out.vertices, v[k].m_ptPos);
          const int tx = AddShared(out.texcoords, v[k].m_ptTexture);
          const int n = AddShared(out.normals, v[k].m_ptNormal);
          // The order within a corner is position/texture/normal. Indexes 0, 4 and 2 are written
          // as " 1/5/3".
          line += plat::CFormat(" %d/%d/%d", p + 1, tx + 1, n + 1);
        }
        out.obj_lines.push_back(line);
      }
    }
  }

  // Sends an entity to the code for its type. Null and erased entities add nothing. Text and
  // dimensions are split and come back here through Pieces.
  void Add(JImage* e) {
    if (!e || e->m_bErase) return;
    const std::string type = e->IsA();
    // Solids leave before ColourMaterial because they choose their own material; otherwise an
    // unused colour material would be defined for them.
    if (type == "SOLID") {
      Solid(static_cast<JSolid*>(e));
      return;
    }
    ColourMaterial(e, e->m_sLayer);
    if (type == "LINE") {
      auto* l = static_cast<JLine*>(e);
      const int a = AddShared(out.vertices, l->m_StartPoint);
      const int b = AddShared(out.vertices, l->m_EndPoint);
      out.obj_lines.push_back(plat::CFormat("l %d %d", a + 1, b + 1));
    } else if (type == "POLYLINE" || type == "ARC" || type == "CIRCLE") {
      Polyline(static_cast<JCurve*>(e)->GetSmoothPoint(24, 1));
    } else if (type == "TEXT") {
      auto* t = static_cast<JText*>(e);
      JImageArray strokes;
      // Must come before the test of m_Outlines, which decides between outlines and stroke fonts.
      if (t->m_bFacesPending) t->explode();
      if (t->m_Outlines.GetSize() > 0) {
        strokes = t->m_Outlines;  // a copy: the text itself stays as it was
      } else {
        // Without outlines the text is drawn with the default stroke fonts into the local list.
        IShxDraw::DrawShxText(t->m_sText, t->m_InsertPoint, t->m_dHeight, t->m_dWidthFactor,
                              t->m_dAngle, t->m_nHorzAlign, t->m_nVertAlign, IShxDraw::kDefaultFont,
                              IShxDraw::kDefaultBigFont, strokes);
      }
      Pieces(strokes, e, false);
    } else if (type == "DIM") {
      JImageArray pieces = e->explode();
      Pieces(pieces, e, true);
    }
  }
};

}  // namespace

obj_file::~obj_file() = default;

// Clears what belongs to one output file. The folder, title, chosen material names and saved
// images stay, so later files reuse them. Clearing mtl_names makes each file define its materials
// again, and clearing cur_mtl makes it begin with its own "usemtl".
void obj_file::Reset() {
  vertices.Reset();
  normals.Reset();
  texcoords.Reset();
  mtl_names.clear();
  mtl_lines.clear();
  obj_lines.clear();
  cur_mtl.clear();
}

// Gives each original name one written name and keeps distinct originals apart. "a b" becomes
// "a_b"; "a/b" would become the same and so gets "a_b_2". Asking again for either returns its
// first answer.
std::string obj_file::MtlFileName(const std::string& name) {
  auto it = mtl_written_.find(name);
  if (it != mtl_written_.end()) return it->second;
  std::string base = SafeToken(name);
  // An empty token would leave "newmtl" without a name.
  if (base.empty()) base = "Material";
  std::string candidate = base;
  for (int n = 2; mtl_taken_.count(candidate); ++n) candidate = base + "_" + std::to_string(n);
  mtl_taken_.insert(candidate);
  mtl_written_[name] = candidate;
  return candidate;
}

// Writes the gathered text and returns 1, or 0 on failure. The lists are not changed by the centre
// or the axis turn, since both work on copies.
int obj_file::SaveFile(const std::string& path, const JPoint3d* center, int yUp) {
  std::vector<std::string> lines;
  if (!mtl_names.empty()) {
    const std::string mtl = SafeToken(CStringOpr::getNameWithoutPath(path)) + ".mtl";
    // Saved first, so a failed MTL returns before an OBJ that refers to it is written.
    if (!CStringOpr::SaveTextFile(mtl_lines, CStringOpr::getPath(path) + mtl)) return 0;
    lines.push_back("mtllib " + mtl);
  }
  // The extra 1 is for the empty last line.
  lines.reserve(lines.size() + static_cast<std::size_t>(vertices.GetSize() + normals.GetSize() +
                                                        texcoords.GetSize()) +
                obj_lines.size() + 1);
  for (int i = 0; i < vertices.GetSize(); ++i) {
    JPoint3d p = vertices[i];
    // The centre is given in the drawing's axes, so it is subtracted before the axes are turned.
    if (center) p = JPoint3d(p.x - center->x, p.y - center->y, p.z - center->z);
    if (yUp) p.Z2YUp();
    p.z += 0.0;  // -y of a point on the axis is -0: written as 0
    lines.push_back("v  " + p.GetDataToString(" ", 0));
  }
  for (int i = 0; i < normals.GetSize(); ++i) {
    // Normals are directions: they turn with the axes but are not moved by the centre.
    JPoint3d n = normals[i];
    if (yUp) n.Z2YUp();
    n.z += 0.0;
    lines.push_back("vn " + n.GetDataToString(" ", 0));
  }
  for (int i = 0; i < texcoords.GetSize(); ++i)
    lines.push_back("vt " + texcoords[i].GetDataToString(" ", 1));
  // The elements follow the lists they index, and the lists are written in index order, so entry 0
  // is number 1 in the file.
  lines.insert(lines.end(), obj_lines.begin(), obj_lines.end());
  lines.push_back("");
  return CStringOpr::SaveTextFile(lines, path) ? 1 : 0;
}

// Colour 256 means that the layer decides: 256 on layer "Wall" gives "Color_Wall", while 1 gives
// "Color_1" on whatever layer.
std::string J3DFile::MtlName(int colorIndex, const std::string& layer) {
  return colorIndex != 256 ? plat::CFormat("Color_%d", colorIndex) : "Color_" + layer;
}

// Red is in the lowest byte, so 0x0000FF gives "1.00 0.00 0.00 ".
std::string J3DFile::GetGL_RGB(unsigned long rgb) {
  return plat::CFormat("%.2f %.2f %.2f ", (rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       ((rgb >> 16) & 0xFF) / 255.0);
}

// These components are written unscaled, unlike the 0 to 255 bytes of the other overload.
std::string J3DFile::GetGL_RGB(const JGLColor& c) {
  return plat::CFormat("%.2f %.2f %.2f ", static_cast<double>(c.m_fRed),
                       static_cast<double>(c.m_fGreen), static_cast<double>(c.m_fBlue));
}

// Uses one colour for ambient, diffuse and specular. The name is written as given, so the caller
// must pass one already fit for "newmtl".
std::string J3DFile::MtlSaveFile(std::vector<std::string>& lines, const std::string& name,
                                 int colorIndex, double alpha) {
  const std::string rgb = GetGL_RGB(static_cast<unsigned long>(
      static_cast<uint32_t>(GetRGBByIndex(colorIndex, 0))));
  lines.push_back("newmtl " + name);
  lines.push_back("Ka " + rgb);
  lines.push_back("Kd " + rgb);
  lines.push_back("Ks " + rgb);
  lines.push_back("d " + CStringOpr::TrimZero(alpha, -1, 1));
  lines.push_back("");
  return name;
}

std::string J3DFile::MtlSaveFile(std::vector<std::string>& lines, const JMaterial& material,
                                 const std::string& folder, const std::string& title) {
  std::set<std::string> taken;
  // The folder and title are simply joined later, so "out" needs its slash. An empty folder stays
  // empty and does not become the root.
  const std::string f = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  return MaterialLines(lines, material, SafeToken(material.m_sName), f, SafeToken(title), taken,
                       nullptr);
}

int J3DFile::MtlLoadFile(const std::string& path, JMaterialArray& materials) {
  std::vector<unsigned char> bytes;
  if (!quor::ReadFileCapped(path, bytes)) return 0;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::map<std::string, int> names;
  std::vector<tinyobj::material_t> parsed;
  std::string warn, err;
  CObjFileReader::LoadMtl(&names, &parsed, &in, &warn, &err);
  // Passed on with each material as the folder of the MTL file, where image names in it are
  // relative to.
  const std::string folder = CStringOpr::getPath(path);
  for (const tinyobj::material_t& m : parsed) {
    // The parser opens an unnamed material for statements before any "newmtl".
    if (m.name.empty()) continue;
    materials.SetByName(CObjFileReader::ToMaterial(m, folder));
  }
  return 1;
}

int J3DFile::MtlSaveFile(const std::string& path, JMaterialArray& materials) {
  std::vector<std::string> lines;
  const std::string folder = CStringOpr::getPath(path);
  const std::string title = SafeToken(CStringOpr::getNameWithoutPath(path));
  std::set<std::string> taken;
  std::map<std::string, std::string> written;
  // Used only for MtlFileName, so materials whose names clean up to the same token still get
  // different ones.
  obj_file names;
  // One failed image ends the export before the MTL is written; images saved until then stay on
  // disk. The shared maps let materials with the same picture use one file.
  for (const JMaterial& m : materials)
    if (MaterialLines(lines, m, names.MtlFileName(m.m_sName), folder, title, taken, &written).empty())
      return 0;
  return CStringOpr::SaveTextFile(lines, path) ? 1 : 0;
}

// Only adds to out, so it can be called for many entities before one SaveFile. A result of 0 means
// that an image failed, but the entity's lines are in out even then.
int J3DFile::ObjSaveFile(obj_file& out, JImage* entity, JDatabase& db) {
  ObjExport ex{out, db};
  ex.Add(entity);
  return ex.ok ? 1 : 0;
}

int J3DFile::ObjSaveFile(const std::string& path, JDatabase& db, const std::string& options) {
  // An empty list stands for the whole drawing in the overload called next.
  CIntArray ids;
  return ObjSaveFile(path, ids, db, options);
}

int J3DFile::ObjSaveFile(const std::string& path, CIntArray& ids, JDatabase& db,
                         const std::string& options) {
  bool perEntity = false, progress = false;
  std::vector<std::string> items;
  CStringOpr::SpliteStrToAry(options, "&", items);
  for (const std::string& raw : items) {
    const std::string item = LowerCase(raw);
    if (item == "files") perEntity = true;
    else if (item == "progress") progress = true;
    // "center=x,y,z" and "top" are accepted; the files are written the same either way.
  }
  // ids is the caller's own list, so an empty one comes back filled.
  if (ids.empty()) ids = db.m_ImageArray.getID(1);
  const int count = static_cast<int>(ids.size());

  obj_file out;
  out.folder = CStringOpr::getPath(path);
  std::string title = Pinyin(CStringOpr::getNameWithoutPath(path));
  const std::string ext = CStringOpr::getExt(path);
  std::string target = path;
  // Only an .obj target has its name turned into letters; the extension keeps its case. With
  // another extension the path is used as given.
  if (LowerCase(ext) == ".obj") target = out.folder + title + ext;
  out.title = SafeToken(title);

  // The folder must exist before the loop, since images are saved while entities are being added.
  if (!out.folder.empty() && !CStringOpr::CreateFolderChain(out.folder)) {
    FailWrite("the folder", out.folder);
    return 0;
  }
  CViewGlobeInfo* info = ViewGlobeInfo();
  if (progress) info->ProgressRange(0, count, "输出 OBJ 文件", nullptr);
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    if (progress && i % 100 == 0) {
      info->ProgressShow(i, count, plat::CFormat("输出 %d / %d ", i + 1, count));
      // A cancel returns before the combined file is written, but images and single files already
      // saved remain.
      if (info->ProgressCancelled()) {
        info->ProgressKill();
        return 0;
      }
    }
    JImage* e = db.OpenId(ids[static_cast<std::size_t>(i)]);
    if (!e || e->m_bErase) continue;
    // A failure is remembered and the loop goes on, so the other entities are still exported.
    if (!ObjSaveFile(out, e, db)) ok = false;
    // An entity that added no lines gets no file of its own.
    if (perEntity && !out.obj_lines.empty()) {
      // The number is the position in ids, padded to eight digits: title "Part" and i = 3 give
      // "Part00000003.obj". Skipped entities leave gaps.
      if (!out.SaveFile(plat::CFormat("%s%s%.8d%s", out.folder.c_str(), title.c_str(), i, ext.c_str()),
                        nullptr, 1))
        ok = false;
      // Without this the next file would repeat the geometry of this one.
      out.Reset();
    }
  }
  if (!perEntity && !out.SaveFile(target, nullptr, 1)) ok = false;
  if (progress) info->ProgressKill();
  return ok ? 1 : 0;
}
