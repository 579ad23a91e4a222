#include "nvx/pipe/KernelPipe.h"

#include "nvx/pipe/OfferedEntries.h"
#include "platform/Clock.h"
#include "platform/LocalSocket.h"
#include "platform/Os.h"
#include "shared/Say.h"

namespace nvx {
namespace {

using platform::LocalSocket;

int64_t NowMs() { return platform::ReadCounter() / (platform::CounterFrequency() / 1000); }

void PutLittleEndian(unsigned char* out, uint32_t value) {
  for (int i = 0; i < 4; i++) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

// The folder of the program that process runs, or "" when that cannot be told.
std::string ProgramFolderOf(uint32_t processId) {
  char path[4096];
  if (!processId || !platform::ExecutablePathOf(processId, path, sizeof path)) return std::string();
  std::string program = path;
  size_t slash = program.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? "/" : program.substr(0, slash);
}

}  // namespace

std::string KernelPipe::SocketPath(std::string* reason) {
  std::string dir = LocalSocket::RuntimeDir(reason);
  if (dir.empty()) return std::string();
  return dir + "/NVXKERNELPIPE";
}

std::string KernelPipe::EncodeRequest(const std::string& text) {
  size_t length = text.size() > 255 ? 255 : text.size();
  std::string request(1, static_cast<char>(length));
  request.append(text, 0, length);
  return request;
}

KernelPipe::Forwarding KernelPipe::ForwardToRunningKernel(const std::string& text) {
  Forwarding result;
  std::string path = SocketPath();
  if (path.empty()) return result;
  int fd = LocalSocket::Connect(path);
  if (fd < 0) return result;
  result.reached = true;
  result.root = ProgramFolderOf(LocalSocket::PeerProcess(fd));
  std::string request = EncodeRequest(text);
  if (request.size() > 1 && !result.root.empty() &&
      OfferedEntries::Check(result.root, request.substr(1), &result.programsIni) ==
          OfferedEntries::Verdict::NotOffered) {
    // Closed without a word: the kernel drops such a client silently.
    result.notOffered = true;
    LocalSocket::Close(fd);
    return result;
  }
  LocalSocket::SetReceiveTimeout(fd, kReplyTimeoutMs);
  LocalSocket::SendAll(fd, request.data(), request.size());
  unsigned char reply[8];
  // The running kernel raises its console itself.
  result.answered = LocalSocket::ReadExactly(fd, reply, sizeof reply);
  for (int i = 3; result.answered && i >= 0; i--) result.threadId = (result.threadId << 8) | reply[i];
  // No thread: the kernel tried the entry and could not start it.
  result.refused = result.answered && result.threadId == 0 && request.size() > 1;
  LocalSocket::Close(fd);
  return result;
}

KernelPipe::CreateResult KernelPipe::CreateServer() {
  path_ = SocketPath(&failure_);
  if (path_.empty()) return CreateResult::NoSafePlace;
  listener_ = LocalSocket::Bind(path_, &failure_);
  return listener_ >= 0 ? CreateResult::Created : CreateResult::Failed;
}

bool KernelPipe::StartListening() { return listener_ >= 0 && LocalSocket::StartListening(listener_, &failure_); }

void KernelPipe::StopListening() {
  DropClient();
  if (listener_ >= 0) {
    LocalSocket::Close(listener_);
    LocalSocket::RemoveOwnSocket(path_);
  }
  listener_ = -1;
}

int KernelPipe::WaitFd() const { return client_ >= 0 ? client_ : listener_; }

int KernelPipe::WaitTimeoutMs() const {
  if (client_ < 0) return -1;
  int64_t left = deadline_ - NowMs();
  return left > 0 ? static_cast<int>(left) : 0;
}

void KernelPipe::Serve() {
  if (client_ >= 0) {
    ReadRequest();
  } else if (listener_ >= 0) {
    AcceptClient();
  }
}

void KernelPipe::AcceptClient() {
  int fd = LocalSocket::Accept(listener_);
  if (fd < 0) return;
  uint32_t uid = 0;
  if (!LocalSocket::PeerIsSameUser(fd, &uid)) {
    Say(kernel_, "<kernel> Kernel pipe: refused a client of user %u!\n", uid);
    LocalSocket::Close(fd);
    return;
  }
  client_ = fd;
  request_.clear();
  deadline_ = NowMs() + kRequestTimeoutMs;
  ReadRequest();  // The request is usually there already.
}

bool KernelPipe::RequestComplete() const {
  return !request_.empty() && request_.size() >= 1u + static_cast<unsigned char>(request_[0]);
}

void KernelPipe::ReadRequest() {
  char buffer[256];
  for (;;) {
    size_t room = sizeof buffer - request_.size();
    long got = room > 0 ? LocalSocket::ReadSome(client_, buffer, room) : 0;
    if (got > 0) {
      request_.append(buffer, static_cast<size_t>(got));
      if (RequestComplete()) return FinishRequest();
      continue;
    }
    if (got == -2 && NowMs() < deadline_) return;  // Wait for the rest.
    // A start that found its entry missing goes without a word: no error of ours.
    if (got == 0 && request_.empty()) return DropClient();
    // Closed, failed, or silent too long before the whole request arrived.
    Say(kernel_, "<kernel> IO-Error at kernel pipe!\n");
    return DropClient();
  }
}

void KernelPipe::FinishRequest() {
  std::string text = request_.substr(1, static_cast<unsigned char>(request_[0]));
  text = text.c_str();  // The text ends at a zero byte, as any text does.
  // A client that is gone takes no reply and will ask again: starting now would start twice.
  char probe;
  if (LocalSocket::ReadSome(client_, &probe, 1) == 0) return DropClient();
  // The reply follows the attempt, so the other start can tell the outcome:
  // a kernel that could not start the entry answers with thread and window 0.
  bool started = text.empty() || (start_ && start_(text.c_str()));
  if (!started) Say(kernel_, "<kernel> Command '%s' received, but cannot resolve it!\n", text.c_str());
  unsigned char reply[8] = {};
  if (started) {
    PutLittleEndian(reply, threadId_);
    PutLittleEndian(reply + 4, window_);
  }
  bool replied = LocalSocket::SendAll(client_, reply, sizeof reply);
  DropClient();
  if (replied && bringToFront_) bringToFront_();
}

void KernelPipe::DropClient() {
  if (client_ >= 0) LocalSocket::Close(client_);
  client_ = -1;
  request_.clear();
}

}  // namespace nvx
