#pragma once
// The GL driver (Mesa's software rasteriser in tests and on CI) and SDL's video layer keep a few
// blocks for the life of the process, some of them allocated from code the driver compiles at run
// time and unloads again, so the leak checker cannot even name them. Calls into them (context and
// window creation, shader compilation, drawing) run inside this scope: under AddressSanitizer,
// allocations made meanwhile are not reported as leaks; otherwise it is empty.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRINDLEWICKS_LSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BRINDLEWICKS_LSAN 1
#endif

#ifdef BRINDLEWICKS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

class DriverAllocationScope {
public:
#ifdef BRINDLEWICKS_LSAN
    DriverAllocationScope() { __lsan_disable(); }
    ~DriverAllocationScope() { __lsan_enable(); }
#else
    DriverAllocationScope() {}
#endif
    DriverAllocationScope(const DriverAllocationScope&) = delete;
    DriverAllocationScope& operator=(const DriverAllocationScope&) = delete;
};

} // namespace engine
