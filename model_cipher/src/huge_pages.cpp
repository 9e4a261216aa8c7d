/*
 * Rounds a buffer inwards to 2 MiB boundaries and advises the kernel to use huge pages there.
 */
#include "model_cipher/src/huge_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace model_cipher {

void advise_huge_pages(void* data, std::size_t len) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  // From 4 MiB up, at least one whole aligned page lies inside, wherever the buffer starts.
  if (data == nullptr || len < 2 * kHuge) return;
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(data);
  // A 5 MiB buffer starting 1 MiB past a boundary gives a 4 MiB range.
  const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t last = (begin + len) & ~(kHuge - 1);
  // Advice only: a refusal leaves ordinary pages.
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)len;
#endif
}

}  // namespace model_cipher
