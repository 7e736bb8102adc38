#pragma once
// An atomic value that threads wait on, as std::atomic's wait and notify do,
// built on a mutex and a condition variable: GCC 12's std::atomic::wait
// loses wake-ups where it has no futex to sleep on (Windows, mingw-w64), and
// the thread waiting then sleeps for good. Loads and stores stay lock-free;
// only waiting and notifying take the lock.

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace korvant {

template <typename T>
class WaitableAtomic {
 public:
  constexpr explicit WaitableAtomic(T value) : value_(value) {}
  WaitableAtomic(const WaitableAtomic&) = delete;
  WaitableAtomic& operator=(const WaitableAtomic&) = delete;

  T load() const { return value_.load(); }
  void store(T value) { value_.store(value); }
  WaitableAtomic& operator=(T value) {
    store(value);
    return *this;
  }

  // Returns once the value differs from `old`: at once when it already does,
  // else after a notify that follows the store that changed it.
  void wait(T old) const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return value_.load() != old; });
  }

  // The lock orders the notify after a waiter's test of the value: a waiter
  // that found the old value is asleep before it is woken, never in between.
  void notify_all() {
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
  }
  void notify_one() {
    { std::lock_guard lock(mutex_); }
    changed_.notify_one();
  }

 private:
  std::atomic<T> value_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
};

}  // namespace korvant
