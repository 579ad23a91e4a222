/*
 * Lets any thread find another thread's message queue by id. CurrentQueue makes the caller's queue
 * on first use and puts it in the shared map and in a thread-local holder, whose destructor calls
 * the hook, removes the entry and shuts the queue down. Callers hold shared pointers, so a queue
 * object can outlive its thread.
 */
#include "platform/ui/QueueRegistry.h"

#include <mutex>
#include <unordered_map>

#include "platform/Thread.h"

namespace nvx::platform {
namespace {

std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
// Guarded by RegistryMutex.
std::unordered_map<uint32_t, std::shared_ptr<MessageQueue>>& Queues() {
  // Never freed, so holders destroyed late in process exit still find the map.
  static auto* queues = new std::unordered_map<uint32_t, std::shared_ptr<MessageQueue>>;
  return *queues;
}
std::atomic<ThreadEndHook> gThreadEndHook{nullptr};

// Lives in thread-local storage so the queue ends with its thread.
struct QueueHolder {
  std::shared_ptr<MessageQueue> queue;
  ~QueueHolder() {
    if (!queue) return;
    if (auto hook = gThreadEndHook.load()) hook(queue->ThreadId());
    {
      std::lock_guard lock(RegistryMutex());
      Queues().erase(queue->ThreadId());
    }
    // Comes after the removal, so FindQueue no longer hands out a queue that is shutting down.
    queue->Shutdown();
  }
};
thread_local QueueHolder t_holder;

}  // namespace

std::shared_ptr<MessageQueue> CurrentQueue() {
  if (!t_holder.queue) {
    auto queue = std::make_shared<MessageQueue>(CurrentThreadId());
    std::lock_guard lock(RegistryMutex());
    Queues()[queue->ThreadId()] = queue;
    t_holder.queue = queue;
  }
  return t_holder.queue;
}

std::shared_ptr<MessageQueue> CurrentQueueIfAny() { return t_holder.queue; }

std::shared_ptr<MessageQueue> FindQueue(uint32_t threadId) {
  std::lock_guard lock(RegistryMutex());
  auto it = Queues().find(threadId);
  return it == Queues().end() ? nullptr : it->second;
}

void SetThreadEndHook(ThreadEndHook hook) { gThreadEndHook.store(hook); }

}  // namespace nvx::platform
