// Records how it was started: the working folder, then one argument a line.
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    FILE* out = std::fopen(argv[1], "w");
    if (!out)
        return 1;
    char folder[4096];
    std::fprintf(out, "%s\n", getcwd(folder, sizeof folder) ? folder : "?");
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    return 0;
}
