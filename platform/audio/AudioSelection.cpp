// Chooses the output: NVX_AUDIO=none asks for silence; otherwise the SDL
// audio library beside libnvxplatform.so is loaded (only then) and asked for
// a device, and silence stands in when there is none.
#include <cstdlib>
#include <cstring>

#include "platform/Module.h"
#include "platform/audio/AudioOutput.h"
#include "platform/display/DisplayLibrary.h"

namespace nvx::platform {

std::unique_ptr<AudioOutput> OpenAudioOutput() {
  const char* choice = std::getenv("NVX_AUDIO");
  if (choice && std::strcmp(choice, "none") == 0) return OpenSilentOutput();
  static void* library = OpenModule((DisplayLibrary::PlatformFolder() + kSdlAudioLibrary).c_str());
  auto open = library ? reinterpret_cast<AudioOutput* (*)()>(ModuleSymbol(library, kSdlAudioFactory)) : nullptr;
  if (AudioOutput* output = open ? open() : nullptr) return std::unique_ptr<AudioOutput>(output);
  return OpenSilentOutput();
}

}  // namespace nvx::platform
