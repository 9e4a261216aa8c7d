// Reading a 64 MiB model package with decrypt, beside bare EVP AES-256-CBC
// decryption of the same bytes, and the peak heap memory of one read.
#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include "bench/interleave.h"
#include "model_cipher/src/model_cipher.h"

namespace {

// Measures what reading an enciphered package costs in time and in heap memory. package() writes
// one package on first use and keeps its enciphered bytes in memory; the benchmarks then read the
// file, decrypt those bytes with plain EVP calls or copy them, alone and taking turns. Replaced
// global operators new and delete keep a live count and a peak, from which main reports one read's
// peak before the timings start. RatioReporter gathers the throughputs and prints their ratio at
// the end. The package's folder must stay until the last benchmark is done, so main removes it
// last.
constexpr std::size_t kMiB = 1024 * 1024;
const std::string kPass = "benchmark-passphrase-01";

struct Package {
  std::string path;
  std::vector<unsigned char> bytes;  // the enciphered file
};

// A package of a few members totalling 64 MiB of deterministic bytes.
const Package& package() {
  // Built by the first call and kept for the rest of the program, so the benchmarks share one file
  // and the returned reference stays valid.
  static const Package p = [] {
    const std::filesystem::path dir = std::filesystem::path(BREVANT_BINARY_DIR) / "bench_package";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "src");
    // The sizes add up to exactly 64 MiB: 36 + 20 + 8, with the 4096 bytes taken from the last
    // network given to the config.
    const std::map<std::string, std::size_t> members = {{"detection.mnn", 36 * kMiB},
                                                        {"classification.mnn", 20 * kMiB},
                                                        {"direction.mnn", 8 * kMiB - 4096},
                                                        {"config.yaml", 4096}};
    std::uint32_t x = 12345;
    for (const auto& [name, size] : members) {
      std::string data(size, '\0');
      for (char& c : data) {
        x = x * 1664525u + 1013904223u;
        // The top byte of the generator's state is used because the low bits of such a generator
        // repeat after short periods. The unsigned arithmetic wraps at 32 bits by definition, so
        // the bytes are the same on each run.
        c = static_cast<char>(x >> 24);
      }
      std::ofstream((dir / "src" / name).string(), std::ios::binary) << data;
    }
    Package out;
    out.path = (dir / "model.pkg").string();
    std::cout.setstate(std::ios::badbit);  // the writer's progress lines
    const int rc = model_cipher::encrypt(out.path, kPass, (dir / "src").string());
    // Needed after the writer returns: while badbit is set std::cout drops all output, and the
    // benchmark table is printed there too.
    std::cout.clear();
    if (rc != 0 || !model_cipher::read_bin_file(out.path, out.bytes)) {
      std::fprintf(stderr, "could not write the benchmark package\n");
      std::exit(1);
    }
    std::filesystem::remove_all(dir / "src");
    return out;
  }();
  return p;
}

void BM_PackageRead(benchmark::State& state) {
  const Package& p = package();
  for (auto _ : state) {
    // Declared inside the loop, so freeing the decrypted files is timed along with reading them.
    model_cipher::PackageFiles files;
    if (model_cipher::decrypt(p.path, kPass, files) != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(files);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.bytes.size()));
}
BENCHMARK(BM_PackageRead)->Unit(benchmark::kMillisecond);

void BM_BareEvpDecrypt(benchmark::State& state) {
  const Package& p = package();
  std::vector<unsigned char> km;
  model_cipher::warp_key(kPass, km);
  // As large as the input, which is enough because decryption without padding gives back no more
  // bytes than it takes in. Filling it with zeros here also touches its memory before the timing.
  std::vector<unsigned char> out(p.bytes.size());
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int n = 0, tail = 0;
    // Repeated in each pass, since CBC chaining must start again from the IV. The first 32 bytes
    // of km are the AES-256 key and the 16 from offset 32 the IV, so warp_key must deliver at
    // least 48.
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, km.data(), km.data() + 32);
    // Set after the init and before the first update. With padding off the last block is written
    // out like any other, and no padding bytes are checked or removed.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_DecryptUpdate(ctx, out.data(), &n, p.bytes.data(), static_cast<int>(p.bytes.size()));
    EVP_DecryptFinal_ex(ctx, out.data() + n, &tail);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.bytes.size()));
}
BENCHMARK(BM_BareEvpDecrypt)->Unit(benchmark::kMillisecond);

