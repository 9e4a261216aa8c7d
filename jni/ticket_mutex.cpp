#include "jni/ticket_mutex.h"

#include <system_error>

namespace BrevantUtilsV2 {

TicketMutex::~TicketMutex() {
  pthread_mutex_lock(&guard_);
  const bool idle = next_ == serving_;
  pthread_mutex_unlock(&guard_);
  // A thread that still holds or waits for the mutex as the process ends
  // keeps it: destroying a condition that a thread waits on would wait for
  // that thread for ever.
  if (!idle) return;
  pthread_cond_destroy(&turn_);
  pthread_mutex_destroy(&guard_);
}

void TicketMutex::lock() {
  if (const int error = pthread_mutex_lock(&guard_)) {
    throw std::system_error(error, std::generic_category(), "TicketMutex::lock");
  }
  const unsigned long ticket = next_++;
  while (serving_ != ticket) pthread_cond_wait(&turn_, &guard_);
  pthread_mutex_unlock(&guard_);
}

void TicketMutex::unlock() noexcept {
  pthread_mutex_lock(&guard_);
  ++serving_;
  // Every waiter checks its own ticket; only the next one goes on. Woken
  // under the guard, so that whoever takes the guard next (the destructor
  // too) comes after the wake-up.
  pthread_cond_broadcast(&turn_);
  pthread_mutex_unlock(&guard_);
}

}  // namespace BrevantUtilsV2
