// The leak checker of this system's toolchain crashes reading the main thread's thread-local
// storage at the exit of this program (after every test has passed); it checks everything else.
// What glib keeps in thread-local storage until the exit is then no leak of ours.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libglib\n"; }
