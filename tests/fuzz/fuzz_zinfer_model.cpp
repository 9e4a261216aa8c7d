// Model bytes reach the inference runtime layer from outside: every input
// must be refused or built, run and released without a crash.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/zinfer/interpreter.h"

namespace {

// The trained detector among the seeds is 4.7 MB; libFuzzer would otherwise
// cut every seed to 1 MB when it reads the corpus.
char kMaxLength[] = "-max_len=6291456";
constexpr int kMaxArguments = 256;
char* arguments[kMaxArguments + 2];

}  // namespace

// Adds the length limit unless the command line sets one.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (*argc > kMaxArguments) return 0;
  for (int i = 0; i < *argc; ++i) {
    if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return 0;
  }
  for (int i = 0; i < *argc; ++i) arguments[i] = (*argv)[i];
  arguments[*argc] = kMaxLength;
  arguments[*argc + 1] = nullptr;
  ++*argc;
  *argv = arguments;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Zinfer::Interpreter* net = Zinfer::Interpreter::createFromBuffer(data, size);
  if (net == nullptr) return 0;
  Zinfer::BackendConfig backend;
  Zinfer::ScheduleConfig config;
  config.backendConfig = &backend;
  Zinfer::Session* session = net->createSession(config);
  if (session != nullptr) {
    for (const auto& e : net->getSessionInputAll(session))
      net->resizeTensor(e.second, {1, 3, 8, 8});
    net->resizeSession(session);
    net->runSession(session);
    net->releaseSession(session);
  }
  net->releaseModel();
  Zinfer::Interpreter::destroy(net);
  return 0;
}
