// Linked into every program of a build with AddressSanitizer: its defaults, read before main.

// Under qemu's user-mode emulation the leak checker's thread cannot be started and the program
// hangs at exit; leaks are not checked there.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
