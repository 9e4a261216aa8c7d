// The package writers: every regular file of a folder becomes a member named
// after the text behind its last "/".
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <limits>

#include "model_cipher/src/aes_wrappers.h"
#include "model_cipher/src/file_helpers.h"
#include "model_cipher/src/key_material.h"
#include "model_cipher/src/model_cipher.h"
#include "model_cipher/src/package_content.h"

namespace model_cipher {
namespace {

constexpr std::size_t kMaxBlock = std::numeric_limits<std::uint32_t>::max();

// Entries that exist but are not regular files (folders, devices) are left
// out; one that cannot be examined is kept, so reading it reports the failure.
bool is_member(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The plaintext of the package for folder; false (message printed) when the
// folder's listing fails part way, a member cannot be read, is too large for its 32-bit length
// field or has a name the name block cannot hold.
bool build_plaintext(const std::string& folder, std::vector<unsigned char>& plain) {
  std::vector<std::string> paths;
  // An empty package from a folder that could not be listed would look like
  // a success.
  if (!list_folder(folder, paths)) return false;
  std::vector<std::string> members;
  std::string names;
  for (const std::string& p : paths) {
    if (!is_member(p)) continue;
    // TAB separates the names, so a name holding one would be read back as
    // two and the package could not be read at all.
    const std::string name = base_name(p);
    if (name.find('\t') != std::string::npos) {
      std::cout << "file name of " << p << " holds a TAB." << std::endl;
      return false;
    }
    if (!members.empty()) names += '\t';
    names += name;
    members.push_back(p);
  }
  if (names.size() > kMaxBlock) {
    std::cout << "name block of " << folder << " too large." << std::endl;
    return false;
  }
  plain.clear();
  append_length(plain, static_cast<std::uint32_t>(names.size()));
  plain.insert(plain.end(), names.begin(), names.end());
  std::vector<unsigned char> bytes;
  for (const std::string& p : members) {
    if (!read_bin_file(p, bytes)) return false;
    // The format keeps only 32 bits of a length; a larger member would be
    // read back cut short, so it is refused.
    if (bytes.size() > kMaxBlock) {
      std::cout << "file " << p << " too large." << std::endl;
      return false;
    }
    append_length(plain, static_cast<std::uint32_t>(bytes.size()));
    plain.insert(plain.end(), bytes.begin(), bytes.end());
  }
  return true;
}

bool write_package(const std::string& output_path, const std::string& folder,
                   const unsigned char* key, unsigned int key_len, const unsigned char* iv,
                   unsigned int iv_len) {
  std::vector<unsigned char> data;
  if (!build_plaintext(folder, data)) return false;
  // Zero padding to whole blocks, then enciphered in place.
  data.resize((data.size() + 15) / 16 * 16, 0);
  if (ZORVIK_AES::aes_256_cbc_encrypt(data.data(), static_cast<long>(data.size()), data.data(), key,
                                      key_len, iv, iv_len) != 0) {
    return false;
  }
  std::cout << "files total size (with metadata): " << data.size() << std::endl;
  std::ofstream out(output_path, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::cout << "open to write output file " << output_path << " failed." << std::endl;
    return false;
  }
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  out.close();
  if (!out) {
    std::cout << "open to write output file " << output_path << " failed." << std::endl;
    return false;
  }
  std::cout << "encryption success." << std::endl;
  return true;
}

}  // namespace

int encrypt(const std::string& output_path, const std::string& passphrase,
            const std::string& folder) {
  if (!passphrase_length_ok(passphrase)) {
    print_passphrase_length_error();
    return -1;
  }
  std::vector<unsigned char> km;
  warp_key(passphrase, km);
  return write_package(output_path, folder, km.data(), kDerivedKeyBytes,
                       km.data() + kDerivedKeyBytes, kDerivedIvBytes)
             ? 0
             : -1;
}

bool encrypt(const std::string& output_path, const std::string& folder) {
  return write_package(output_path, folder, fixed_key(), fixed_key_length(), fixed_iv(),
                       fixed_iv_length());
}

}  // namespace model_cipher
