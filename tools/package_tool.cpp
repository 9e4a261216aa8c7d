// brevant_package: writes and lists enciphered model packages.
//
//   brevant_package pack FOLDER OUTPUT [--passphrase-file FILE | --fixed-key]
//       Packages every regular file of FOLDER whose name has at least 4 bytes
//       (sub-folders are left out) into OUTPUT.
//   brevant_package list PACKAGE [--passphrase-file FILE | --fixed-key]
//       Prints one line per member, "NAME<TAB>SIZE", in byte order of name.
//
// The passphrase is the engine's (a build setting) unless --passphrase-file
// names a file holding another one (one trailing line end is dropped); it is
// never taken from the command line, so it cannot leak through the process
// list or shell history. --fixed-key uses the build's fixed key and IV.
// Exit status: 0 done, 1 the package could not be written or read, 2 usage.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "model_cipher/src/model_cipher.h"

#ifndef BREVANT_PASSPHRASE
#error "BREVANT_PASSPHRASE must be set by the build"
#endif
static_assert(sizeof(BREVANT_PASSPHRASE) - 1 >= 16 && sizeof(BREVANT_PASSPHRASE) - 1 <= 48,
              "a package passphrase has 16 to 48 bytes");

namespace {

struct Args {
  std::string command;
  std::string first;
  std::string second;
  std::string passphrase_file;
  bool fixed_key = false;
};

int usage() {
  std::cerr << "usage: brevant_package pack FOLDER OUTPUT [--passphrase-file FILE | --fixed-key]\n"
               "       brevant_package list PACKAGE [--passphrase-file FILE | --fixed-key]\n";
  return 2;
}

bool parse_args(int argc, char** argv, Args& a) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--passphrase-file") == 0) {
      if (i + 1 >= argc || !a.passphrase_file.empty()) return false;
      a.passphrase_file = argv[++i];
      if (a.passphrase_file.empty()) return false;
    } else if (std::strcmp(argv[i], "--fixed-key") == 0) {
      a.fixed_key = true;
    } else {
      positional.emplace_back(argv[i]);
    }
  }
  if (a.fixed_key && !a.passphrase_file.empty()) return false;
  if (positional.empty()) return false;
  a.command = positional[0];
  const std::size_t want = a.command == "pack" ? 3 : a.command == "list" ? 2 : 0;
  if (want == 0 || positional.size() != want) return false;
  a.first = positional[1];
  if (want == 3) a.second = positional[2];
  return true;
}

bool load_passphrase(const Args& a, std::string& passphrase) {
  if (a.passphrase_file.empty()) {
    passphrase = BREVANT_PASSPHRASE;
    return true;
  }
  std::vector<unsigned char> bytes;
  if (!model_cipher::read_bin_file(a.passphrase_file, bytes)) return false;
  passphrase.assign(bytes.begin(), bytes.end());
  if (!passphrase.empty() && passphrase.back() == '\n') passphrase.pop_back();
  if (!passphrase.empty() && passphrase.back() == '\r') passphrase.pop_back();
  return true;
}

int pack(const Args& a) {
  if (a.fixed_key) return model_cipher::encrypt(a.second, a.first) ? 0 : 1;
  std::string passphrase;
  if (!load_passphrase(a, passphrase)) return 1;
  return model_cipher::encrypt(a.second, passphrase, a.first) == 0 ? 0 : 1;
}

int list(const Args& a) {
  model_cipher::PackageFiles files;
  if (a.fixed_key) {
    if (!model_cipher::decrypt(a.first, files)) return 1;
  } else {
    std::string passphrase;
    if (!load_passphrase(a, passphrase)) return 1;
    if (model_cipher::decrypt(a.first, passphrase, files) != 0) return 1;
  }
  for (const auto& [name, bytes] : files) std::cout << name << '\t' << bytes.size() << '\n';
  std::cout.flush();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (!parse_args(argc, argv, a)) return usage();
  return a.command == "pack" ? pack(a) : list(a);
}
