// The main of every test binary (riv_test links one of two).
#pragma once

// Runs the tests given on the command line. A binary without any test fails:
// a test meant for one build belongs to that build alone (riv_test's
// DESKTOP_ONLY and HANDHELD_ONLY), not to an entry that passes having run nothing.
int RunTests(int argc, char** argv);
