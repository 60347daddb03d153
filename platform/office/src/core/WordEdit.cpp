// Editing a document's text as the word processor's Find and Selection do: appending,
// replacing, formatting found text, and putting documents and pictures at markers.
#include <algorithm>

#include "ExcelData.h"
#include "WordData.h"
#include "platform/OfficeWord.h"

namespace plat::office {

using namespace wd;

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Start offsets of the non-overlapping occurrences of find in the paragraph's text
// (pictures count as nothing but may not lie inside an occurrence).
std::vector<size_t> FindIn(const ParaData& p, const std::string& find) {
  std::vector<size_t> at;
  if (find.empty()) return at;
  std::string text;
  std::vector<size_t> pics;
  for (const wd::RunData& r : p.runs) {
    if (r.pic)
      pics.push_back(text.size());
    else
      text += r.text;
  }
  for (size_t i = 0; i + find.size() <= text.size();) {
    size_t k = 0;
    while (k < find.size() && Lower(text[i + k]) == Lower(find[k])) ++k;
    const size_t end = i + find.size();
    const bool crossesPicture =
        std::any_of(pics.begin(), pics.end(), [&](size_t pos) { return pos > i && pos < end; });
    if (k == find.size() && !crossesPicture) {
      at.push_back(i);
      i = end;
    } else {
      ++i;
    }
  }
  return at;
}

// Splits the runs so that one starts at text offset pos; the index of that run. With
// picturesBefore, pictures standing at pos stay before the returned index.
size_t SplitAt(ParaData& p, size_t pos, bool picturesBefore) {
  size_t off = 0;
  for (size_t i = 0; i < p.runs.size(); ++i) {
    wd::RunData& r = p.runs[i];
    const size_t len = r.pic ? 0 : r.text.size();
    if (off == pos && !(r.pic && picturesBefore)) return i;
    if (off < pos && pos < off + len) {
      wd::RunData tail = r;
      tail.text = r.text.substr(pos - off);
      r.text.resize(pos - off);
      p.runs.insert(p.runs.begin() + static_cast<long>(i) + 1, tail);
      return i + 1;
    }
    off += len;
  }
  return p.runs.size();
}

// The runs [first, last) covering text [a, a + n).
std::pair<size_t, size_t> Isolate(ParaData& p, size_t a, size_t n) {
  const size_t first = SplitAt(p, a, true);
  const size_t last = SplitAt(p, a + n, false);
  return {first, std::max(first, last)};
}

WordFont FontAt(const ParaData& p, size_t index) {
  for (size_t i = std::min(index, p.runs.size()); i < p.runs.size(); ++i)
    if (!p.runs[i].pic) return p.runs[i].font;
  for (size_t i = std::min(index, p.runs.size()); i-- > 0;)
    if (!p.runs[i].pic) return p.runs[i].font;
  return WordFont();
}

// Every paragraph in document order: the body's, and within a table its cells' row by row.
std::vector<std::shared_ptr<ParaData>> AllParas(const DocData& doc) {
  std::vector<std::shared_ptr<ParaData>> all;
  for (const Block& b : doc.body) {
    if (b.para) all.push_back(b.para);
    if (b.table)
      for (const wd::CellData& c : b.table->cells)
        for (const auto& p : c.paras) all.push_back(p);
  }
  return all;
}

std::shared_ptr<ParaData> CopyPara(const ParaData& src, const std::weak_ptr<DocData>& doc) {
  auto p = std::make_shared<ParaData>(src);
  p->doc = doc;
  return p;
}

std::vector<Block> CopyBlocks(const std::vector<Block>& body, const std::weak_ptr<DocData>& doc) {
  std::vector<Block> out;
  for (const Block& b : body) {
    if (b.para) {
      out.push_back({CopyPara(*b.para, doc), nullptr});
    } else if (b.table) {
      auto t = std::make_shared<TableData>(*b.table);
      t->doc = doc;
      for (wd::CellData& c : t->cells)
        for (auto& p : c.paras) p = CopyPara(*p, doc);
      out.push_back({nullptr, t});
    }
  }
  return out;
}

std::shared_ptr<ParaData> LastPara(DocData& doc, const std::weak_ptr<DocData>& self) {
  if (doc.body.empty() || !doc.body.back().para) {
    auto p = std::make_shared<ParaData>();
    p->doc = self;
    doc.body.push_back({p, nullptr});
  }
  return doc.body.back().para;
}

// Where the paragraph stands in the body; -1 inside a table.
long BodyIndex(const DocData& doc, const ParaData* p) {
  for (size_t i = 0; i < doc.body.size(); ++i)
    if (doc.body[i].para.get() == p) return static_cast<long>(i);
  return -1;
}

// Puts blocks into the paragraph at run index `at`: the first paragraph block joins the
// runs before `at`, the last one takes the runs after it, the rest stand between.
void Splice(DocData& doc, ParaData& target, size_t at, std::vector<Block> blocks, bool inCell,
            std::vector<std::shared_ptr<ParaData>>* cellParas) {
  if (inCell) {
    blocks.erase(
        std::remove_if(blocks.begin(), blocks.end(), [](const Block& b) { return !b.para; }),
        blocks.end());
  }
  if (blocks.empty()) return;
  std::vector<wd::RunData> after(target.runs.begin() + static_cast<long>(at), target.runs.end());
  target.runs.resize(at);
  size_t from = 0;
  if (blocks.front().para) {
    for (const wd::RunData& r : blocks.front().para->runs) target.runs.push_back(r);
    from = 1;
  }
  std::vector<Block> middle(blocks.begin() + static_cast<long>(from), blocks.end());
  std::shared_ptr<ParaData> tail;
  if (!middle.empty() && middle.back().para) {
    tail = middle.back().para;
  } else if (!middle.empty() || !after.empty()) {
    if (!middle.empty()) {
      tail = std::make_shared<ParaData>();
      tail->doc = target.doc;
      tail->align = target.align;
      middle.push_back({tail, nullptr});
    }
  }
  if (tail)
    tail->runs.insert(tail->runs.end(), after.begin(), after.end());
  else
    target.runs.insert(target.runs.end(), after.begin(), after.end());
  if (middle.empty()) return;
  if (inCell) {
    auto it = std::find_if(cellParas->begin(), cellParas->end(),
                           [&](const auto& p) { return p.get() == &target; });
    long pos = it == cellParas->end() ? static_cast<long>(cellParas->size())
                                      : (it - cellParas->begin()) + 1;
    for (const Block& b : middle) cellParas->insert(cellParas->begin() + pos++, b.para);
    return;
  }
  long pos = BodyIndex(doc, &target) + 1;
  doc.body.insert(doc.body.begin() + pos, middle.begin(), middle.end());
}

// The list of paragraphs of the cell that holds p, or null when p is a body paragraph.
std::vector<std::shared_ptr<ParaData>>* CellOf(DocData& doc, const ParaData* p) {
  for (Block& b : doc.body)
    if (b.table)
      for (wd::CellData& c : b.table->cells)
        for (const auto& q : c.paras)
          if (q.get() == p) return &c.paras;
  return nullptr;
}

}  // namespace

