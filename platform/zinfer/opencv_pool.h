// OpenCV's thread pool, which the library's image work runs on (and, on the
// OpenCV engine, its networks): sized by the networks' thread counts, so a
// page request keeps to the cores its networks were given.
#pragma once

namespace Zinfer {

// Sizes the pool for a session and binds its workers to the cores of the
// calling thread, the one that builds the model (which the placement bound):
// workers may have started earlier on any thread.
void start_opencv_pool(int threads);

// Sizes the pool for a run of a session on this many threads (the OpenCV
// engine's networks run on it). The pool is the process's: runs are
// serialised by the caller's lock.
void hold_opencv_pool(int threads);

}  // namespace Zinfer
