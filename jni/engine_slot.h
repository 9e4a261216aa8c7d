// The process-wide engine slot and the lock every engine request takes.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "jni/ticket_mutex.h"

namespace BrevantUtilsV2 {

// Declared in this order so that at unload the slot goes first, then the lock.
// The lock serves requests in arrival order: a thread that reloads back to
// back does not starve the page requests waiting for it.
extern TicketMutex mtx_;
extern std::unique_ptr<ClassifierEngineV2::Engine> engine_;

}  // namespace BrevantUtilsV2
