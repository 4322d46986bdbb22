/*
 * Keeps one atomic flag, so repeated requests merge until taken, and a mutex-guarded callback.
 */
#include "platform/windows/raise_request.h"

#include <atomic>
#include <mutex>

namespace wm {
namespace {

std::atomic<bool> wanted{false};
std::mutex wakerLock;
std::function<void()> waker;

}  // namespace

void requestRaise() {
    // Set before the waker runs, so the thread it wakes finds the request.
    wanted = true;
    std::lock_guard<std::mutex> hold(wakerLock);
    if (waker) waker();
}

bool takeRaiseRequest() { return wanted.exchange(false); }

void setRaiseWaker(std::function<void()> w) {
    std::lock_guard<std::mutex> hold(wakerLock);
    waker = std::move(w);
}

}  // namespace wm
