#pragma once
// A message sent across threads: the sender waits until the target thread
// has run the window procedure (or given up on it) and set the result.
#include <atomic>
#include <memory>

#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

class MessageQueue;

struct SentMessage {
  Message message;
  LResult result = 0;
  std::atomic<bool> done{false};
  std::shared_ptr<MessageQueue> sender;  // woken when done
};

}  // namespace nvx::platform
