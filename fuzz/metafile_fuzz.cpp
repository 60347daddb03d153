// Windows metafiles (placeable or plain WMF), the archive form of a metafile picture
// and EMF bytes: read, convert and play onto a recorder and a small picture.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "QuorView/CEmfDC.h"
#include "QuorView/CMetaFile.h"
#include "QuorView/MetafilePlayer.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "platform/DrawDevice.h"

namespace {

// Low byte first, whatever the host's byte order: 0x020B becomes 0B 02. Bits above the lowest 16
// are dropped.
void P16(std::string& b, int v) {
  b.push_back(static_cast<char>(v));
  b.push_back(static_cast<char>(v >> 8));
}
void P32(std::string& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
}
// A record's size counts 16-bit words and includes itself: two for the size, one for the function,
// one per parameter. Two parameters give 5, which is 10 bytes.
void Rec(std::string& b, int function, std::vector<int> params) {
  P32(b, static_cast<std::uint32_t>(3 + params.size()));
  P16(b, function);
  for (int p : params) P16(b, p);
}

// The records are built in r first, because the header written before them needs their total
// length.
std::string SampleWmf(bool placeable) {
  std::string r;
  Rec(r, 0x020B, {0, 0});
  Rec(r, 0x020C, {100, 100});
  Rec(r, 0x02FC, {0, 0xFF, 0, 0});
  Rec(r, 0x012D, {0});
  Rec(r, 0x02FA, {0, 2, 0, 0, 0});
  Rec(r, 0x012D, {1});
  Rec(r, 0x041B, {50, 50, 0, 0});
  Rec(r, 0x0324, {3, 0, 0, 90, 10, 50, 90});
  // The two characters share one parameter; P16 writes the low byte first, so 'H' precedes 'i' in
  // the stream.
  Rec(r, 0x0521, {2, 'H' | 'i' << 8, 40, 40});
  Rec(r, 0x0817, {0, 100, 50, 0, 100, 100, 0, 0});
  std::string w;
  if (placeable) {
    P32(w, 0x9AC6CDD7);
    P16(w, 0);
    for (int v : {0, 0, 1440, 1440, 1440}) P16(w, v);
    P32(w, 0);
    P16(w, 0);
  }
  P16(w, 1);
  P16(w, 9);
  P16(w, 0x0300);
  // Total length in words: 9 for this header, the records, and 3 for the closing record. The
  // records here take 68 words, so the field holds 80. The 22-byte placeable prefix is not
  // counted.
  P32(w, static_cast<std::uint32_t>(9 + r.size() / 2 + 3));
  P16(w, 2);
  P32(w, 8);
  P16(w, 0);
  w += r;
  P32(w, 3);
  P16(w, 0);
  return w;
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  quorfuzz::Seed("plain.wmf", SampleWmf(false));
  quorfuzz::Seed("placeable.wmf", SampleWmf(true));
  CEmfDC dc("seed");
  dc.SelectBrush({0xFF, false});
  dc.Rectangle(0, 0, 20, 20);
  dc.TextOut(2, 2, "a");
  dc.SetClipRect(0, 0, 5, 5);
  dc.Arc(10, 10, 5, 0, 3);
  const std::vector<std::uint8_t> emf = dc.Close();
  quorfuzz::Seed("our.emf", std::string(emf.begin(), emf.end()));
  CMetaFile mf;
  const std::string wmf = SampleWmf(true);
  if (mf.Read(reinterpret_cast<const std::uint8_t*>(wmf.data()), wmf.size())) {
    plat::CMemFile file;
    {
      // The inner scope ends the archive before the bytes are taken from file, which has to
      // outlive it.
      plat::CArchive ar(&file, plat::CArchive::store);
      mf.ESerialize(ar);
      ar.Close();
    }
    quorfuzz::Seed("picture.rec", file.ToString());
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  (void)CMetaFile::IsMetafile(data, size);
  CMetaFile mf;
  plat::CRecordDC rec;
  if (mf.Read(data, size)) mf.Display(&rec, {0, 0, 64, 64}, MA_FIT);

  // The same bytes as an EMF and as the archive form.
  quor::MetafilePlayer::PlayEmf(data, size, &rec, {0, 0, 64, 64});
  CMetaFile stored;
  // Arbitrary bytes may end the archive read with a CException, which is an accepted outcome;
  // stored is then played only if it is not empty.
  try {
    plat::CMemFile file(data, size);
    plat::CArchive ar(&file, plat::CArchive::load);
    stored.ESerialize(ar);
  } catch (const plat::CException&) {
  }
  // Texts on a picture need the font database of a (window-less) application.
  static QGuiApplication* app = [] {
    // The last argument 0 keeps a platform that the environment already names.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QGuiApplication keeps references to argc and argv, so they are static and live as long as it
    // does.
    static int argc = 1;
    static char name[] = "metafile_fuzz";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
  if (!stored.IsEmpty()) {
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(Qt::white);
    // Declared after img, so the painter is destroyed before the image it paints on.
    QPainter p(&img);
    stored.Display(&p, {0, 0, 32, 32}, MA_STRETCH);
  }
  return 0;
}