void WordDocument::AppendText(const std::string& text) {
  if (!doc_) return;
  std::shared_ptr<ParaData> p = LastPara(*doc_, doc_);
  WordFont font = FontAt(*p, p->runs.size());
  std::string piece;
  auto flush = [&]() {
    if (piece.empty()) return;
    if (!p->runs.empty() && !p->runs.back().pic && p->runs.back().font == font)
      p->runs.back().text += piece;
    else
      p->runs.push_back({piece, font, nullptr});
    piece.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      flush();
      auto np = std::make_shared<ParaData>();
      np->doc = doc_;
      np->align = p->align;
      doc_->body.push_back({np, nullptr});
      p = np;
    } else {
      piece += c;
    }
  }
  flush();
  doc_->saved = false;
}

int WordDocument::ReplaceText(const std::string& find, const std::string& with) {
  if (!doc_ || find.empty()) return 0;
  int n = 0;
  for (const auto& p : AllParas(*doc_)) {
    std::vector<size_t> at = FindIn(*p, find);
    for (auto it = at.rbegin(); it != at.rend(); ++it) {
      auto [first, last] = Isolate(*p, *it, find.size());
      WordFont font = FontAt(*p, first);
      p->runs.erase(p->runs.begin() + static_cast<long>(first),
                    p->runs.begin() + static_cast<long>(last));
      if (!with.empty())
        p->runs.insert(p->runs.begin() + static_cast<long>(first), wd::RunData{with, font, nullptr});
      ++n;
    }
  }
  if (n) doc_->saved = false;
  return n;
}

