// Transparent huge pages for large buffers, where the system offers them.
#pragma once

#include <cstddef>

namespace model_cipher {

// Asks the system to back the whole 2 MiB pages inside [data, data + len)
// with huge pages (fewer page faults when the buffer is first written).
// Does nothing for small buffers or where the system has no such advice.
void advise_huge_pages(void* data, std::size_t len);

}  // namespace model_cipher
