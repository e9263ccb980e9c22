// Marks a stretch of calls into a system library (the GL driver, fontconfig) whose one-time, process-long
// allocations are never freed by that library. Under the leak checker they are not reported; elsewhere
// the scope does nothing. Our own allocations never belong inside one.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define WF_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WF_LEAK_CHECKER 1
#endif
#endif

#ifdef WF_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace wf {

class ThirdPartyAllocationScope {
public:
#ifdef WF_LEAK_CHECKER
    ThirdPartyAllocationScope() { __lsan_disable(); }
    ~ThirdPartyAllocationScope() { __lsan_enable(); }
#else
    ThirdPartyAllocationScope() {} // user-provided, so a scope object never reads as unused
    ~ThirdPartyAllocationScope() {}
#endif
    ThirdPartyAllocationScope(const ThirdPartyAllocationScope&) = delete;
    ThirdPartyAllocationScope& operator=(const ThirdPartyAllocationScope&) = delete;
};

} // namespace wf
