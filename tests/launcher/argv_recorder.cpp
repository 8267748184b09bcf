// Started by the launcher in tests: writes its working folder and arguments, one a line, to the
// file named by KOBRITE_ARGV_OUT.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* out = std::getenv("KOBRITE_ARGV_OUT");
    if (!out)
        return 1;
    FILE* f = std::fopen(out, "w");
    if (!f)
        return 1;
    char cwd[4096];
    std::fprintf(f, "%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
    for (int i = 1; i < argc; ++i)
        std::fprintf(f, "%s\n", argv[i]);
    std::fclose(f);
    return 0;
}
