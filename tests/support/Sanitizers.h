#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ZORBELIN_TEST_ADDRESS_CHECKER 1
#endif
#if defined(__SANITIZE_THREAD__)
#define ZORBELIN_TEST_THREAD_CHECKER 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORBELIN_TEST_ADDRESS_CHECKER 1
#endif
#if __has_feature(thread_sanitizer)
#define ZORBELIN_TEST_THREAD_CHECKER 1
#endif
#endif

namespace Sanitizers
{

#ifdef ZORBELIN_TEST_THREAD_CHECKER
inline constexpr bool threadChecker = true;
#else
inline constexpr bool threadChecker = false;
#endif

// Whether this program is built with a sanitizer that shadows its memory and holds freed
// blocks back before reuse (AddressSanitizer, ThreadSanitizer): its resident memory then says
// nothing of what the code under test holds, so a test that bounds it is skipped there.
#ifdef ZORBELIN_TEST_ADDRESS_CHECKER
inline constexpr bool shadowMemory = true;
#else
inline constexpr bool shadowMemory = threadChecker;
#endif

// Whether this program is built with a sanitizer at all: its code then runs several times
// slower, so a stretch of the main thread that the program bounds (the grace a hung main
// thread gets at SIGTERM) can outlast the bound there, and a test of that bound is skipped.
#ifdef ZORBELIN_TEST_ADDRESS_CHECKER
inline constexpr bool slowed = true;
#else
inline constexpr bool slowed = threadChecker;
#endif

// ThreadSanitizer keeps the threads of the parent on its books in a forked child, so a thread
// the child starts can take the place of one of them and is lost ("dup thread"): a test whose
// forked child starts threads cannot hold there, and is skipped there only.
inline constexpr bool threadsInAForkedChild = !threadChecker;

} // namespace Sanitizers
