/*
 * Hands the command line to RunTests and returns its result.
 */
#include "support/Run.h"

int main(int argc, char** argv) { return RunTests(argc, argv); }
