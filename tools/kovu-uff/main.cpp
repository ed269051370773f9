/*
 * Prints a fixed message to stderr and exits with status 2.
 */
#include <cstdio>

int main(int argc, char** argv)
{
    std::fprintf(stderr, "kovu-uff: not available yet\n");
    return 2;
}
