// Under LeakSanitizer: fontconfig (2.14) keeps blocks of every configuration it parses and of the
// font sets it builds until the process ends. Those blocks are fontconfig's, not the component's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so"; }
