/*
 * Hands the command line to RivoraMain and returns its code.
 */
#include "shell/Shell.h"

int main(int argc, char** argv) { return RivoraMain(argc, argv); }
