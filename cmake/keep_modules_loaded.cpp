// Sanitizer builds only. Shared libraries that a process opens at run time (the GL driver, above all)
// are kept mapped until the process ends, so that a leak report inside one of them still names the
// library and the suppression list can match it. Unloading early saves nothing in a test run.
extern "C" int dlclose(void*) { return 0; }
