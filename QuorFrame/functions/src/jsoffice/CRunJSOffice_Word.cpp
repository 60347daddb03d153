// Word output functions: a script appends text, documents and pictures to the run's
// document, replaces and formats text in it and saves it. Without a word processor the
// text functions write the collector's text output instead.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "OfficeCall.h"
#include "OfficeFileBackend.h"
#include "OfficeImages.h"
#include "QuorFrame/CRunJSOffice.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JRect.h"
#include "platform/Folders.h"
#include "qctiles/PictureFunctions.h"

using namespace officecall;
namespace fs = std::filesystem;
using plat::office::WordDocument;
using plat::office::WordFont;

namespace {

constexpr double kMaxAspect = 3.0;
constexpr int kMaxFontRounds = 100;

// The run's document when the word processor is the office-file one. word tells
// whether a word processor is there at all (else the text output stands in).
WordDocument* RunDoc(CRunJScriptOut* out, bool& word) {
  WordAppPtr app = out->GetWordApp();
  word = app != nullptr;
  officefile::WordDoc* d = officefile::AsFileDoc(out->m_wordDoc);
  return d && d->Doc().IsAttached() ? &d->Doc() : nullptr;
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Word's colour index as a font colour (0x00BBGGRR); 0 is automatic.
long ColorOfIndex(int i) {
  static const long rgb[] = {0x000000, 0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF,
                             0xFF0000, 0xFFFF00, 0xFFFFFF, 0x000080, 0x008080, 0x008000,
                             0x800080, 0x800000, 0x808000, 0x808080, 0xC0C0C0};
  if (i < 0 || i >= static_cast<int>(sizeof rgb / sizeof rgb[0])) return 0;
  const long c = rgb[i];
  return ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16);
}

// One key may name several attributes ("下划线": subscript, underline, strike).
bool ApplyFontKey(WordFont& f, const std::string& keyIn, const std::string& value) {
  const std::string key = LowerAscii(keyIn);
  const int v = Int(value);
  bool any = false;
  if (key == "size" || Has(key, "高") || Has(key, "大")) {
    const double pt = Num(value);
    if (pt >= 1 && pt <= 1638) f.size = static_cast<float>(pt);
    any = true;
  }
  if (key == "color" || Has(key, "色")) f.color = ColorOfIndex(v), any = true;
  if (key == "bold" || Has(key, "粗")) f.bold = v != 0, any = true;
  if (key == "italic" || Has(key, "斜")) f.italic = v != 0, any = true;
  if (key == "sub" || Has(key, "下")) {
    f.subscript = v != 0;
    if (f.subscript) f.superscript = false;
    any = true;
  }
  if (key == "super" || Has(key, "上")) {
    f.superscript = v != 0;
    if (f.superscript) f.subscript = false;
    any = true;
  }
  if (key == "under" || Has(key, "线")) f.underline = v != 0, any = true;
  if (key == "strike" || Has(key, "划")) {
    f.strike = v == 1;
    f.doubleStrike = v == 2;
    any = true;
  }
  return any;
}

std::string FileText(const std::string& path) {
  std::vector<std::string> lines;
  CStringOpr::LoadTextFile(lines, path, "chs");
  return CStringOpr::MergeAryToStr(lines, "\n", 1);
}

// Opens a document for reading its content; closed again by the holder unless it was
// open before (the run's own document, saved under that name).
struct OpenedDoc {
  WordDocument doc;
  bool ownOpen = false;
  ~OpenedDoc() {
    if (ownOpen) doc.Close(false);
  }
};

bool OpenSource(CRunJScriptOut* out, const std::string& path, OpenedDoc& src) {
  officefile::WordApp* app = officefile::AsFileWord(out->m_wordApp);
  if (!app) return false;
  plat::office::WordDocuments docs = app->App().GetDocuments();
  bool wasOpen = false;
  for (int i = 1; i <= docs.Count(); ++i)
    if (plat::office::SamePath(docs.Item(i).FullName(), path)) wasOpen = true;
  src.doc = docs.Open(path, false, true);
  src.ownOpen = !wasOpen;
  if (!src.doc.IsAttached() && LowerAscii(fs::path(path).extension().string()) == ".txt") {
    // A plain text file opens as a document of its lines, as the word processor opens it.
    src.doc = docs.Add();
    src.doc.AppendText(FileText(path));
  }
  if (!src.doc.IsAttached()) {
    Tell("无法打开Word文件: " + path + " (" + app->App().LastError() + ")");
    return false;
  }
  // Opening makes it the active document; the run's document stays the one written.
  if (officefile::WordDoc* d = officefile::AsFileDoc(out->m_wordDoc)) d->Doc().Activate();
  return true;
}

// Resolves a script path and checks it exists; a missing file is told.
bool ExistingFile(const std::string& given, std::string& path) {
  path = AbsPath(given);
  if (!path.empty() && CStringOpr::FindFile(path)) return true;
  Tell("文件不存在: " + (path.empty() ? given : path));
  return false;
}

// Places the picture of `pic` by `place`; the picture's temporary file goes afterwards.
template <class Place>
bool WithPicture(const std::vector<std::string>& p, Place&& place) {
  officeimg::Picture pic = officeimg::MakePicture(p[0], Num(p[1]), Num(p[2]), p[3], p[4], p[5]);
  if (!pic.made) return false;
  std::string bytes;
  if (!plat::ReadWholeFile(pic.path, bytes)) return false;
  const std::vector<uint8_t> data(bytes.begin(), bytes.end());
  const bool sized = pic.width > kTiny && pic.height > kTiny;
  if (!place(data, sized ? pic.width : 0.0, sized ? pic.height : 0.0)) return false;
  More(NumText(pic.width));
  More(NumText(pic.height));
  return true;
}

}  // namespace

