// The system's font configuration keeps parts of what it parsed for the
// life of the process, out of reach of any pointer; the leak checker of
// sanitized builds would otherwise fail every run that draws text. The
// list of what was passed over stays quiet, so a clean run prints nothing.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
