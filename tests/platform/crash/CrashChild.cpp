// A host program for the crash logger tests: loads the shared library named on the command
// line (which installs its crash logger), then dies the way the second argument names.
// "unload" instead loads and unloads the library and prints whether the handlers in place
// before the load were put back.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

extern "C" {

__attribute__((noinline)) void CrashBySegv()
{
    asm volatile("movl $1, 0" ::: "memory");
}

// Written out, as the compiler may drop a division by zero it can see.
__attribute__((noinline)) void CrashByFpe()
{
    asm volatile("xor %%ecx, %%ecx\n\tmov $1, %%eax\n\tcltd\n\tidivl %%ecx" ::: "eax", "ecx", "edx");
}

__attribute__((noinline)) void CrashByIll()
{
    __builtin_trap();
}

__attribute__((noinline)) void CrashByTrap()
{
    asm volatile("int3");
}

__attribute__((noinline)) void CrashByAbort()
{
    std::abort();
}

// Touching a mapped page past the end of an empty file.
__attribute__((noinline)) void CrashByBus()
{
    char path[] = "/tmp/crash-child-XXXXXX";
    const int fd = mkstemp(path);
    unlink(path);
    auto* page = static_cast<volatile char*>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
    (void)page[0];
}
}

// C++ frames between main and the crash, so that listings show mangled symbol names. A crash
// in a function that keeps no frame of its own hides its caller from a frame-pointer walk, so
// RunCrash calls through Forward.
namespace crashchild {

__attribute__((noinline)) void Forward(void (*run)())
{
    run();
    // Not a tail call: this frame stays on the stack.
    asm volatile("" ::: "memory");
}

__attribute__((noinline)) void RunCrash(void (*run)())
{
    Forward(run);
    asm volatile("" ::: "memory");
}

} // namespace crashchild

namespace {

struct Crash
{
    const char* name;
    void (*run)();
};

constexpr Crash kCrashes[] = {{"segv", CrashBySegv}, {"fpe", CrashByFpe},     {"ill", CrashByIll},
                              {"trap", CrashByTrap}, {"abort", CrashByAbort}, {"bus", CrashByBus}};

int ReportUnload(const char* library)
{
    struct sigaction before
    {
    };
    struct sigaction loaded
    {
    };
    struct sigaction after
    {
    };
    sigaction(SIGSEGV, nullptr, &before);
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    sigaction(SIGSEGV, nullptr, &loaded);
    dlclose(handle);
    sigaction(SIGSEGV, nullptr, &after);
    std::printf("installed %d restored %d\n", loaded.sa_sigaction != before.sa_sigaction,
                after.sa_sigaction == before.sa_sigaction && after.sa_flags == before.sa_flags);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        return 2;
    }
    if (std::strcmp(argv[2], "unload") == 0) {
        return ReportUnload(argv[1]);
    }
    if (!dlopen(argv[1], RTLD_NOW | RTLD_LOCAL)) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    for (const Crash& crash : kCrashes) {
        if (std::strcmp(argv[2], crash.name) == 0) {
            crashchild::RunCrash(crash.run);
        }
    }
    return 3;
}
