// The inference runtime: an interpreter holds one model, sessions run it.
// Inputs and outputs of a session are named tensors, enumerated in
// ascending byte order of name.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/zinfer/refusal.h"
#include "platform/zinfer/tensor.h"
#include "platform/zinfer/types.h"

namespace Zinfer {

// Modes: 0 normal, 1 high, 2 low.
struct BackendConfig {
  int memory = 0;
  int power = 0;
  int precision = 0;
  void* sharedContext = nullptr;
};

struct ScheduleConfig {
  // Names of intermediate tensors to keep, and of the inputs and outputs a
  // session is cut to; empty lists mean the whole model.
  std::vector<std::string> saveTensors;
  std::vector<std::string> inputNames;
  std::vector<std::string> outputNames;
  // Forward type: 0 is the CPU, the only one offered here.
  int type = 0;
  int numThread = 4;
  BackendConfig* backendConfig = nullptr;
};

class Session;

class Interpreter {
 public:
  // Builds an interpreter from model bytes, which it copies: the caller may
  // free them afterwards. Null when the bytes are not a model this runtime
  // can run; never throws.
  static Interpreter* createFromBuffer(const void* buffer, size_t size);
  // The same; when it gives null, *refusal says why. Node forms that the
  // importer cannot read but whose meaning is known (a Clip with constant
  // bound inputs) are rewritten for it first; one that cannot be rewritten
  // is refused with its node.
  static Interpreter* createFromBuffer(const void* buffer, size_t size, NodeRefusal* refusal);
  static void destroy(Interpreter* interpreter);

  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Hints are accepted and have no effect here.
  void setSessionHint(int mode, int value);

  // A session owned by the interpreter; null when the model was released or
  // the configuration asks for something this runtime does not offer.
  Session* createSession(const ScheduleConfig& config);
  // True when the session belonged to this interpreter and is now gone.
  bool releaseSession(Session* session);
  // Drops the model bytes; existing sessions keep working.
  void releaseModel();

  // Empty maps for a session that is not this interpreter's.
  const std::map<std::string, Tensor*>& getSessionInputAll(const Session* session) const;
  const std::map<std::string, Tensor*>& getSessionOutputAll(const Session* session) const;
  Tensor* getSessionInput(const Session* session, const char* name) const;
  Tensor* getSessionOutput(const Session* session, const char* name) const;

  // Gives a session input new dimensions; resizeSession then re-plans.
  void resizeTensor(Tensor* tensor, const std::vector<int>& dims);
  void resizeSession(Session* session);

  // Runs the session on its inputs; 0 on success, another code when the
  // model cannot run on them (the outputs are then left as they were).
  int runSession(Session* session) const;

 private:
  struct Impl;
  explicit Interpreter(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// True when the CPU has half-precision arithmetic (ARM only).
bool support_arm_fp16arith();

}  // namespace Zinfer
