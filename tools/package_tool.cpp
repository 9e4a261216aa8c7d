// brevant_package: writes and lists enciphered model packages. The help text
// below (kHelp) is the tool's full description.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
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

// Exit statuses.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;  // the package could not be written or read
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: brevant_package pack FOLDER OUTPUT [--passphrase-file FILE | --fixed-key]\n"
    "       brevant_package list PACKAGE [--passphrase-file FILE | --fixed-key]\n"
    "       brevant_package --help\n";

constexpr const char* kHelp =
    "\n"
    "pack FOLDER OUTPUT   writes every regular file of FOLDER whose name has at least\n"
    "                     4 bytes (sub-folders are left out) into the package OUTPUT.\n"
    "                     A missing FOLDER, a file in its place or a folder without\n"
    "                     such a file is refused: nothing is written.\n"
    "list PACKAGE         prints one line per member, \"NAME<TAB>SIZE\", in byte order\n"
    "                     of name.\n"
    "\n"
    "options:\n"
    "  --passphrase-file FILE  the passphrase is the content of FILE (one trailing line\n"
    "                          end is dropped) instead of the engine's, which the build\n"
    "                          sets; a passphrase is never taken from the command line,\n"
    "                          so it cannot leak through the process list or shell history.\n"
    "  --fixed-key             uses the build's fixed key and IV instead of a passphrase.\n"
    "  --help, -h              prints this text.\n"
    "\n"
    "exit status: 0 done, 1 the package could not be written or read, 2 usage.\n";

struct Args {
  std::string command;
  std::string first;
  std::string second;
  std::string passphrase_file;
  bool fixed_key = false;
  bool help = false;
};

int usage() {
  std::cerr << kUsage << "run brevant_package --help for the options.\n";
  return kExitUsage;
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
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      a.help = true;
    } else {
      positional.emplace_back(argv[i]);
    }
  }
  if (a.help) return true;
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

bool refuse(const std::string& why) {
  std::cerr << "brevant_package: " << why << "; nothing written.\n";
  return false;
}

// The writer packs whatever the folder yields, so a missing folder, a file in
// its place or a folder without members would still give an (empty) package
// reported as a success. Checked here first, with the reason printed.
bool folder_can_be_packed(const std::string& folder) {
  if (folder.empty()) return refuse("no folder given");
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    return refuse("folder " + folder + ": " + std::strerror(errno));
  }
  if (!S_ISDIR(st.st_mode)) return refuse(folder + " is not a folder");
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return refuse("folder " + folder + ": " + std::strerror(errno));
  ::closedir(dir);
  // The entries the writer considers, kept as it keeps them: regular files.
  std::vector<std::string> paths;
  model_cipher::ReadFolder(folder, paths);
  for (const std::string& path : paths) {
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
  }
  return refuse("folder " + folder +
                " holds no regular file whose name has at least 4 bytes, so no member");
}

int pack(const Args& a) {
  if (!folder_can_be_packed(a.first)) return kExitFailed;
  if (a.fixed_key) return model_cipher::encrypt(a.second, a.first) ? kExitDone : kExitFailed;
  std::string passphrase;
  if (!load_passphrase(a, passphrase)) return kExitFailed;
  return model_cipher::encrypt(a.second, passphrase, a.first) == 0 ? kExitDone : kExitFailed;
}

int list(const Args& a) {
  model_cipher::PackageFiles files;
  if (a.fixed_key) {
    if (!model_cipher::decrypt(a.first, files)) return kExitFailed;
  } else {
    std::string passphrase;
    if (!load_passphrase(a, passphrase)) return kExitFailed;
    if (model_cipher::decrypt(a.first, passphrase, files) != 0) return kExitFailed;
  }
  for (const auto& [name, bytes] : files) {
    // A package written from no files reads back as one empty member with
    // an empty name: no member at all.
    if (name.empty() && bytes.empty()) continue;
    std::cout << name << '\t' << bytes.size() << '\n';
  }
  std::cout.flush();
  return kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (!parse_args(argc, argv, a)) return usage();
  if (a.help) {
    std::cout << kUsage << kHelp;
    return kExitDone;
  }
  return a.command == "pack" ? pack(a) : list(a);
}
