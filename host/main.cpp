/*
 * Hands the command line to KovuMain and returns its result as the exit code.
 */
#include "Kovu.h"

int main(int argc, char** argv) { return KovuMain(argc, argv); }
