#pragma once
// The GL driver (Mesa) and SDL's video layer keep allocations for the life of the process and free
// some of them from code that is unloaded before the leak checker looks, so it reports them as leaks
// it cannot even name. Everything allocated while one of these guards lives is left out of leak
// reports; use it around driver calls only (context and window creation, shader compilation).
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

class DriverAllocations {
public:
    DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

} // namespace engine
