// The attribute that builds a hot kernel twice, for AVX2 with fused multiply-adds and for
// any x86-64, the loader picking one for the machine. ThreadSanitizer cannot instrument
// the ifunc resolver of a cloned function (it runs before the sanitizer starts), so its
// build keeps the default clone only.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define RW_KERNEL_CLONES
#else
#define RW_KERNEL_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
