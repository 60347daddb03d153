// Reading and writing a script of about 10 MB (body size) in the plain and the packed
// container, against zlib's own inflate and deflate of the same bytes in the same run.
// The peer does the least any reader or writer of these files must do: inflate every
// deflate stream the file holds (the ZIP wrapping, and for the packed container also
// the zipped hexadecimal text), or deflate the same inputs with the same settings.
// Each of our benchmarks reports "x_zlib", its time over the peer's, measured right
// after it. The code lines vary so that the ZIP layers cannot shrink the work.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/JScript.h"
#include "QuorStd/ZipKit.h"
#include "platform/Folders.h"
#include "platform/NumText.h"

namespace {

using Clock = std::chrono::steady_clock;

JScript BigScript() {
  JScript s;
  uint64_t x = 88172645463325252ull;  // xorshift: varied, repeatable text
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  char line[80];
  for (int a = 0; a < 1000; ++a) {
    JAction act;
    act.m_sName = "action" + std::to_string(a);
    for (int i = 0; i < 100; ++i) {
      plat::CSnprintf(line, sizeof line, "local v%llx = math.max(%llu, w) * 0.%llu",
                      static_cast<unsigned long long>(next() & 0xFFFFFF),
                      static_cast<unsigned long long>(next() % 100000),
                      static_cast<unsigned long long>(next() % 1000000));
      act.m_asCode.emplace_back(line);
    }
    s.m_actions.Add(act);
  }
  return s;
}

JScript& Script() {
  static JScript s = BigScript();
  return s;
}

uint32_t Le32At(const std::string& b, std::size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

uint16_t Le16At(const std::string& b, std::size_t at) {
  uint16_t v = 0;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

// The raw deflate stream of entry 0 of a ZIP archive and its inflated size (taken from
// the central directory, which holds the sizes whatever the local header says).
struct Stream {
  std::string deflated;
  std::size_t size = 0;
};

Stream EntryStream(const std::string& zip) {
  const std::size_t central = zip.rfind(std::string("PK\x01\x02", 4));
  const std::size_t packed = Le32At(zip, central + 20);
  const std::size_t size = Le32At(zip, central + 24);
  const std::size_t local = Le32At(zip, central + 42);
  const std::size_t data = local + 30 + Le16At(zip, local + 26) + Le16At(zip, local + 28);
  return {zip.substr(data, packed), size};
}

void Inflate(const Stream& s) {
  std::unique_ptr<char[]> out(new char[s.size + 1]);
  z_stream z{};
  inflateInit2(&z, -MAX_WBITS);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.deflated.data()));
  z.avail_in = static_cast<uInt>(s.deflated.size());
  z.next_out = reinterpret_cast<Bytef*>(out.get());
  z.avail_out = static_cast<uInt>(s.size + 1);
  const int rc = inflate(&z, Z_FINISH);
  // A ZIP entry is checked against its CRC, so the peer computes it as well.
  benchmark::DoNotOptimize(
      crc32(0, reinterpret_cast<Bytef*>(out.get()), static_cast<uInt>(z.total_out)));
  inflateEnd(&z);
  if (rc != Z_STREAM_END || z.total_out != s.size) std::abort();
}

// Deflates with the settings the ZIP writer uses, giving the same stream it writes.
std::size_t Deflate(const std::string& in) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, in.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
  benchmark::DoNotOptimize(
      crc32(0, reinterpret_cast<const Bytef*>(in.data()), static_cast<uInt>(in.size())));
  deflateEnd(&z);
  return z.total_out;
}

// What the peer works on for one container kind.
struct Peer {
  std::vector<Stream> streams;     // every deflate stream of the file, for reading
  std::vector<std::string> plain;  // every input the writer deflates
};

struct Files {
  std::string bytes[2];  // file bytes: plain, packed
  Peer peer[2];
  int64_t bodySize = 0;
};

