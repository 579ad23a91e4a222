#pragma once
// Finds the message queue of a thread. A thread's queue is made on first
// use and shut down when the thread ends.
#include <cstdint>
#include <memory>

#include "platform/ui/MessageQueue.h"

namespace nvx::platform {

std::shared_ptr<MessageQueue> CurrentQueue();
// The queue of the calling thread if it has one yet.
std::shared_ptr<MessageQueue> CurrentQueueIfAny();
std::shared_ptr<MessageQueue> FindQueue(uint32_t threadId);

// Called when a thread with a queue ends, before its queue shuts down.
using ThreadEndHook = void (*)(uint32_t threadId);
void SetThreadEndHook(ThreadEndHook hook);

}  // namespace nvx::platform
