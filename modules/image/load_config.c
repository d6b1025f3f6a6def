/* The image's load-configuration directory and the stack protector's guard.
 *
 * Functions compiled with -fstack-protector-strong keep a copy of
 * __stack_chk_guard in their frame and compare it before they return. The load
 * configuration names that guard as the image's security cookie, so the Windows
 * loader replaces its default value with a random one when it maps the image,
 * before any code of the image runs. The directory also carries the empty SafeSEH
 * table; the linker sets the image's NO_SEH flag (exceptions here are unwound by
 * DWARF tables, and nothing registers a handler through fs:0).
 *
 * C, not C++: the directory must be data the linker lays out, with the guard's
 * address in it, never a value computed at start-up after the loader read it. */
#include <windows.h>

#include <stddef.h>
#include <stdint.h>

/* The loader randomises a cookie that holds this default value. */
uintptr_t __stack_chk_guard = 0xBB40E64E;

/* A frame's guard was overwritten: the process's memory can no longer be
 * trusted, so it ends at once, as the system's own cookie check ends it, without
 * unwinding and without running any handler. */
__attribute__((noreturn)) void __stack_chk_fail(void);
void __stack_chk_fail(void) {
    if (IsProcessorFeaturePresent(PF_FASTFAIL_AVAILABLE)) {
        __asm__ volatile("int $0x29" : : "c"(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE));
    }
    TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
    __builtin_unreachable();
}

/* Found by the linker under this name, which makes it the load-configuration
 * directory; its first field is the directory's size. */
__attribute__((used)) const IMAGE_LOAD_CONFIG_DIRECTORY32 _load_config_used = {
    .Size = sizeof(IMAGE_LOAD_CONFIG_DIRECTORY32),
    .SecurityCookie = (DWORD)(uintptr_t)&__stack_chk_guard,
};

/* The layout the loader reads: Windows XP's, which ends with the SafeSEH table. */
_Static_assert(sizeof(IMAGE_LOAD_CONFIG_DIRECTORY32) == 0x48, "load configuration size");
_Static_assert(offsetof(IMAGE_LOAD_CONFIG_DIRECTORY32, SecurityCookie) == 0x3C, "security cookie offset");
_Static_assert(offsetof(IMAGE_LOAD_CONFIG_DIRECTORY32, SEHandlerCount) == 0x44, "SafeSEH count offset");
