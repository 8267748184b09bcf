// Preloaded into the compilers of the gcc check (scripts/check-includes.py): every anonymous
// mapping of a megabyte or more is marked for transparent huge pages. gcc takes its heap in such
// mappings and fills half a gigabyte of it on a large source; in pages of 2 MB instead of 4 KB it
// faults some hundred times less often and misses the TLB far less, which halves its time on a
// machine where touching fresh memory is slow. The advice changes no byte of what gcc computes;
// where the kernel gives no huge pages it is ignored.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <sys/mman.h>
#include <sys/types.h>

typedef void* (*MapFn)(void*, size_t, int, int, int, off_t);

void* mmap(void* addr, size_t len, int prot, int flags, int fd, off_t off)
{
    static MapFn real;
    if (!real)
        real = (MapFn)dlsym(RTLD_NEXT, "mmap");
    void* p = real(addr, len, prot, flags, fd, off);
    if (p != MAP_FAILED && (flags & MAP_ANONYMOUS) && len >= ((size_t)1 << 20))
        madvise(p, len, MADV_HUGEPAGE);
    return p;
}
