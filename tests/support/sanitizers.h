#pragma once

// SPIRELLE_ASAN is defined when this file is compiled with AddressSanitizer,
// by gcc or by clang.
#if defined(__SANITIZE_ADDRESS__)
#define SPIRELLE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPIRELLE_ASAN 1
#endif
#endif
