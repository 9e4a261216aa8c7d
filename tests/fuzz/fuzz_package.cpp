// Feeds arbitrary bytes to the package content parser, both directly as a
// plaintext and enciphered through the buffer reader, and checks that the
// members never hold more bytes than the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "model_cipher/src/aes_wrappers.h"
#include "model_cipher/src/model_cipher.h"
#include "model_cipher/src/package_content.h"

namespace {

const std::string kPass = "fuzzing-passphrase-0123";

std::size_t member_bytes(const model_cipher::PackageFiles& files) {
  std::size_t total = 0;
  for (const auto& [name, bytes] : files) total += name.size() + bytes.size();
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The readers report on standard output; keep the run quiet.
  std::cout.setstate(std::ios::badbit);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  model_cipher::PackageFiles direct;
  const bool ok = model_cipher::parse_package_content(data, size, direct);
  if (member_bytes(direct) > size) std::abort();

  if (size == 0) return 0;
  std::vector<unsigned char> plain(data, data + size);
  std::vector<unsigned char> km, package;
  model_cipher::warp_key(kPass, km);
  ZORVIK_AES::aes_256_cbc_encrypt(plain, package, km.data(), 32, km.data() + 32, 16);
  model_cipher::PackageFiles read;
  const int rc =
      model_cipher::decrypt(package.data(), static_cast<long>(package.size()), kPass, read);
  // Zero padding only adds bytes after the members, so a plaintext that
  // parses on its own parses the same once enciphered.
  if (ok && (rc != 0 || read != direct)) std::abort();
  if (rc != 0 && rc != -2) std::abort();
  return 0;
}
