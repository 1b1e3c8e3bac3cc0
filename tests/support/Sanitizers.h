#pragma once

// Whether this build runs under AddressSanitizer. Its quarantine holds freed memory back and its
// shadow adds to every allocation, so what a test reads of the process's memory says nothing then.
#if defined(__SANITIZE_ADDRESS__)
#define MX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MX_ADDRESS_SANITIZER 1
#endif
#endif

namespace testing_support {

#ifdef MX_ADDRESS_SANITIZER
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

}  // namespace testing_support
