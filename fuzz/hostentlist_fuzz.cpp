// Definition lists and result-buffer chains of the CAD host: the first byte picks an
// entity or object of a small site drawing, the rest is a list for acdbEntMod (codes
// and values of every kind, names of other objects, extended data). A refused list
// leaves the object as it was; an accepted one leaves a drawing the host can save and
// read. Every chain is copied and freed as plug-ins do.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "HostSamples.h"
#include "cadhost/acdbads.h"

namespace {

class Bytes {
 public:
  Bytes(const uint8_t* d, size_t n) : d_(d), n_(n) {}
  bool empty() const { return n_ == 0; }
  uint8_t u8() { return n_ ? (--n_, *d_++) : 0; }
  template <class T>
  T get() {
    T v{};
    const size_t k = n_ < sizeof(T) ? n_ : sizeof(T);
    std::memcpy(&v, d_, k);
    d_ += k, n_ -= k;
    return v;
  }
  std::string text() {
    std::string s;
    for (size_t len = u8() % 48; len && n_; --len) {
      const char c = static_cast<char>(u8());
      if (c) s += c;
    }
    return s;
  }

 private:
  const uint8_t* d_;
  size_t n_;
};

// Codes the built-in classes read, the head codes, and extended-data codes.
const int kCodes[] = {-3,  -1,  0,   1,   2,   3,   5,   6,   7,   8,   10,   11,   12,   13,   14,   15,  38,
                      39,  40,  41,  42,  43,  44,  45,  50,  51,  52,  53,   62,   66,   67,   70,   71,  72,
                      73,  74,  75,  76,  77,  78,  79,  90,  91,  92,  93,   94,   95,   96,   97,   98,  100,
                      102, 105, 160, 210, 280, 281, 290, 310, 330, 331, 340,  350,  360,  370,  420,  440, 1000,
                      1001, 1002, 1004, 1005, 1010, 1011, 1040, 1041, 1070, 1071};

double Real(Bytes& b) {
  static const double kValues[] = {0, 1, -1, 0.5, 500000.125, 4000000.5, 39500000.25, 1e300, -1e300, 1e-300,
                                   __builtin_nan(""), __builtin_inf(), -__builtin_inf(), 1e18, 3.14159};
  const uint8_t k = b.u8();
  if (k < sizeof kValues / sizeof kValues[0]) return kValues[k];
  return b.get<double>();
}

resbuf* Item(Bytes& b, const std::vector<AcDbObjectId>& ids) {
  const uint8_t pick = b.u8();
  const int code = pick < sizeof kCodes / sizeof kCodes[0] ? kCodes[pick] : b.get<int16_t>();
  resbuf* rb = acutNewRb(code);
  // RTDXF0 as a list's type code holds the type's text.
  const int kind = code == -3 ? RTNONE : code == RTDXF0 ? RTSTR : acdbGroupCodeToType(code);
  switch (kind) {
    case RTSTR:
      rb->resval.rstring = acutNewString(b.text().c_str());
      break;
    case RTREAL:
      rb->resval.rreal = Real(b);
      break;
    case RT3DPOINT:
      for (double& v : rb->resval.rpoint) v = Real(b);
      break;
    case RTSHORT:
      rb->resval.rint = b.get<int16_t>();
      break;
    case RTLONG:
      rb->resval.rlong = b.get<int32_t>();
      break;
    case RTINT64:
      rb->resval.mnInt64 = b.get<int64_t>();
      break;
    case RTENAME: {
      // Names of live objects or the null name: stale names are another matter.
      const uint8_t k = b.u8();
      if (k && !ids.empty()) acdbGetAdsName(rb->resval.rlname, ids[k % ids.size()]);
      break;
    }
    case RTDXF0: {
      const size_t len = b.u8();
      rb->resval.rbinary.clen = static_cast<short>(len);
      rb->resval.rbinary.buf = static_cast<char*>(std::malloc(len ? len : 1));
      for (size_t i = 0; i < len; ++i) rb->resval.rbinary.buf[i] = static_cast<char>(b.u8());
      break;
    }
    default:
      break;
  }
  return rb;
}

std::string Dump(const resbuf* rb) {
  std::string s;
  char buf[160];
  for (; rb; rb = rb->rbnext) {
    const int kind = rb->restype == RTDXF0 ? RTSTR : acdbGroupCodeToType(rb->restype);
    if (kind == RTSTR) std::snprintf(buf, sizeof buf, "%d:%s;", rb->restype, rb->resval.rstring ? rb->resval.rstring : "");
    else if (kind == RTREAL) std::snprintf(buf, sizeof buf, "%d:%.17g;", rb->restype, rb->resval.rreal);
    else if (kind == RT3DPOINT)
      std::snprintf(buf, sizeof buf, "%d:%.17g,%.17g,%.17g;", rb->restype, rb->resval.rpoint[0], rb->resval.rpoint[1],
                    rb->resval.rpoint[2]);
    else if (kind == RTSHORT) std::snprintf(buf, sizeof buf, "%d:%d;", rb->restype, rb->resval.rint);
    else if (kind == RTLONG) std::snprintf(buf, sizeof buf, "%d:%d;", rb->restype, rb->resval.rlong);
    else if (kind == RTENAME)
      std::snprintf(buf, sizeof buf, "%d:%lld/%lld;", rb->restype, static_cast<long long>(rb->resval.rlname[0]),
                    static_cast<long long>(rb->resval.rlname[1]));
    else if (kind == RTDXF0) std::snprintf(buf, sizeof buf, "%d:<%d>;", rb->restype, rb->resval.rbinary.clen);
    else std::snprintf(buf, sizeof buf, "%d;", rb->restype);
    s += buf;
  }
  return s;
}

std::string State(const ads_name name) {
  resbuf* apps = acutBuildList(RTSTR, "*", RTNONE);
  resbuf* list = acdbEntGetX(name, apps);
  std::string s = Dump(list);
  acutRelRb(list);
  acutRelRb(apps);
  return s;
}

}  // namespace

