// The exports of the setup component module.
#include "Setup/SetupModule.h"
#include "shared/ModuleExport.h"

// The module handle is left unnamed because OpenModule takes only the kernel; its result is passed
// back as the flag.
NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle) { return nvx::setup::OpenModule(kernel); }
NVX_EXPORT void DLLClose() { nvx::setup::CloseModule(); }
NVX_EXPORT IComponent* GetInterface() { return nvx::setup::ComponentTable(); }
NVX_EXPORT NvxFlag Init() { return nvx::setup::StartComponent(); }
NVX_EXPORT NvxFlag Done() { return nvx::setup::StopComponent(); }
