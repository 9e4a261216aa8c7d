// Model bytes reach the inference runtime layer from outside: every input
// must be refused or built, run and released without a crash.
#include <cstddef>
#include <cstdint>

#include "platform/zinfer/interpreter.h"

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
