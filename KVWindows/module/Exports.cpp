// The entry points the kernel binds by name.
#include "KVWindows/module/GuiLock.h"
#include "KVWindows/module/GuiModule.h"
#include "shared/ModuleExport.h"
#include "shared/ProgramNote.h"

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle) { return nvx::kvwindows::OpenGuiModule(kernel); }
NVX_EXPORT IComponent* GetInterface() { return nvx::kvwindows::GuiComponent(); }
// Done waits for a frame another program's thread is drawing.
NVX_EXPORT NvxFlag Init() { return nvx::kvwindows::Locked<nvx::kvwindows::StartGui>(); }
NVX_EXPORT NvxFlag Done() { return nvx::kvwindows::Locked<nvx::kvwindows::StopGui>(); }
NVX_EXPORT void DLLClose() { nvx::kvwindows::CloseGuiModule(); }
// The kernel's word that a program ends: what it made goes with it.
NVX_EXPORT void ProgramNote(const ProgramNoteInfo* note) { nvx::kvwindows::TakeProgramNote(note); }
