// Linked into every program of a sanitized build: the options its runtime reads before main.

// The leak checker at exit walks the thread-local blocks that the runtime saw handed out. With this glibc the record
// of a block that a graphics or sound driver took can hold garbage, and the checker's tracer then crashes on it, for
// some layouts of memory and not others. Thread-local blocks of the game itself are static and still scanned.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
