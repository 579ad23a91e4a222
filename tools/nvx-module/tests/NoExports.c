// A shared library without any of the module exports.
int nvx_no_exports_answer(void) { return 42; }
