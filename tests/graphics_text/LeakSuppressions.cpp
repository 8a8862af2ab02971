// Under LeakSanitizer: fontconfig (2.14) leaks the pattern of every <selectfont> rule it parses,
// the system's own bitmap rejection included. Those blocks are fontconfig's, not the engine's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so"; }
