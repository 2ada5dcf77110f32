#pragma once

// A store through a null pointer, for tests of what a crash leaves behind. The undefined-
// behaviour checker would stop the process with its own report before the signal the tests
// wait for, so it is kept out of this one function.
[[gnu::noinline, gnu::no_sanitize_undefined]] inline void writeThroughNull()
{
    // Volatile both ways, so the store is neither folded nor dropped as dead.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}
