// main of the test binaries that can drive dialogs: with the driver check.
#include "support/DriverCheck.h"
#include "support/Run.h"

int main(int argc, char** argv) {
    InstallDriverCheck();
    return RunTests(argc, argv);
}
