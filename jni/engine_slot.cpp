#include "jni/engine_slot.h"

namespace BrevantUtilsV2 {

// Both are constant-initialised: loading the library only arms their
// destructors.
TicketMutex mtx_;
std::unique_ptr<ClassifierEngineV2::Engine> engine_;

}  // namespace BrevantUtilsV2
