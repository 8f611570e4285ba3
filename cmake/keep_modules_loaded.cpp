// Sanitizer builds only (linked into every executable through `sanitizer_support`).
//
// Shared libraries that a process opens at run time (the GL driver above all) are kept mapped until
// the process ends, so that a leak report inside one of them still names the library. Unloading early
// saves nothing in a test run.
extern "C" int dlclose(void*) { return 0; }

// Leaks inside system libraries that we cannot fix: the Mesa GL driver and its LLVM JIT keep
// once-initialised state for the life of the process. Built in, so a plain `ctest` in the build
// folder behaves like the preset; tests/lsan.supp holds the same list for tools run by hand.
// Never list our own code here.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libfontconfig.so\n";
}
