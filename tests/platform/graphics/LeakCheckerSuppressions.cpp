// Fontconfig keeps every font that pango looks up for the life of the process, held only from
// a worker thread's storage. Once librsvg has drawn metafile text, the sanitizer builds' leak
// checker would count that cache as leaked; everything else is still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
