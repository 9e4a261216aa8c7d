// The package readers. The file is deciphered in place, so the enciphered
// bytes, the plaintext and the members never all exist at once: the peak is
// the file plus its members.
#include <iostream>

#include "aes_wrappers.h"
#include "key_material.h"
#include "model_cipher.h"
#include "package_content.h"

namespace model_cipher {
namespace {

constexpr int kOk = 0;
constexpr int kUnreadable = -1;
constexpr int kBadContent = -2;

void print_content_error() { std::cout << "encrypt failed, key is wrong" << std::endl; }

// Deciphers buf in place and parses it. A length that is not a whole number
// of cipher blocks can only come from a damaged file.
bool decipher_and_parse(std::vector<unsigned char>& buf, const unsigned char* key,
                        unsigned int key_len, const unsigned char* iv, unsigned int iv_len,
                        PackageFiles& files) {
  const long n = static_cast<long>(buf.size());
  if (ZORVIK_AES::aes_256_cbc_decrypt(buf.data(), n, buf.data(), key, key_len, iv, iv_len) != 0 ||
      !parse_package_content(buf.data(), buf.size(), files)) {
    print_content_error();
    return false;
  }
  return true;
}

bool read_package_file(const std::string& path, std::vector<unsigned char>& buf) {
  if (read_bin_file(path, buf)) return true;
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
  std::vector<unsigned char> buf;
  if (!read_package_file(path, buf)) return kUnreadable;
  const bool ok = decipher_and_parse(buf, km.data(), kDerivedKeyBytes, km.data() + kDerivedKeyBytes,
                                     kDerivedIvBytes, files);
  return ok ? kOk : kBadContent;
}

int decrypt(const unsigned char* data, long len, const std::string& passphrase,
            PackageFiles& files) {
  if (!passphrase_length_ok(passphrase)) {
    print_passphrase_length_error();
    return kUnreadable;
  }
  std::vector<unsigned char> km;
  warp_key(passphrase, km);
  std::vector<unsigned char> buf;
  if (data != nullptr && len > 0) buf.assign(data, data + len);
  if (len < 0) {
    print_content_error();
    return kBadContent;
  }
  const bool ok = decipher_and_parse(buf, km.data(), kDerivedKeyBytes, km.data() + kDerivedKeyBytes,
                                     kDerivedIvBytes, files);
  return ok ? kOk : kBadContent;
}

bool decrypt(const std::string& path, PackageFiles& files) {
  std::vector<unsigned char> buf;
  if (!read_package_file(path, buf)) return false;
  return decipher_and_parse(buf, fixed_key(), fixed_key_length(), fixed_iv(), fixed_iv_length(),
                            files);
}

}  // namespace model_cipher
