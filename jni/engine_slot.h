// The process-wide engine slot and the lock every engine request takes.
#pragma once

#include <memory>
#include <mutex>

#include "engine/engine.h"

namespace BrevantUtilsV2 {

// Declared in this order so that at unload the slot goes first, then the lock.
extern std::mutex mtx_;
extern std::unique_ptr<ClassifierEngineV2::Engine> engine_;

}  // namespace BrevantUtilsV2
