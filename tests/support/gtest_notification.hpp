// GoogleTest's thread-start gate for the Windows builds.
//
// The Windows toolchains use the win32 thread model, whose standard library has neither
// std::mutex nor std::condition_variable, the two things GoogleTest's own gate is made of.
// GoogleTest only opens the gate for threads that its own helpers start; our tests start
// none, so a plain atomic flag serves.
#pragma once

#include <atomic>

namespace testing::internal {

class Notification {
  public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { notified_.store(true, std::memory_order_release); }

    void WaitForNotification() {
        while (!notified_.load(std::memory_order_acquire)) {
        }
    }

  private:
    std::atomic<bool> notified_{false};
};

}  // namespace testing::internal
