/*
 * Pins the archive's byte format and its behaviour on damaged input. Most tests store values into
 * a memory file, compare the bytes with a literal expectation, then load those literal bytes, so
 * writer and reader are checked separately and cannot agree on a shared mistake. Failures are
 * compared by the cause in the exception. The later parts cover objects, whose tags refer back to
 * classes and objects by the order in which they were first stored, and archives that read
 * straight from bytes without a file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuorTestUtil.h"
#include "platform/Archive.h"

using plat::CArchive;
using plat::CArchiveException;
using plat::CMemFile;

namespace {

using Bytes = std::vector<uint8_t>;

// Runs the callback on a storing archive and returns what reached the memory file. The string form
// is set before the first write, and Close empties the archive's buffer into the file before the
// bytes are copied out.
Bytes Store(const std::function<void(CArchive&)>& write,
            plat::ArchiveStrings form = plat::ArchiveStrings::Multibyte936) {
  CMemFile mem;
  {
    CArchive ar(&mem, CArchive::store);
    ar.SetStringForm(form);
    write(ar);
    ar.Close();
  }
  return Bytes(mem.Data(), mem.Data() + mem.GetLength());
}

// A loading archive over fixed bytes; the file lives as long as the archive.
struct Loader {
  explicit Loader(const Bytes& b) : mem(b.data(), b.size()), ar(&mem, CArchive::load) {}
  // Members are built in declaration order and destroyed in reverse, so the file must stand before
  // the archive that holds its address.
  CMemFile mem;
  CArchive ar;
};

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Ascii(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Turns an exception into a comparable number; -1 means the callback returned normally. Only
// CArchiveException is caught here, so file errors need FileCauseOf.
int CauseOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const CArchiveException& e) {
    return e.m_cause;
  }
  return -1;
}

}  // namespace

TEST(Archive, NumbersAreLittleEndianOfTheirSize) {
  Bytes b = Store([](CArchive& ar) {
    ar << uint8_t{0x12} << uint16_t{0x3456} << int32_t{-2} << uint32_t{0x89ABCDEF}
       << int64_t{0x0102030405060708} << 1.5f << -2.25 << true << false << 'A' << int16_t{-1};
  });
  // Lowest byte first throughout: -2 is FE FF FF FF, 1.5f (0x3FC00000) is 00 00 C0 3F, and -2.25
  // (0xC002000000000000) ends in 02 C0. Each bool takes one byte.
  Bytes want = {0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89, 0x08,
                0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0xC0, 0x3F, 0x00,
                0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0xC0, 0x01, 0x00, 0x41, 0xFF, 0xFF};
  EXPECT_EQ(b, want);

  Loader l(want);
  uint8_t u8;
  uint16_t u16;
  int32_t i32;
  uint32_t u32;
  int64_t i64;
  float f;
  double d;
  bool t, fa;
  char c;
  int16_t i16;
  l.ar >> u8 >> u16 >> i32 >> u32 >> i64 >> f >> d >> t >> fa >> c >> i16;
  EXPECT_EQ(u8, 0x12);
  EXPECT_EQ(u16, 0x3456);
  EXPECT_EQ(i32, -2);
  EXPECT_EQ(u32, 0x89ABCDEFu);
  EXPECT_EQ(i64, 0x0102030405060708);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, -2.25);
  EXPECT_TRUE(t);
  EXPECT_FALSE(fa);
  EXPECT_EQ(c, 'A');
  EXPECT_EQ(i16, -1);
  // The reads above used up all 36 bytes, so even a single byte more must fail.
  EXPECT_EQ(CauseOf([&] { l.ar >> u8; }), CArchiveException::endOfFile);
}

TEST(Archive, StringLengthPrefixesAtEachBoundary) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  // A length up to 254 takes one byte; 0xFF announces a 16-bit length, and 0xFFFF there announces
  // a 32-bit one. The 16-bit form stops at 0xFFFD because 0xFFFE would be written FF FE FF, the
  // same three bytes that mark a wide string. That is why 0xFFFE already moves to 32 bits.
  const Case cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, 'q');
    Bytes b = Store([&](CArchive& ar) { ar << text; });
    EXPECT_EQ(b, Cat({c.prefix, Ascii(text)}));
    Loader l(b);
    std::string back;
    l.ar >> back;
    EXPECT_EQ(back, text);
    EXPECT_EQ(l.ar.BytesLeft(), 0u);
  }
}

TEST(Archive, MultibyteFormIsCodePage936AndFallsBackToWide) {
  // Chinese text goes as code page 936 bytes.
  EXPECT_EQ(Store([](CArchive& ar) { ar << std::string("中文"); }),
            (Bytes{0x04, 0xD6, 0xD0, 0xCE, 0xC4}));
  // A character 936 cannot hold: the wide form, so nothing is lost.
  Bytes emoji = {0xFF, 0xFE, 0xFF, 0x03, 0x61, 0x00, 0x3D, 0xD8, 0x00, 0xDE};
  // U+1F600 becomes the pair D83D DE00, so the length is 3 units for two characters.
  EXPECT_EQ(Store([](CArchive& ar) { ar << std::string("a\U0001F600"); }), emoji);
  // The wide switch writes every text wide, counting UTF-16 units.
  EXPECT_EQ(Store([](CArchive& ar) { ar << std::string("A中"); }, plat::ArchiveStrings::Wide),
            (Bytes{0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x2D, 0x4E}));
  // After the three marker bytes the length follows the same scheme: 300 is 0x012C, written FF 2C
  // 01. That makes 6 bytes of header and 600 of text.
  Bytes longWide =
      Store([](CArchive& ar) { ar << std::string(300, 'x'); }, plat::ArchiveStrings::Wide);
  ASSERT_EQ(longWide.size(), 6u + 600u);
  EXPECT_EQ(Bytes(longWide.begin(), longWide.begin() + 6),
            (Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}));
}

TEST(Archive, ReadersAcceptBothForms) {
  Bytes b = Cat({{0x04, 0xD6, 0xD0, 0xCE, 0xC4},                      // 936
                 {0xFF, 0xFE, 0xFF, 0x02, 0x2D, 0x4E, 0x87, 0x65},    // wide 中文
                 {0xFF, 0xFE, 0xFF, 0x00},                            // empty wide
                 {0xFF, 0xFE, 0xFF, 0xFF, 0x01, 0x00, 0x41, 0x00}});  // wide, 16-bit length
  Loader l(b);
  std::string a, w, e, one;
  l.ar >> a >> w >> e >> one;
  EXPECT_EQ(a, "中文");
  EXPECT_EQ(w, "中文");
  EXPECT_EQ(e, "");
  EXPECT_EQ(one, "A");
  // The wide reader also takes a record in the 936 form and converts it, so a caller need not know
  // how the text was stored.
  Loader l2(Bytes{0x04, 0xD6, 0xD0, 0xCE, 0xC4});
  EXPECT_EQ(l2.ar.ReadWideStringRecord(), u"中文");
}

TEST(Archive, WideTextsOfAnyLengthReadBack) {
  // Around the length where reading changes its way, ASCII and not, and a character
  // outside the 16-bit plane split over two units.
  std::vector<std::string> texts;
  // Each text made here is exactly n UTF-16 units long: the Chinese character takes the place of
  // one 'g' and the emoji of two. So n is the length in the record in all three variants.
  for (std::size_t n : {1u, 15u, 16u, 127u, 128u, 129u, 300u}) {
    texts.push_back(std::string(n, 'g'));
    texts.push_back(std::string(n - 1, 'g') + "\xE4\xB8\xAD");                 // 中 last
    if (n >= 2) texts.push_back(std::string(n - 2, 'g') + "\xF0\x9F\x98\x80");  // two units
  }
  Bytes b = Store(
      [&](CArchive& ar) {
        for (const std::string& t : texts) ar << t;
      },
      plat::ArchiveStrings::Wide);
  Loader l(b);
  for (const std::string& t : texts) EXPECT_EQ(l.ar.ReadStringRecord(), t) << t.size();
}

TEST(Archive, LengthsLargerThanTheDataAreRefusedBeforeAllocating) {
  const Bytes cases[] = {
      {0xC8, 'a', 'b', 'c'},                            // 200 bytes claimed, 3 present
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},  // 2^31-1 bytes claimed
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
       0x80},                                            // 2^63
      {0xFF, 0xFE, 0xFF, 0x03, 0x41, 0x00, 0x42, 0x00},  // 3 wide units, 2 present
  };
  for (const Bytes& b : cases) {
    Loader l(b);
    // Here the length was read whole but exceeds what is left, which is badSize. A length that is
    // itself incomplete gives endOfFile, as the last check shows.
    EXPECT_EQ(CauseOf([&] { l.ar.ReadStringRecord(); }), CArchiveException::badSize);
  }
  Loader cut(Bytes{0xFF, 0x10});  // the 16-bit length itself is cut short
  EXPECT_EQ(CauseOf([&] { cut.ar.ReadStringRecord(); }), CArchiveException::endOfFile);
}

TEST(Archive, CountsUseSixteenBitsWithEscapes) {
  struct Case {
    uint64_t count;
    Bytes bytes;
  };
  // 0xFFFF is the escape to 32 bits, so a count of exactly 0xFFFF needs the long form too. Unlike
  // a string length, 0xFFFE still fits the short form. In the same way 0xFFFFFFFF escapes to 64
  // bits, as for 2^32.
  const Case cases[] = {
      {5, {0x05, 0x00}},
      {0xFFFE, {0xFE, 0xFF}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
      {0x100000000ull, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes);
    Loader l(c.bytes);
    EXPECT_EQ(l.ar.ReadCount(), c.count);
  }
}

TEST(Archive, ArrayFormsAreCountThenElements) {
  std::vector<uint8_t> bytes = {1, 2, 3};
  std::vector<std::string> texts = {"a", "bc"};
  Bytes b = Store([&](CArchive& ar) {
    plat::SerializeByteArray(ar, bytes);
    plat::SerializeStringArray(ar, texts);
  });
  EXPECT_EQ(b, (Bytes{0x03, 0x00, 1, 2, 3, 0x02, 0x00, 0x01, 'a', 0x02, 'b', 'c'}));
  Loader l(b);
  // Both targets start with old content, so loading has to replace what is there, not append to
  // it.
  std::vector<uint8_t> bytesBack = {9};
  std::vector<std::string> textsBack = {"old"};
  plat::SerializeByteArray(l.ar, bytesBack);
  plat::SerializeStringArray(l.ar, textsBack);
  EXPECT_EQ(bytesBack, bytes);
  EXPECT_EQ(textsBack, texts);

  // Counts far beyond the data are refused before anything is allocated.
  Loader huge(Bytes{0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 'x'});
  EXPECT_EQ(CauseOf([&] { plat::SerializeByteArray(huge.ar, bytesBack); }),
            CArchiveException::badSize);
  // Claims 2^31-1 strings with one byte left. Even an empty string takes a length byte, so that
  // one byte can hold one string at most.
  Loader hugeStrings(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00});
  EXPECT_EQ(CauseOf([&] { plat::SerializeStringArray(hugeStrings.ar, textsBack); }),
            CArchiveException::badSize);
}

TEST(Archive, DirectionIsEnforced) {
  CMemFile mem;
  CArchive store(&mem, CArchive::store);
  int32_t v = 0;
  // The cause names what the archive is, not what was tried: reading from a storing archive gives
  // writeOnly, and writing to a loading one gives readOnly.
  EXPECT_EQ(CauseOf([&] { store >> v; }), CArchiveException::writeOnly);
  Loader l(Bytes{1, 2, 3, 4});
  EXPECT_EQ(CauseOf([&] { l.ar << int32_t{1}; }), CArchiveException::readOnly);
  EXPECT_TRUE(l.ar.IsLoading());
  EXPECT_TRUE(store.IsStoring());
}

TEST(Archive, DiskFileRoundTripAcrossTheBuffer) {
  std::string path = quortest::FreshDir("archive") + "/data.bin";
  {
    plat::CFile f(path, plat::CFile::modeCreate | plat::CFile::modeWrite);
    // The 256-byte buffer is far smaller than the 20000 bytes of numbers, so it is emptied many
    // times. The file is declared first and so outlives the archive, whose destructor still has to
    // write to it.
    CArchive ar(&f, CArchive::store, 256);
    for (int32_t i = 0; i < 5000; ++i) ar << i;
    ar << std::string(1000, 'z');
    // No explicit Close: the destructor writes out the buffer.
  }
  // 5000 numbers of 4 bytes, then the 1000-character string behind its 3-byte length.
  EXPECT_EQ(quortest::ReadFile(path).size(), 5000u * 4 + 3 + 1000);
  plat::CFile f(path, plat::CFile::modeRead);
  CArchive ar(&f, CArchive::load, 256);
  // Counts what is left in the whole file, not only what the buffer holds.
  EXPECT_EQ(ar.BytesLeft(), 5000u * 4 + 3 + 1000);
  for (int32_t i = 0; i < 5000; ++i) {
    int32_t v;
    ar >> v;
    ASSERT_EQ(v, i);
  }
  std::string s;
  ar >> s;
  EXPECT_EQ(s, std::string(1000, 'z'));
  EXPECT_EQ(ar.BytesLeft(), 0u);
}

namespace {

// A memory file that takes a fixed number of bytes and then fails as a full disk does.
class FillingFile : public CMemFile {
 public:
  explicit FillingFile(std::size_t room) : room_(room) {}
  void Write(const void* data, std::size_t count) override {
    // Takes the part that fits before failing, as a partial write does. Once the room is gone,
    // every later write of one byte or more throws again.
    std::size_t n = std::min(count, room_);
    CMemFile::Write(data, n);
    room_ -= n;
    if (n < count) throw plat::CFileException(plat::CFileException::diskFull, ENOSPC, "full");
  }

 private:
  std::size_t room_;
};

// The counterpart of CauseOf for file errors, again with -1 when nothing was thrown.
int FileCauseOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const plat::CFileException& e) {
    return e.m_cause;
  }
  return -1;
}

}  // namespace

TEST(Archive, AFailedWriteIsReportedAgainByFlushAndClose) {
  // The write that overflows the buffer fails; what the caller writes after it and
  // the final flush must not pass the half-written file off as complete.
  for (bool writeMore : {false, true}) {
    SCOPED_TRACE(writeMore ? "more written after the failure" : "closed after the failure");
    // The room of 100 is less than the buffer of 128, so the failure comes as soon as a full
    // buffer is passed on.
    FillingFile file(100);
    CArchive ar(&file, CArchive::store, 128);
    std::string record(300, 'r');
    EXPECT_EQ(FileCauseOf([&] { ar.Write(record.data(), record.size()); }),
              plat::CFileException::diskFull);
    if (writeMore) ar << int32_t{1};  // fits the buffer: no error yet
    // The failure has to stick: Flush reports it whether or not anything was written since, and
    // Close reports it once more after Flush has thrown.
    EXPECT_EQ(FileCauseOf([&] { ar.Flush(); }), plat::CFileException::diskFull);
    EXPECT_EQ(FileCauseOf([&] { ar.Close(); }), plat::CFileException::diskFull);
    // The 100 bytes that fitted before the failure stay, and the later calls add nothing to them.
    EXPECT_EQ(file.GetLength(), 100u);
  }
  // A file with room enough takes everything.
  FillingFile roomy(1000);
  {
    CArchive ar(&roomy, CArchive::store, 128);
    ar.Write(std::string(300, 'r').data(), 300);
    ar << int32_t{1};
    ar.Close();
  }
  // 300 bytes of record and 4 of number.
  EXPECT_EQ(roomy.GetLength(), 304u);
}

// ---- objects ----

namespace {

class CPoint : public plat::CObject {
  PLAT_DECLARE_SERIAL(CPoint)
 public:
  int32_t x = 0, y = 0;
  // Both branches must name the fields in the same order, because the bytes carry no field names.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring())
      ar << x << y;
    else
      ar >> x >> y;
  }
};
PLAT_IMPLEMENT_SERIAL(CPoint, plat::CObject, 1)

class CNode : public plat::CObject {
  PLAT_DECLARE_SERIAL(CNode)
 public:
  // A node owns its child, so deleting the top frees the whole chain. No two nodes may therefore
  // share one child.
  ~CNode() override { delete child; }
  plat::CObject* child = nullptr;
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring())
      ar.WriteObject(child);
    else
      child = ar.ReadObject();
  }
};
PLAT_IMPLEMENT_SERIAL(CNode, plat::CObject, 0)

class CShape : public plat::CObject {
  PLAT_DECLARE_SERIAL(CShape)
 public:
  uint32_t seenSchema = 0;
  void Serialize(CArchive& ar) override {
    // The schema is asked for while the object is being loaded; storing leaves the field at 0.
    if (ar.IsLoading()) seenSchema = ar.GetObjectSchema();
  }
};
// The flag lets a stored schema other than 2 through, so that Serialize can adapt to it. CPoint is
// declared without the flag, and for it a different schema is an error.
PLAT_IMPLEMENT_SERIAL(CShape, plat::CObject, plat::VERSIONABLE_SCHEMA | 2)

Bytes PointBytes(int32_t x, int32_t y) {
  // Writes only the low byte of each value, so it is right for 0 to 255.
  return {static_cast<uint8_t>(x), 0, 0, 0, static_cast<uint8_t>(y), 0, 0, 0};
}

}  // namespace

TEST(ArchiveObjects, ClassTagsReferencesAndNull) {
  CPoint a, b;
  a.x = 1, a.y = 2, b.x = 3, b.y = 4;
  Bytes bytes = Store([&](CArchive& ar) {
    ar.WriteObject(&a);
    ar.WriteObject(&b);
    ar.WriteObject(&a);
    ar.WriteObject(nullptr);
  });
  // Class CPoint takes index 1, a index 2, b index 3.
  Bytes want = Cat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00},
                    Ascii("CPoint"),
                    PointBytes(1, 2),
                    {0x01, 0x80},
                    PointBytes(3, 4),
                    {0x02, 0x00},
                    {0x00, 0x00}});
  // FF FF introduces a new class with its schema, name length and name. 0x8001 is class index 1
  // with the top bit set, meaning another object of a known class. 0x0002 without that bit points
  // back to object a, whose fields are not written again, and 0x0000 is null.
  EXPECT_EQ(bytes, want);

  Loader l(want);
  std::unique_ptr<CPoint> ra(l.ar.ReadObjectAs<CPoint>());
  std::unique_ptr<CPoint> rb(l.ar.ReadObjectAs<CPoint>());
  ASSERT_TRUE(ra && rb);
  EXPECT_EQ(ra->x, 1);
  EXPECT_EQ(ra->y, 2);
  EXPECT_EQ(rb->x, 3);
  // The back reference yields the very pointer read first. It is only compared, since a second
  // owner would delete the object twice.
  EXPECT_EQ(l.ar.ReadObject(), ra.get());
  EXPECT_EQ(l.ar.ReadObject(), nullptr);
}

TEST(ArchiveObjects, CreatesByRegisteredName) {
  std::unique_ptr<plat::CObject> p(plat::CRuntimeClass::CreateObject("CPoint"));
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->IsKindOf(PLAT_RUNTIME_CLASS(CPoint)));
  EXPECT_TRUE(p->IsKindOf(&plat::CObject::classCObject));
  EXPECT_FALSE(p->IsKindOf(PLAT_RUNTIME_CLASS(CNode)));
  EXPECT_EQ(plat::CRuntimeClass::CreateObject("cpoint"), nullptr);  // names are exact
  EXPECT_EQ(plat::CRuntimeClass::FromName("NoSuchClass"), nullptr);
}

TEST(ArchiveObjects, DamagedTagsThrow) {
  struct Case {
    const char* what;
    Bytes bytes;
    int cause;
  };
  // The number after FF FF is the schema and the next one the name length. CPoint has schema 1, so
  // 5 is refused. The name length of 0x40 has no name behind it, yet the cause is badClass and not
  // endOfFile. 0x8005 names a class index and 0x0007 an object index in archives that have stored
  // nothing yet.
  const Case cases[] = {
      {"unknown class", Cat({{0xFF, 0xFF, 0x01, 0x00, 0x04, 0x00}, Ascii("Nope")}),
       CArchiveException::badClass},
      {"wrong schema",
       Cat({{0xFF, 0xFF, 0x05, 0x00, 0x06, 0x00}, Ascii("CPoint"), PointBytes(0, 0)}),
       CArchiveException::badSchema},
      {"class index never stored", {0x05, 0x80}, CArchiveException::badIndex},
      {"object index never stored", {0x07, 0x00}, CArchiveException::badIndex},
      {"class name too long", {0xFF, 0xFF, 0x01, 0x00, 0x40, 0x00}, CArchiveException::badClass},
      {"cut inside the object",
       Cat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Ascii("CPoint"), {1, 0}}),
       CArchiveException::endOfFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loader l(c.bytes);
    // The delete matters only if no exception comes: the object is then freed and the check fails
    // on -1.
    EXPECT_EQ(CauseOf([&] { delete l.ar.ReadObject(); }), c.cause);
  }
  // An object of another class than the one asked for.
  Loader l(Cat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Ascii("CPoint"), PointBytes(0, 0)}));
  // The bytes are a complete and valid CPoint, so the requested type is the only reason to refuse
  // them.
  EXPECT_EQ(CauseOf([&] { delete l.ar.ReadObjectAs<CNode>(); }), CArchiveException::badClass);
}

TEST(ArchiveObjects, VersionableSchemaReportsTheStoredOne) {
  CShape s;
  Bytes stored = Store([&](CArchive& ar) { ar.WriteObject(&s); });
  // A CShape writes no fields, so the class tag is the whole record. Only the number 2 is stored
  // as schema, without the versionable flag.
  EXPECT_EQ(stored, Cat({{0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00}, Ascii("CShape")}));
  Bytes older = Cat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Ascii("CShape")});
  Loader l(older);
  std::unique_ptr<CShape> back(l.ar.ReadObjectAs<CShape>());
  EXPECT_EQ(back->seenSchema, 1u);
}

TEST(ArchiveObjects, NestingIsBounded) {
  // The loop starts at 1 because the top node already counts, so the chain has exactly depth
  // nodes.
  auto chain = [](int depth) {
    auto* top = new CNode;
    CNode* n = top;
    for (int i = 1; i < depth; ++i) {
      auto* c = new CNode;
      n->child = c;
      n = c;
    }
    return std::unique_ptr<CNode>(top);
  };
  // The innermost node holds a null child, which is read too and must not push a chain of exactly
  // the limit over it.
  auto ok = chain(CArchive::kMaxObjectDepth);
  Loader l(Store([&](CArchive& ar) { ar.WriteObject(ok.get()); }));
  std::unique_ptr<plat::CObject> back(l.ar.ReadObject());
  EXPECT_NE(back, nullptr);

  auto deep = chain(CArchive::kMaxObjectDepth + 1);
  // Storing the deeper chain is expected to succeed; the bound is met when it is loaded.
  Loader l2(Store([&](CArchive& ar) { ar.WriteObject(deep.get()); }));
  EXPECT_EQ(CauseOf([&] { delete l2.ar.ReadObject(); }), CArchiveException::badIndex);
}

TEST(ArchiveObjects, IndexesFromThe7FFFthUseTheLongForm) {
  std::vector<CPoint> points(0x7FFF);
  for (std::size_t i = 0; i < points.size(); ++i) points[i].x = static_cast<int32_t>(i);
  Bytes bytes = Store([&](CArchive& ar) {
    // Back references depend on an object being recognised by its address, so the vector must not
    // grow between these writes. Point i gets index i + 2: index 0 is null and the class took 1.
    for (const CPoint& p : points) ar.WriteObject(&p);
    ar.WriteObject(&points.back());  // index 0x8000
    ar.WriteObject(&points[10]);     // index 12
  });
  // The last point has index 0x7FFF + 1 (the class took index 1).
  Bytes tail(bytes.end() - 8, bytes.end());
  // 0x7FFF is the escape to a 32-bit index, and the top bit of a short tag marks a class, so short
  // object tags end at 0x7FFE. The tail is therefore FF 7F with 0x8000 in four bytes, then plain
  // 0x000C.
  EXPECT_EQ(tail, (Bytes{0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00, 0x0C, 0x00}));

  Loader l(bytes);
  std::vector<std::unique_ptr<plat::CObject>> owned;
  for (std::size_t i = 0; i < points.size(); ++i) owned.emplace_back(l.ar.ReadObject());
  EXPECT_EQ(l.ar.ReadObject(), owned.back().get());
  EXPECT_EQ(l.ar.ReadObject(), owned[10].get());
  EXPECT_EQ(static_cast<CPoint*>(owned[10].get())->x, 10);
}

namespace {

// Texts around every way a reader may take them: empty, short and long ASCII in both
// forms, the longest one-byte length and the first longer one, and texts where a single
// character (first, inside a group of four units, last) is not ASCII, by its low byte
// (é, U+00E9) or only by its high byte (Ā, U+0100, whose low byte is 0).
std::vector<std::string> ReaderTexts() {
  std::vector<std::string> texts = {"", "a", "中文"};
  for (std::size_t n : {3u, 4u, 5u, 15u, 16u, 17u, 38u, 254u, 255u, 300u}) {
    texts.push_back(std::string(n, 'g'));
    for (std::size_t at : {std::size_t{0}, n / 2, n - 1}) {
      for (const char* odd : {"\xC3\xA9", "\xC4\x80"}) {
        // With one 'g' fewer, the inserted character brings the text back to n characters. The
        // last position, n - 1, equals the size of t and so appends.
        std::string t(n - 1, 'g');
        t.insert(at, odd);
        texts.push_back(t);
      }
    }
  }
  return texts;
}

}  // namespace

// Bytes read in place give what the buffered reader gives, in both string forms, into
// fresh and into used strings, with numbers between the texts.
TEST(Archive, InPlaceBytesReadAsTheBufferedReaderReads) {
  const std::vector<std::string> texts = ReaderTexts();
  for (const auto form : {plat::ArchiveStrings::Multibyte936, plat::ArchiveStrings::Wide}) {
    SCOPED_TRACE(form == plat::ArchiveStrings::Wide ? "wide" : "multibyte");
    const Bytes b = Store(
        [&](CArchive& ar) {
          for (std::size_t i = 0; i < texts.size(); ++i) ar << texts[i] << static_cast<int32_t>(i);
        },
        form);
    // This archive is given the bytes directly and no file, so they have to outlive it.
    CArchive in(b.data(), b.size());
    EXPECT_EQ(in.BytesLeft(), b.size());
    // The buffered reader with its smallest buffer, so records straddle its refills.
    CMemFile mem(b.data(), b.size());
    CArchive buffered(&mem, CArchive::load, 1);
    std::string reused = "something longer than any short text, left from before";
    for (std::size_t i = 0; i < texts.size(); ++i) {
      SCOPED_TRACE(i);
      // Starts at -1, a value no record holds, so a read that left the variable untouched would
      // show.
      int32_t k = -1, kb = -1;
      in >> reused >> k;
      EXPECT_EQ(reused, texts[i]);
      EXPECT_EQ(k, static_cast<int32_t>(i));
      EXPECT_EQ(buffered.ReadStringRecord(), texts[i]);
      buffered >> kb;
      EXPECT_EQ(kb, k);
    }
    // Nothing is left over, so each record was consumed to its exact length.
    EXPECT_EQ(in.BytesLeft(), 0u);
  }
}

// In-place bytes end where they end: every cut of a record is refused (a length beyond
// the bytes before anything is read), never read past; the archive then still reads
// nothing.
TEST(Archive, InPlaceBytesEndWhereTheyEnd) {
  const std::vector<std::string> texts = {"", "short", std::string(40, 'x'), "中文",
                                          std::string(300, 'y')};
  for (const auto form : {plat::ArchiveStrings::Multibyte936, plat::ArchiveStrings::Wide}) {
    for (const std::string& t : texts) {
      const Bytes whole = Store([&](CArchive& ar) { ar << t; }, form);
      // Stops one short of the full record, which is read on its own below.
      for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(std::to_string(t.size()) + " chars cut to " + std::to_string(cut));
        // Exactly the cut bytes on the heap: a read past them is an error of its own.
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[cut]);
        std::copy(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut), bytes.get());
        CArchive in(bytes.get(), cut);
        // A refused read must leave the caller's string as it was.
        std::string back = "kept";
        const int cause = CauseOf([&] { in >> back; });
        // The cause depends on where the cut falls. In the multibyte form "short" is a length byte
        // and 5 characters: cut to 0 there is no length to read, while cut to 3 the length says 5
        // with only 2 bytes behind it.
        EXPECT_TRUE(cause == CArchiveException::endOfFile || cause == CArchiveException::badSize)
            << cause;
        EXPECT_EQ(back, "kept");
      }
      CArchive in(whole.data(), whole.size());
      std::string back;
      in >> back;
      EXPECT_EQ(back, t);
      int32_t more = 0;
      EXPECT_EQ(CauseOf([&] { in >> more; }), CArchiveException::endOfFile);
      uint8_t raw[4];
      // A raw Read reports the end by a count of 0, where the typed read above throws.
      EXPECT_EQ(in.Read(raw, sizeof raw), 0u);
      EXPECT_EQ(CauseOf([&] { in << int32_t{1}; }), CArchiveException::readOnly);
    }
  }
}