void CRunJSOffice::OpEmptyClipboard() {}

void CRunJSOffice::SaveWmfImage() {
  Call("SaveWmfImage", [] {
    CRunJScriptOut* out = Out();
    if (!out) return false;
    const std::string ids = Param(0);
    const std::string given = Param(1);
    double w = Num(Param(2)), h = Num(Param(3));
    JImageArray list;
    if (!ids.empty()) {
      std::vector<std::string> parts;
      CStringOpr::SpliteStrToAry(ids, ":", parts);
      for (const std::string& part : parts) {
        JImage* e = out->m_db.OpenId(Int(part));
        if (!e) continue;
        JImage* copy = e->clone();
        if (!copy) continue;
        out->m_db.JImageForDatabase(copy, 0);
        list.AddImgToDb(copy, nullptr, nullptr);
      }
    } else {
      JScript* s = RunningScript()->m_pScript;
      list = s ? s->m_preview.Database().m_ImageArray
               : out->m_script.m_preview.Database().m_ImageArray;
    }
    if (list.GetSize() == 0) return false;
    if (h < kTiny || w < kTiny) {
      const JRect ext = list.GetRect();
      if (w <= kTiny) {
        w = ext.Width();
        h = ext.Height();
      } else {
        const double ratio =
            ext.Width() > kTiny ? std::min(ext.Height() / ext.Width(), kMaxAspect) : 0.0;
        if (ext.Width() > kTiny) h = w * ratio;
      }
    }
    if (!(w > kTiny) || !(h > kTiny)) return false;
    // An empty path asks for the clipboard, as the script says; any other is resolved
    // against the script's folder.
    const std::string path = given.empty() ? given : AbsPath(given);
    if (!path.empty() && CLuaRestricted::RefuseWrite("SaveWmfImage", path)) return false;
    if (!PictureFunctions::Get().SaveWmf(path, list, JRect(0, h, w, 0))) {
      Tell("无法保存图元文件: " + path);
      return false;
    }
    More(NumText(w));
    More(NumText(h));
    return true;
  });
}

void CRunJSOffice::wordAdd() {
  Call("wordAdd", [] {
    CRunJScriptOut* out = Out();
    if (!out) return false;
    const std::string text = Param(0);
    bool word = false;
    WordDocument* doc = RunDoc(out, word);
    if (!word) {
      out->m_sText += text;
      return true;
    }
    if (!doc) return false;
    doc->AppendText(text);
    return true;
  });
}

void CRunJSOffice::wordReplace() {
  Call("wordReplace", [] {
    CRunJScriptOut* out = Out();
    if (!out) return false;
    const std::string find = Param(0), with = Param(1);
    if (find.empty()) return false;
    bool word = false;
    WordDocument* doc = RunDoc(out, word);
    if (!word) {
      std::string& s = out->m_sText;
      int n = 0;
      for (size_t at = s.find(find); at != std::string::npos; at = s.find(find, at + with.size())) {
        s.replace(at, find.size(), with);
        ++n;
      }
      return n > 0;
    }
    return doc && doc->ReplaceText(find, with) > 0;
  });
}

