#pragma once
// NVX_EXPORT marks a module's entry point that the kernel binds by its exact
// name (DLLInit, DLLClose, GetInterface, Init, Done, Run, GetArchiverI,
// SupportsExtension, GetSetupI): C linkage, visible outside the module even
// when the module hides its other symbols.
//
//   NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) { ... }
#ifdef __cplusplus
#define NVX_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define NVX_EXPORT __attribute__((visibility("default")))
#endif