const Files& Data() {
  static const Files f = [] {
    Files d;
    JScript& s = Script();
    for (int packed = 0; packed < 2; ++packed) {
      if (!s.SaveToBytes(d.bytes[packed], packed == 1)) std::abort();
      Peer& p = d.peer[packed];
      const Stream outer = EntryStream(d.bytes[packed]);
      p.streams.push_back(outer);
      std::string container;
      if (UnzipFirstEntryInMemory(d.bytes[packed], container, 1ull << 32) != ZR_OK) std::abort();
      if (packed) {
        const std::string block = container.substr(48);
        const Stream text = EntryStream(block);
        p.streams.push_back(text);
        std::string hex;
        if (UnzipFirstEntryInMemory(block, hex, 1ull << 32) != ZR_OK) std::abort();
        p.plain.push_back(hex);
      }
      p.plain.push_back(container);
    }
    std::string text;
    s.SaveString(text, 0, 0);
    d.bodySize = static_cast<int64_t>(text.size() / 2);
    return d;
  }();
  return f;
}

double PeerSeconds(const Peer& peer, bool reading, int64_t rounds) {
  const auto start = Clock::now();
  for (int64_t i = 0; i < rounds; ++i) {
    if (reading) {
      for (const Stream& s : peer.streams) Inflate(s);
    } else {
      for (const std::string& in : peer.plain) benchmark::DoNotOptimize(Deflate(in));
    }
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs one of our operations, then the peer as often, and reports the ratio.
template <class Op>
void Measure(benchmark::State& state, bool reading, Op op) {
  const Files& d = Data();
  const int packed = static_cast<int>(state.range(0));
  double ours = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    op(packed);
    ours += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const int64_t rounds = static_cast<int64_t>(state.iterations());
  state.counters["x_zlib"] = ours / PeerSeconds(d.peer[packed], reading, rounds);
  state.SetBytesProcessed(rounds * d.bodySize);
}

void BM_ReadQcfFile(benchmark::State& state) {
  const std::string path = plat::UniqueTempPath("bench", ".qcf");
  FILE* f = std::fopen(path.c_str(), "wb");
  const std::string& bytes = Data().bytes[state.range(0)];
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  Measure(state, true, [&](int) {
    JScript back;
    if (back.ReadFile(path, 0) != 1) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(back.m_actions.GetSize());
  });
  std::remove(path.c_str());
}

void BM_ReadQcfBytes(benchmark::State& state) {
  Measure(state, true, [&](int packed) {
    JScript back;
    if (back.ReadFromBytes(Data().bytes[packed], 0) != 1) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(back.m_actions.GetSize());
  });
}

void BM_WriteQcfFile(benchmark::State& state) {
  JScript& s = Script();
  const std::string path = plat::UniqueTempPath("bench", ".qcf");
  Measure(state, false, [&](int packed) {
    s.m_bPacked = packed;
    if (s.SaveFile(path, 0) != 1) state.SkipWithError("save failed");
  });
  std::remove(path.c_str());
}

void BM_WriteQcfBytes(benchmark::State& state) {
  JScript& s = Script();
  Measure(state, false, [&](int packed) {
    std::string bytes;
    if (!s.SaveToBytes(bytes, packed == 1)) state.SkipWithError("save failed");
    benchmark::DoNotOptimize(bytes.data());
  });
}

// The peers alone, for their absolute times.
void BM_ZlibInflate(benchmark::State& state) {
  const Peer& p = Data().peer[state.range(0)];
  for (auto _ : state)
    for (const Stream& s : p.streams) Inflate(s);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Data().bodySize);
}

void BM_ZlibDeflate(benchmark::State& state) {
  const Peer& p = Data().peer[state.range(0)];
  for (auto _ : state)
    for (const std::string& in : p.plain) benchmark::DoNotOptimize(Deflate(in));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Data().bodySize);
}

}  // namespace

// Argument: 0 plain container, 1 packed container.
BENCHMARK(BM_ReadQcfFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadQcfBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZlibInflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteQcfFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteQcfBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZlibDeflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
