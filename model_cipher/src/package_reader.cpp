// The package readers. They decipher as they parse, straight into the member
// buffers, so a read holds the members and a small buffer, never the whole
// ciphertext or plaintext as well.
#include <iostream>
#include <new>
#include <stdexcept>

#include "model_cipher/src/key_material.h"
#include "model_cipher/src/model_cipher.h"
#include "model_cipher/src/package_content.h"
#include "model_cipher/src/package_stream.h"
#include "platform/files/posix_files.h"

namespace model_cipher {
namespace {

constexpr int kOk = 0;
constexpr int kUnreadable = -1;
constexpr int kBadContent = -2;

void print_content_error() { std::cout << "encrypt failed, key is wrong" << std::endl; }

// A length that is not a whole number of cipher blocks can only come from a
// damaged file.
bool parse_enciphered(CipherSource& source, std::size_t n, const unsigned char* key,
                      unsigned int key_len, const unsigned char* iv, unsigned int iv_len,
                      PackageFiles& files) {
  bool ok = n % CbcCipher::kBlock == 0;
  if (ok) {
    // Members never exceed the package's size, but a large package may still
    // not fit in memory: that fails the read instead of ending the process.
    try {
      PlainStream plain(source, key, key_len, iv, iv_len);
      ok = parse_package_stream(plain, n, files);
    } catch (const std::bad_alloc&) {
      std::cout << "not enough memory to read the package" << std::endl;
      return false;
    } catch (const std::length_error&) {
      std::cout << "not enough memory to read the package" << std::endl;
      return false;
    }
  }
  if (!ok) print_content_error();
  return ok;
}

// false (both messages printed) when path is no readable file.
bool open_package(const std::string& path, posix_files::Fd& fd, std::size_t& size) {
  if (posix_files::open_regular_file(path, fd, size)) return true;
  std::cout << "open " << path << " failed." << std::endl;
  std::cout << "open to read output file " << path << " failed." << std::endl;
  return false;
}

}  // namespace

int decrypt(const std::string& path, const std::string& passphrase, PackageFiles& files) {
  if (!passphrase_length_ok(passphrase)) {
    print_passphrase_length_error();
    return kUnreadable;
  }
  std::vector<unsigned char> km;
  warp_key(passphrase, km);
  posix_files::Fd fd;
  std::size_t size = 0;
  if (!open_package(path, fd, size)) return kUnreadable;
  FileSource source(fd.get(), size);
  return parse_enciphered(source, size, km.data(), kDerivedKeyBytes, km.data() + kDerivedKeyBytes,
                          kDerivedIvBytes, files)
             ? kOk
             : kBadContent;
}

int decrypt(const unsigned char* data, long len, const std::string& passphrase,
            PackageFiles& files) {
  if (!passphrase_length_ok(passphrase)) {
    print_passphrase_length_error();
    return kUnreadable;
  }
  if (len < 0 || (data == nullptr && len > 0)) {
    print_content_error();
    return kBadContent;
  }
  std::vector<unsigned char> km;
  warp_key(passphrase, km);
  const std::size_t n = static_cast<std::size_t>(len);
  MemorySource source(data, n);
  return parse_enciphered(source, n, km.data(), kDerivedKeyBytes, km.data() + kDerivedKeyBytes,
                          kDerivedIvBytes, files)
             ? kOk
             : kBadContent;
}

bool decrypt(const std::string& path, PackageFiles& files) {
  posix_files::Fd fd;
  std::size_t size = 0;
  if (!open_package(path, fd, size)) return false;
  FileSource source(fd.get(), size);
  return parse_enciphered(source, size, fixed_key(), fixed_key_length(), fixed_iv(),
                          fixed_iv_length(), files);
}

}  // namespace model_cipher
