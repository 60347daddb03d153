#pragma once
// Octree colour quantiser: reduces the colours of a picture to a palette of at most
// maxColours entries. The tree is reduced after every pixel, so it never holds more
// leaves than that, whatever the picture's size. CDibQuantizer feeds a CDibData.
#include <cstdint>

#include <QImage>

#include "QuorView/CDibData.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT CQuantizer {
 public:
  CQuantizer(unsigned maxColours, unsigned colourBits);
  virtual ~CQuantizer();
  CQuantizer(const CQuantizer&) = delete;
  CQuantizer& operator=(const CQuantizer&) = delete;

  // Feeds every pixel of the picture. False for a null picture or when memory ran out.
  bool ProcessImage(const QImage& image);
  // Feeds one colour; false when a node could not be made.
  bool AddPixel(std::uint8_t r, std::uint8_t g, std::uint8_t b);
  unsigned GetColorCount() const { return leaves_; }
  // One entry a leaf, depth first, children in index order.
  void GetColorTable(DibRgbQuad* table) const;
  bool Failed() const { return failed_; }

 protected:
  struct Node {
    bool leaf = false;
    std::uint32_t pixels = 0, red = 0, green = 0, blue = 0;
    Node* child[8] = {};
    Node* nextReducible = nullptr;
  };

 private:
  Node* Add(Node*& node, std::uint8_t r, std::uint8_t g, std::uint8_t b, unsigned level);
  bool Reduce();
  static void Free(Node* node);
  static void Walk(const Node* node, DibRgbQuad* table, unsigned& index);

  Node* root_ = nullptr;
  unsigned leaves_ = 0;
  Node* reducible_[9] = {};
  unsigned maxColours_;
  unsigned colourBits_;
  bool failed_ = false;
};

class QUORVIEW_EXPORT CDibQuantizer : public CQuantizer {
 public:
  CDibQuantizer(unsigned maxColours, unsigned colourBits) : CQuantizer(maxColours, colourBits) {}
  // Feeds every pixel of the DIB (rows from the top, each from the left).
  bool ProcessImage(const CDibData& dib);
  using CQuantizer::ProcessImage;
};