QUOR_FUZZ_SEEDS() {
  // Lists as acdbEntGet gives them would need the drawing's names; the seeds change a
  // layer, a colour, a point, a text and extended data of the first objects.
  using namespace std::string_literals;
  quorfuzz::Seed("layer", "\x01\x09\x05ROADS"s);
  quorfuzz::Seed("point", "\x02\x0a\x04\x05\x0e"s);
  quorfuzz::Seed("text", "\x06\x03\x04" "abcd" "\x0d\x00\x04"s);
  quorfuzz::Seed("xdata", "\x01\x00\x45\x0bQUOR_SURVEY\x43\x03" "abc" "\x4c\x02"s);
  quorfuzz::Seed("markers", "\x03\x32\x0a" "AcDbEntity\x09\x01" "0\x32\x08" "AcDbLine\x0a\x04\x05\x00"s);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  AcDbDatabase db;
  hostfuzz::FillDrawing(db, hostfuzz::kOrigins[1]);
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  std::vector<AcDbObjectId> ids;
  for (const AcDbStub& s : db.cadhostStubs())
    if (s.object && !s.gone) ids.push_back(AcDbObjectId(const_cast<AcDbStub*>(&s)));
  Bytes b(data + 1, size - 1);
  const AcDbObjectId target = ids[data[0] % ids.size()];
  ads_name name;
  acdbGetAdsName(name, target);

  resbuf* head = acutNewRb(-1);
  std::memcpy(head->resval.rlname, name, sizeof(ads_name));
  resbuf* tail = head;
  for (int n = 0; !b.empty() && n < 64; ++n) tail = tail->rbnext = Item(b, ids);

  resbuf* copy = acutDuplicateRb(head);
  if (Dump(copy) != Dump(head)) hostfuzz::Fault("a copied chain differs: " + Dump(head) + " / " + Dump(copy));
  const std::string before = State(name);
  const int rc = acdbEntMod(head);
  if (rc != RTNORM) {
    if (const std::string after = State(name); after != before)
      hostfuzz::Fault("a refused list changed the object: " + Dump(head) + "\nbefore: " + before + "\nafter:  " + after);
  } else {
    resbuf* now = acdbEntGet(name);
    if (!now) hostfuzz::Fault("an accepted list left no object: " + Dump(head));
    acutRelRb(now);
    const std::string path = quorfuzz::ScratchDir() + "/entmod.dxf";
    if (db.dxfOut(path.c_str()) == Acad::eOk) {
      AcDbDatabase back(false, true);
      if (back.readDxfFile(path.c_str()) != Acad::eOk)
      hostfuzz::Fault("the host cannot read the drawing it wrote: " + back.lastFileError() + "\nlist: " + Dump(head) +
                      "\nnow: " + State(name));
    }
  }
  acutRelRb(copy);
  acutRelRb(head);
  acdbHostApplicationServices()->setWorkingDatabase(working);
  return 0;
}