int WordDocument::FormatText(const std::string& find, const std::function<void(WordFont&)>& edit,
                             int maxCount) {
  if (!doc_ || find.empty() || !edit) return 0;
  int n = 0;
  for (const auto& p : AllParas(*doc_)) {
    for (size_t a : FindIn(*p, find)) {
      if (maxCount >= 0 && n >= maxCount) break;
      auto [first, last] = Isolate(*p, a, find.size());
      for (size_t i = first; i < last; ++i)
        if (!p->runs[i].pic) edit(p->runs[i].font);
      ++n;
    }
  }
  if (n) doc_->saved = false;
  return n;
}

int WordDocument::InsertDocumentAt(const std::string& marker, const WordDocument& source) {
  if (!doc_ || !source.doc_ || marker.empty()) return 0;
  // The copy is taken before anything changes, so a document inserted into itself
  // brings its text as it was.
  const std::vector<Block> content = CopyBlocks(source.doc_->body, doc_);
  std::vector<std::pair<std::shared_ptr<ParaData>, std::vector<size_t>>> found;
  for (const auto& p : AllParas(*doc_)) {
    std::vector<size_t> at = FindIn(*p, marker);
    if (!at.empty()) found.emplace_back(p, std::move(at));
  }
  int n = 0;
  for (auto& [p, at] : found) {
    std::vector<std::shared_ptr<ParaData>>* cell = CellOf(*doc_, p.get());
    // Right to left: the text before an occurrence stays in this paragraph.
    for (auto it = at.rbegin(); it != at.rend(); ++it) {
      auto [first, last] = Isolate(*p, *it, marker.size());
      p->runs.erase(p->runs.begin() + static_cast<long>(first),
                    p->runs.begin() + static_cast<long>(last));
      Splice(*doc_, *p, first, CopyBlocks(content, doc_), cell != nullptr, cell);
      ++n;
    }
  }
  if (n) doc_->saved = false;
  return n;
}

void WordDocument::AppendDocument(const WordDocument& source) {
  if (!doc_ || !source.doc_) return;
  std::vector<Block> content = CopyBlocks(source.doc_->body, doc_);
  std::shared_ptr<ParaData> p = LastPara(*doc_, doc_);
  Splice(*doc_, *p, p->runs.size(), std::move(content), false, nullptr);
  doc_->saved = false;
}

int WordDocument::ReplaceWithPicture(const std::string& marker, const std::vector<uint8_t>& bytes,
                                     double widthPt, double heightPt) {
  if (!doc_ || marker.empty()) return 0;
  double w = 0, h = 0;
  const std::string kind = xl::ImageKindAndSize(bytes, w, h);
  if (kind.empty()) return 0;
  auto pic = std::make_shared<PicData>();
  pic->bytes = bytes;
  pic->kind = kind;
  pic->width = widthPt > 0 ? widthPt : w;
  pic->height = heightPt > 0 ? heightPt : h;
  int n = 0;
  for (const auto& p : AllParas(*doc_)) {
    std::vector<size_t> at = FindIn(*p, marker);
    for (auto it = at.rbegin(); it != at.rend(); ++it) {
      auto [first, last] = Isolate(*p, *it, marker.size());
      p->runs.erase(p->runs.begin() + static_cast<long>(first),
                    p->runs.begin() + static_cast<long>(last));
      p->runs.insert(p->runs.begin() + static_cast<long>(first),
                     wd::RunData{std::string(), WordFont(), pic});
      ++n;
    }
  }
  if (n) doc_->saved = false;
  return n;
}

WordRun WordDocument::AppendPicture(const std::vector<uint8_t>& bytes, double widthPt,
                                    double heightPt) {
  if (!doc_) return WordRun();
  WordParagraph p;
  p.para_ = LastPara(*doc_, doc_);
  return p.AddPicture(bytes, widthPt, heightPt);
}

}  // namespace plat::office
