// Built into every program that loads the plug-in's modules. In a sanitizer build,
// AddressSanitizer takes its defaults from here; the environment's options apply on top.
//
// The runtime records where each thread finds a loaded library's thread-local block. In a
// process that opens and closes the modules again and again, the main thread's record for a
// module's slot was seen to hold an impossible range (0x805 to 0x1000001907): LeakSanitizer's
// scan at exit read it and died ("Tracer caught signal 11") after every test had passed, in
// about one run in two hundred. So the runtime keeps no such records here. Pointers held only in
// those blocks then count as leaks, which can only add reports: the modules' one thread-local
// value is a flag.
extern "C" __attribute__ ((visibility ("default"))) const char* __asan_default_options();

extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