void CRunJSOffice::wordOpen() {
  Call("wordOpen", [] {
    CRunJScriptOut* out = Out();
    if (!out) return false;
    std::string path;
    if (!ExistingFile(Param(0), path)) return false;
    bool word = false;
    WordDocument* doc = RunDoc(out, word);
    if (!word) {
      out->m_sText += FileText(path);
      return true;
    }
    OpenedDoc src;
    if (!doc || !OpenSource(out, path, src)) return false;
    doc->AppendDocument(src.doc);
    return true;
  });
}

void CRunJSOffice::wordInsert() {
  Call("wordInsert", [] {
    CRunJScriptOut* out = Out();
    if (!out) return false;
    const std::string marker = Param(0);
    std::string path;
    if (!ExistingFile(Param(1), path)) return false;
    bool word = false;
    WordDocument* doc = RunDoc(out, word);
    if (!word) {
      out->m_sText += FileText(path);
      return true;
    }
    OpenedDoc src;
    if (!doc || marker.empty() || !OpenSource(out, path, src)) return false;
    // Every marker found before the insertion gets the content once; markers that
    // the inserted content brings are left as text.
    if (doc->InsertDocumentAt(marker, src.doc) > 0) return true;
    Tell("文档中没有标记: " + marker);
    return false;
  });
}

void CRunJSOffice::wordSave() {
  Call("wordSave", [] {
    CRunJScriptOut* out = Out();
    if (!out) return false;
    std::string path = AbsPath(Param(0));
    if (path.empty()) return false;
    // A refused overwrite leaves the old file; the new one replaces it only once it
    // is written whole.
    if (!MayWrite(path)) return false;
    bool word = false;
    WordDocument* doc = RunDoc(out, word);
    if (!word) {
      if (CStringOpr::SaveTextFile(std::vector<std::string>{out->m_sText}, path)) return true;
      Tell("无法保存文件: " + path);
      return false;
    }
    if (!doc) return false;
    if (doc->SaveAs(path)) return true;
    officefile::WordApp* app = officefile::AsFileWord(out->m_wordApp);
    Tell("无法保存文件: " + path + (app ? " (" + app->App().LastError() + ")" : std::string()));
    return false;
  });
}

void CRunJSOffice::wordFont() {
  Call("wordFont", [] {
    CRunJScriptOut* out = Out();
    if (!out) return false;
    const std::string find = Param(0), key = Param(1), value = Param(2);
    bool word = false;
    WordDocument* doc = RunDoc(out, word);
    if (!doc || find.empty()) return false;
    WordFont probe;
    if (!ApplyFontKey(probe, key, value)) return false;
    // Only text that is found is formatted.
    return doc->FormatText(
               find, [&](WordFont& f) { ApplyFontKey(f, key, value); }, kMaxFontRounds) > 0;
  });
}

void CRunJSOffice::wordAddImage() {
  Call("wordAddImage", [] {
    CRunJScriptOut* out = Out();
    if (!out) return false;
    std::vector<std::string> p;
    for (int i = 0; i < 6; ++i) p.push_back(Param(i));
    bool word = false;
    WordDocument* doc = RunDoc(out, word);
    if (!doc) return false;
    return WithPicture(p, [&](const std::vector<uint8_t>& data, double w, double h) {
      return doc->AppendPicture(data, w, h).IsAttached();
    });
  });
}

void CRunJSOffice::wordReplaceImage() {
  Call("wordReplaceImage", [] {
    CRunJScriptOut* out = Out();
    if (!out) return false;
    const std::string marker = Param(0);
    std::vector<std::string> p;
    for (int i = 1; i <= 6; ++i) p.push_back(Param(i));
    bool word = false;
    WordDocument* doc = RunDoc(out, word);
    if (!doc || marker.empty()) return false;
    return WithPicture(p, [&](const std::vector<uint8_t>& data, double w, double h) {
      if (doc->ReplaceWithPicture(marker, data, w, h) > 0) return true;
      Tell("文档中没有标记: " + marker);
      return false;
    });
  });
}
