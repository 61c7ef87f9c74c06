/*
 * Starts the handheld program and returns its result as exit code.
 */
#include "handheld/Handheld.h"

int main(int argc, char** argv) { return RivomoMain(argc, argv); }
