#pragma once

// Whether this program is built with a sanitizer that shadows its memory and holds freed
// blocks back before reuse (AddressSanitizer, ThreadSanitizer): its resident memory then says
// nothing of what the code under test holds, so a test that bounds it is skipped there.
namespace Sanitizers
{

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool shadowMemory = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool shadowMemory = true;
#else
inline constexpr bool shadowMemory = false;
#endif
#else
inline constexpr bool shadowMemory = false;
#endif

} // namespace Sanitizers
