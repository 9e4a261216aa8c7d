// Building a model from an enciphered model package on disk.
#include <cstdio>
#include <cstdlib>

#include "detection/src/wrap/thalvox.h"
#include "model_cipher/src/model_cipher.h"
#include "platform/report/fatal_report.h"

#ifndef BREVANT_PASSPHRASE
#error "BREVANT_PASSPHRASE must be set by the build"
#endif

namespace Thalvox {

Model::Model(const std::string& package_path, int arg) : network_arg(arg) {
  model_cipher::PackageFiles files;
  // Any result other than 0 counts as failure; the message is flushed before end_process is
  // called.
  if (model_cipher::decrypt(package_path, BREVANT_PASSPHRASE, files) != 0) {
    std::puts("load encrypted model failed!");
    std::fflush(stdout);
    report::end_process(-1);
  }
  // These maps hold addresses into files and no bytes of their own. files therefore has to stay
  // alive and unchanged until Construct returns, which its scope here ensures.
  std::map<std::string, const void*> data;
  std::map<std::string, unsigned int> sizes;
  for (const auto& entry : files) {
    data[entry.first] = entry.second.data();
    sizes[entry.first] = static_cast<unsigned int>(entry.second.size());
  }
  Construct(data, sizes);
}

}  // namespace Thalvox
