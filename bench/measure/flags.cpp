// flags.cpp -- the measurers' command lines: --NAME VALUE pairs and bare --NAME switches
#include "measure.h"

#include <string.h>

#include <filesystem>

int read_flags(int argc, char **argv, int first, const Flag *flags, int count)
{
    for (int i = first; i < argc; i++) {
        const Flag *flag = NULL;
        for (int f = 0; f < count && !flag; f++)
            if (!strcmp(argv[i], flags[f].name))
                flag = &flags[f];
        if (!flag)
            return 0;
        if (flag->on) {
            *flag->on = 1;
            continue;
        }
        if (i + 1 >= argc)
            return 0;
        // The measurers start programs in folders of their own: a path given relative to here
        // is made absolute first.
        *flag->value = flag->path ? std::filesystem::absolute(argv[++i]).string() : std::string(argv[++i]);
    }
    return 1;
}
