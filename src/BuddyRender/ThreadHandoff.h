#pragma once

// Qt's thread pool and event queue pass work between threads under QMutex,
// which on Linux locks with bare futexes; Qt is not built with
// ThreadSanitizer, so it never sees those locks and reports every object
// handed over that way as a race. In a ThreadSanitizer build these two calls
// state what the queue already guarantees: whatever the sending thread wrote
// before `sent(key)` is visible to the thread that then calls `received(key)`.
// Each hand-over gets its own key (the address of the object handed over), so
// no other pair of threads is ordered by them. Elsewhere they are empty.

#if defined(__SANITIZE_THREAD__)
#define BRAMLO_TELLS_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BRAMLO_TELLS_TSAN 1
#endif
#endif

#ifdef BRAMLO_TELLS_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace bramlo::ThreadHandoff {

inline void sent([[maybe_unused]] const void* key) {
#ifdef BRAMLO_TELLS_TSAN
    __tsan_release(const_cast<void*>(key));
#endif
}

inline void received([[maybe_unused]] const void* key) {
#ifdef BRAMLO_TELLS_TSAN
    __tsan_acquire(const_cast<void*>(key));
#endif
}

} // namespace bramlo::ThreadHandoff

#undef BRAMLO_TELLS_TSAN
