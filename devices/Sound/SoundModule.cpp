// The sound device: kind 9, level 1, "NVX Sound". Music folders live under
// Data/Sound; a tune is a WAV file found by its name without extension and
// played, looping, through the platform's audio output at the volume of
// "Sound.ini" ([Music] Volume, 0..1). Stopping the device stops the tune.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/Sound/MusicLibrary.h"
#include "devices/Sound/SoundSetupPage.h"
#include "formats/wav/WavDecoder.h"
#include "devices/common/DeviceExport.h"
#include "platform/audio/AudioOutput.h"
#include "devices/common/DeviceIni.h"
#include "shared/IFileSystem.h"
#include "shared/Say.h"

namespace {

// In bytes: 1 << 26 is 67108864, or 64 MiB. A larger file is refused before a buffer is made for
// it.
constexpr int kMaxWavFile = 1 << 26;

struct SoundDevice {
  std::mutex lock;  // guards everything below: clients on several threads
  nvx::sound::MusicLibrary library;
  std::unique_ptr<nvx::platform::AudioOutput> output;
  float volume = 0.5f;
  bool music = true;  // false: tunes play silently
  // What the output is set to, as opposed to what is stored: with volume 0.8 and music off this
  // gives 0, while GetVolume still reports 0.8.
  float Heard() const { return music ? volume : 0.0f; }
  explicit SoundDevice(std::string root) : library(std::move(root)) {}
};

IKernel* gKernel = nullptr;
// Outlives the device, so each Init starts from it. SetVolume changes only the running device, and
// its value is gone after a restart.
nvx::sound::SoundSettings gSettings;
ISetup* gSetup = nullptr;
// Null while the device is stopped; the entries of the table then answer with a fallback or do
// nothing.
std::unique_ptr<SoundDevice> gSound;

// A change from the setup page; the device may be stopped.
void ApplySettings(const nvx::sound::SoundSettings& settings) {
  // Stored before the check below, so that a change made while the device is stopped takes effect
  // at the next Init.
  gSettings = settings;
  if (!gSound) return;
  std::lock_guard guard(gSound->lock);
  gSound->volume = settings.volume;
  gSound->music = settings.music;
  gSound->output->SetVolume(gSound->Heard());
}

// A file's bytes in a buffer that the read fills (not zeroed first).
struct FileBytes {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
  const uint8_t* data() const { return bytes.get(); }
};

bool ReadFile(const std::string& path, FileBytes& out) {
  IFileSystem* fs = gKernel->GetFileSystem();
  // A path that is no file gets size -1 and fails the range check with the unreadable and
  // oversized ones.
  const int size = fs->IsFile(path.c_str()) ? fs->GetFileSize(path.c_str()) : -1;
  if (size < 0 || size > kMaxWavFile) return false;
  FileHandle* file = fs->OpenRead(path.c_str());
  if (!file) return false;
  out.bytes.reset(new uint8_t[size_t(size)]);
  out.size = size_t(size);
  // An empty file succeeds without a read; otherwise a short read counts as a failure. The handle
  // is closed either way.
  const bool read = size == 0 || fs->Read(file, out.bytes.get(), size) == size;
  fs->Close(file);
  return read;
}

// The head of a tune that plays silently: its chunk heads and format are
// read, its samples never.
bool ReadHead(const std::string& path, nvx::wav::WavHead& head, std::string* why) {
  IFileSystem* fs = gKernel->GetFileSystem();
  const int size = fs->IsFile(path.c_str()) ? fs->GetFileSize(path.c_str()) : -1;
  // The early returns leave *why untouched, so the caller must have put a general reason there.
  if (size < 0 || size > kMaxWavFile) return false;
  FileHandle* file = fs->OpenRead(path.c_str());
  if (!file) return false;
  // Lets the decoder fetch just the pieces it asks for. A failed seek or a short read makes the
  // piece fail. The file has to stay open until ReadWavHead has returned.
  const nvx::wav::WavReader read = [&](size_t offset, uint8_t* to, size_t count) {
    return fs->Seek(file, int(offset)) && fs->Read(file, to, int(count)) == int(count);
  };
  const bool checked = nvx::wav::ReadWavHead(read, size_t(size), nvx::platform::kAudioRate, head, why);
  fs->Close(file);
  return checked;
}

NvxFlag Play(MusicId tune) {
  // Held through reading and decoding. The path points into the library's list, which a FindMusic
  // on another thread could otherwise grow and move. Other calls that take the lock wait until the
  // tune is loaded.
  std::lock_guard guard(gSound->lock);
  const std::string* path = gSound->library.PathOf(tune);
  if (!path) {
    nvx::Say(gKernel, "Sound: There is no tune %d!\n", int(tune));
    return 0;
  }
  FileBytes bytes;
  std::vector<int16_t> samples;
  nvx::wav::WavHead head;
  // Stands when a file helper fails without giving a reason; the decoder gets the same string to
  // put a more exact one in.
  std::string why = "the file could not be read";
  // Without a sound card the tune is checked and timed, never read whole.
  const bool silent = gSound->output->Silent();
  // Both branches are true on failure. The silent one fills only the head, the other only the
  // samples, and the start of the tune below relies on the same choice. A tune that fails here
  // leaves the output as it was.
  if (silent ? !ReadHead(*path, head, &why)
             : !ReadFile(*path, bytes) ||
                   !nvx::wav::DecodeWav(bytes.data(), bytes.size, nvx::platform::kAudioRate, samples, &why)) {
    nvx::Say(gKernel, "Sound: Can't play '%s': %s!\n", path->c_str(), why.c_str());
    return 0;
  }
  if (silent) gSound->output->PlaySilence(head.count, true);
  else gSound->output->Play(std::move(samples), true);
  return 1;
}

MusicDir* OpenDir(const char* folder) {
  std::lock_guard guard(gSound->lock);
  std::string why;
  MusicDir* dir = gSound->library.OpenDir(folder, &why);
  if (!dir) nvx::Say(gKernel, "Sound: Can't open music folder '%s': %s!\n", folder ? folder : "", why.c_str());
  return dir;
}

// Declared ahead because the component takes it as a template argument, while its body needs the
// table, which in turn refers to the component.
void* Special();

constexpr char kName[] = "NVX Sound";
const IDeviceComponent gComponent = [] {
  IDeviceComponent component = nvx::devices::DeviceComponent<kName, 1, DEVICE_SOUND, Special>();
  // Reads the pointer at each call, since the page is set only in DLLInit, after this constant is
  // built, and cleared in DLLClose.
  component.GetSetupInterface = [] { return gSetup; };
  return component;
}();

// Runs the call on the device, or returns the fallback when it is stopped. The fallback's type
// fixes the result type, hence NvxFlag(0) and 0.0f at the callers. It takes no lock: each call
// locks for itself, and since the mutex is not recursive, OpenDir and Play, which also lock, must
// not be called with it held.
template <typename Result, typename Call>
Result With(Result fallback, Call call) {
  if (!gSound) return fallback;
  return call(*gSound);
}

const ISound gTable = {
    .GetDevice = [] { return nvx::devices::AsComponent(&gComponent); },
    .SetVolume =
        [](float v) {
          // The 0 only gives With a result type; it is dropped.
          With(0, [=](SoundDevice& s) {
            std::lock_guard guard(s.lock);
            // A value outside 0 to 1, or not a number, keeps the old volume: 1.5 after 0.5 leaves
            // 0.5.
            s.volume = v >= 0.0f && v <= 1.0f ? v : s.volume;
            s.output->SetVolume(s.Heard());
            return 0;
          });
        },
    .GetVolume =
        [] {
          return With(0.0f, [](SoundDevice& s) {
            std::lock_guard guard(s.lock);
            return s.volume;
          });
        },
    .Slot3 = nullptr,
    .Slot4 = nullptr,
    .Slot5 = nullptr,
    .Slot6 = nullptr,
    .OpenMusicDir = [](const char* folder) { return gSound ? OpenDir(folder) : nullptr; },
    .CloseMusicDir =
        [](MusicDir* dir) {
          With(0, [=](SoundDevice& s) {
            std::lock_guard guard(s.lock);
            s.library.CloseDir(dir);
            return 0;
          });
        },
    .GetMusicCount =
        [](MusicDir* dir) {
          return With(0, [=](SoundDevice& s) {
            std::lock_guard guard(s.lock);
            return s.library.Count(dir);
          });
        },
    .FindMusic =
        [](MusicDir* dir, const char* name) {
          return With(kNoMusic, [=](SoundDevice& s) {
            std::lock_guard guard(s.lock);
            return s.library.Find(dir, name);
          });
        },
    .Slot11 = nullptr,
    .PlayMusic = [](MusicId tune) { return gSound ? Play(tune) : NvxFlag(0); },
    .StopMusic =
        [] {
          With(0, [](SoundDevice& s) {
            std::lock_guard guard(s.lock);
            s.output->Stop();
            return 0;
          });
        },
    .IsMusicPlaying =
        [] {
          return With(NvxFlag(0), [](SoundDevice& s) {
            std::lock_guard guard(s.lock);
            return NvxFlag(s.output->Playing());
          });
        },
};

// The cast only fits the untyped return; the table is constant and must not be written through it.
void* Special() { return const_cast<ISound*>(&gTable); }

}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle) {
  // Comes first, as the helpers here reach the kernel through this pointer. The settings are read
  // next because the page is built with them.
  gKernel = kernel;
  gSettings = nvx::sound::ReadSoundSettings(kernel);
  gSetup = nvx::sound::SoundSetupPage(kernel, gSettings, ApplySettings);
  return 1;
}