// Copying the package's bytes into a warm buffer: the memory system's limit.
void BM_Memcpy(benchmark::State& state) {
  const Package& p = package();
  std::vector<unsigned char> out(p.bytes.size());
  for (auto _ : state) {
    std::memcpy(out.data(), p.bytes.data(), p.bytes.size());
    benchmark::DoNotOptimize(out.data());
    // Makes the compiler treat the copied bytes as read, so it cannot drop the memcpy.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.bytes.size()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// The three taking turns in one run: read_ratio and memcpy_ratio are their
// times over bare decryption's (a throughput ratio is the inverse).
void BM_ReadBesideDecryptAndCopy(benchmark::State& state) {
  const Package& p = package();
  std::vector<unsigned char> km;
  model_cipher::warp_key(kPass, km);
  std::vector<unsigned char> plain(p.bytes.size()), copy(p.bytes.size());
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // Bare decryption stands last as the side the other two are divided by. The lambdas hold
  // references to the buffers and the cipher context, so the context is freed only after
  // Interleave has returned.
  bench::Interleave(state, {{"read",
                             [&] {
                               model_cipher::PackageFiles files;
                               model_cipher::decrypt(p.path, kPass, files);
                               benchmark::DoNotOptimize(files);
                             }},
                            {"memcpy",
                             [&] {
                               std::memcpy(copy.data(), p.bytes.data(), p.bytes.size());
                               benchmark::DoNotOptimize(copy.data());
                               benchmark::ClobberMemory();
                             }},
                            {"decrypt", [&] {
                               int n = 0, tail = 0;
                               EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, km.data(),
                                                  km.data() + 32);
                               EVP_CIPHER_CTX_set_padding(ctx, 0);
                               EVP_DecryptUpdate(ctx, plain.data(), &n, p.bytes.data(),
                                                 static_cast<int>(p.bytes.size()));
                               EVP_DecryptFinal_ex(ctx, plain.data() + n, &tail);
                               benchmark::DoNotOptimize(plain.data());
                               benchmark::ClobberMemory();
                             }}});
  EVP_CIPHER_CTX_free(ctx);
}
BENCHMARK(BM_ReadBesideDecryptAndCopy)->Unit(benchmark::kMillisecond);

// Heap accounting: every C++ allocation of the program goes through the
// replaced operator new below, so the peak of one read is exact.
std::atomic<std::size_t> g_live{0};
// Highest value of g_live since read_peak_bytes last set it. Both counters are
// constant-initialized, so they are ready for allocations made by static constructors before main.
std::atomic<std::size_t> g_peak{0};

// Peak heap bytes that one decrypt adds.
std::size_t read_peak_bytes(const std::string& path) {
  const std::size_t base = g_live.load();
  // Starting the peak at the current level leaves out what is already allocated, such as the
  // package's bytes. The peak can only rise from there, so the subtraction below cannot go under
  // zero. A failed decrypt returns 0.
  g_peak.store(base);
  {
    model_cipher::PackageFiles files;
    if (model_cipher::decrypt(path, kPass, files) != 0) return 0;
  }
  return g_peak.load() - base;
}

// Prints the usual table, then the package read's throughput against bare EVP.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      // Present for benchmarks that call SetBytesProcessed; the interleaved one sets no byte count
      // in its own body.
      const auto it = r.counters.find("bytes_per_second");
      if (it != r.counters.end()) rate_[r.benchmark_name()] = it->second.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto read = rate_.find("BM_PackageRead"), bare = rate_.find("BM_BareEvpDecrypt");
    if (read == rate_.end() || bare == rate_.end() || bare->second <= 0) return;
    // A ratio below 1 means the package read is the slower side: 1600 against 2000 MiB/s prints
    // 0.800.
    std::printf("package read: %.0f MiB/s, bare EVP decryption: %.0f MiB/s, ratio %.3f\n",
                read->second / kMiB, bare->second / kMiB, read->second / bare->second);
    const auto copy = rate_.find("BM_Memcpy");
    if (copy != rate_.end())
      std::printf("memcpy into a warm buffer: %.0f MiB/s\n", copy->second / kMiB);
  }

 private:
  std::map<std::string, double> rate_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Built before the measurement, so that writing the package does not count towards the peak of
  // one read.
  const Package& p = package();
  const std::size_t peak = read_peak_bytes(p.path);
  std::printf("package of %.1f MiB: peak heap of one read %.1f MiB (%.2f x the package)\n",
              static_cast<double>(p.bytes.size()) / kMiB, static_cast<double>(peak) / kMiB,
              static_cast<double>(peak) / static_cast<double>(p.bytes.size()));
  std::fflush(stdout);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(std::filesystem::path(p.path).parent_path());
  return 0;
}

// Defined outside the namespace, since only global definitions replace the standard operators.
// Memory that a C library takes straight from malloc does not pass through here and is not
// counted.
__attribute__((noinline)) void* operator new(std::size_t n) {
  // Operator new must return a non-null pointer even for zero bytes, while malloc(0) may return
  // null.
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  // Counts the block's usable size instead of n, because delete has only the pointer and must
  // subtract the same amount. fetch_add returns the old total, hence the second addition.
  const std::size_t live = g_live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  std::size_t peak = g_peak.load();
  // A failed exchange reloads peak, so the loop ends once this thread has stored its value or
  // another has stored one at least as high.
  while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
  }
  return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
__attribute__((noinline)) void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  // Must come before the free, as the size can be asked only of a block still allocated.
  g_live.fetch_sub(malloc_usable_size(p));
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
