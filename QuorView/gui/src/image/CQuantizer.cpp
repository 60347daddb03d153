// Octree colour quantiser.
#include "QuorView/CQuantizer.h"

#include <new>

// Reduces a picture to a limited number of averaged colours with an octree that has one level per
// colour bit. AddPixel sends a pixel down to a leaf that sums its channels, and while leaves_
// exceeds the limit Reduce folds inner nodes taken from the reducible_ lists. GetColorTable then
// walks the tree and writes one average per leaf, so it belongs after the pixels have been added.
CQuantizer::CQuantizer(unsigned maxColours, unsigned colourBits)
    : maxColours_(maxColours), colourBits_(colourBits > 8 ? 8 : colourBits) {}

CQuantizer::~CQuantizer() { Free(root_); }

void CQuantizer::Free(Node* node) {
  if (!node) return;
  for (Node* c : node->child) Free(c);
  delete node;
}

CQuantizer::Node* CQuantizer::Add(Node*& node, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                  unsigned level) {
  // Iterative descent: the depth is at most nine, but pictures have millions of pixels.
  Node** slot = &node;
  for (;;) {
    if (!*slot) {
      Node* made = new (std::nothrow) Node;
      if (!made) return nullptr;
      if (level == colourBits_) {
        made->leaf = true;
        ++leaves_;
      } else {
        // Pushed at the front of its level's list, so Reduce folds the newest node of a level
        // first.
        made->nextReducible = reducible_[level];
        reducible_[level] = made;
      }
      *slot = made;
    }
    Node* n = *slot;
    if (n->leaf) {
      ++n->pixels;
      n->red += r, n->green += g, n->blue += b;
      return n;
    }
    const unsigned shift = 7 - level;
    const unsigned mask = 0x80u >> level;
    // One bit per channel picks the child: the colour 200, 100, 50 has top bits 1, 0, 0 and goes
    // to child 4, then 1, 1, 0 at level 1 and goes to child 6.
    const unsigned index = ((r & mask) >> shift) << 2 | ((g & mask) >> shift) << 1 |
                           ((b & mask) >> shift);
    slot = &n->child[index];
    ++level;
  }
}

bool CQuantizer::Reduce() {
  // The deepest inner level goes first, so the children folded below are leaves that hold their
  // own sums.
  int level = static_cast<int>(colourBits_) - 1;
  while (level > 0 && !reducible_[level]) --level;
  if (level < 0) level = 0;
  Node* n = reducible_[level];
  if (!n) return false;
  reducible_[level] = n->nextReducible;
  unsigned children = 0;
  for (Node*& c : n->child) {
    if (!c) continue;
    n->pixels += c->pixels, n->red += c->red, n->green += c->green, n->blue += c->blue;
    Free(c);
    c = nullptr;
    ++children;
  }
  n->leaf = true;
  // Five leaves folded into one lower the count by four. A single child changes nothing, and
  // AddPixel folds again.
  leaves_ -= children ? children - 1 : 0;
  return true;
}

bool CQuantizer::AddPixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  if (failed_) return false;
  if (!Add(root_, r, g, b, 0)) {
    failed_ = true;
    return false;
  }
  // Reduce fails once the root itself is a leaf, which ends the loop even for a limit of 0.
  while (leaves_ > maxColours_)
    if (!Reduce()) break;
  return true;
}

// The table needs room for one entry per leaf. The index is shared through the recursion, so
// entries follow child order without gaps.
void CQuantizer::Walk(const Node* node, DibRgbQuad* table, unsigned& index) {
  if (!node) return;
  if (node->leaf) {
    DibRgbQuad& q = table[index++];
    const std::uint32_t n = node->pixels ? node->pixels : 1;
    q.rgbRed = static_cast<std::uint8_t>(node->red / n);
    q.rgbGreen = static_cast<std::uint8_t>(node->green / n);
    q.rgbBlue = static_cast<std::uint8_t>(node->blue / n);
    q.rgbReserved = 0;
    return;
  }
  for (const Node* c : node->child) Walk(c, table, index);
}

void CQuantizer::GetColorTable(DibRgbQuad* table) const {
  unsigned index = 0;
  Walk(root_, table, index);
}

bool CQuantizer::ProcessImage(const QImage& image) {
  if (image.isNull()) return false;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      if (!AddPixel(static_cast<std::uint8_t>(qRed(line[x])),
                    static_cast<std::uint8_t>(qGreen(line[x])),
                    static_cast<std::uint8_t>(qBlue(line[x]))))
        return false;
  }
  return true;
}

bool CDibQuantizer::ProcessImage(const CDibData& dib) {
  if (dib.IsEmpty()) return false;
  const int w = dib.GetWidth();
  const int h = dib.GetHeight() < 0 ? -dib.GetHeight() : dib.GetHeight();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Red is the low byte: 0x336699 gives red 0x99, green 0x66 and blue 0x33.
      const std::uint32_t c = dib.GetPixel(x, y);
      if (c == CDibData::kInvalid) continue;
      if (!AddPixel(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                    static_cast<std::uint8_t>(c >> 16)))
        return false;
    }
  return true;
}
