// Records how it was started: the working folder, the application-data
// variable, then one argument a line. It writes a scratch file and renames
// it, so a reader never sees half the record.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    std::string scratch = std::string(argv[1]) + ".part";
    FILE* out = std::fopen(scratch.c_str(), "w");
    if (!out)
        return 1;
    char folder[4096];
    const char* data = std::getenv("XDG_DATA_HOME");
    std::fprintf(out, "%s\n%s\n", getcwd(folder, sizeof folder) ? folder : "?", data ? data : "");
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    return std::rename(scratch.c_str(), argv[1]) == 0 ? 0 : 1;
}
