#pragma once
// Test modules export their entry points by these exact names.
#define TEST_EXPORT extern "C" __attribute__((visibility("default")))