NVX_EXPORT void DLLClose() {
  gSound.reset();
  // Cleared before the page is freed, so that GetSetupInterface does not hand out a freed page.
  gSetup = nullptr;
  nvx::sound::FreeSoundSetupPage();
}

NVX_EXPORT IComponent* GetInterface() { return gTable.GetDevice(); }

NVX_EXPORT NvxFlag Init() {
  // Without a kernel or its GetRootDir entry the music is looked for below the current directory.
  const char* root = gKernel && gKernel->GetRootDir ? gKernel->GetRootDir() : ".";
  gSound = std::make_unique<SoundDevice>(std::string(root) + "/Data/Sound");
  gSound->output = nvx::platform::OpenAudioOutput();
  gSound->volume = gSettings.volume;
  gSound->music = gSettings.music;
  // Needs the output and both settings in place, since Heard combines them; with music off the
  // output starts at 0.
  gSound->output->SetVolume(gSound->Heard());
  const char* choice = std::getenv("NVX_AUDIO");
  // Silence asked for with NVX_AUDIO=none is no surprise and gets no message; any other silent
  // output is reported, and Init still succeeds.
  if (gSound->output->Silent() && !(choice && std::string(choice) == "none"))
    nvx::Say(gKernel, "Sound: No audio device could be opened, the music plays silently.\n");
  return 1;
}

NVX_EXPORT NvxFlag Done() {
  // A second Done, or one without Init, finds no device and still reports success. Destroying the
  // device also drops its library, so folder handles and tune ids do not carry over to the next
  // Init.
  if (gSound) gSound->output->Stop();
  gSound.reset();
  return 1;
}
