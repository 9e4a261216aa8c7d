// A mutex that serves its callers in the order they asked for it.
#pragma once

#include <pthread.h>

namespace BrevantUtilsV2 {

// Each caller draws a ticket and enters when its number comes up, so a
// thread that unlocks and locks again at once (a reload loop) queues behind
// the requests already waiting instead of overtaking them. Not recursive.
// Constant-initialised like std::mutex: a global one costs nothing at load.
class TicketMutex {
 public:
  constexpr TicketMutex() noexcept = default;
  ~TicketMutex();
  TicketMutex(const TicketMutex&) = delete;
  TicketMutex& operator=(const TicketMutex&) = delete;

  // Throws std::system_error when the guard cannot be taken (no ticket is
  // drawn then).
  void lock();
  void unlock() noexcept;

 private:
  pthread_mutex_t guard_ = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t turn_ = PTHREAD_COND_INITIALIZER;
  // Wrapping is harmless: tickets are only compared for equality.
  unsigned long next_ = 0;     // the ticket the next caller draws
  unsigned long serving_ = 0;  // the ticket whose holder owns the mutex
};

}  // namespace BrevantUtilsV2
