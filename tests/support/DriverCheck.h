// Every test binary that can drive dialogs runs with a check: a test whose
// test driver ends with problems (dialogs or boxes without a script, dialogs
// left open, steps on controls that are not there) fails, with each problem
// as a failure where the driver ended.
#pragma once

// The running test provokes driver problems on purpose and reads them
// itself; they do not fail it.
void ExpectDriverProblems();

// Installs the check; the test binaries' main does this before the tests run.
void InstallDriverCheck();
