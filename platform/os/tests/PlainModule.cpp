// Exports one unmangled, visible function for lookup by name.
extern "C" __attribute__((visibility("default"))) int Seven() { return 7; }
