/*
 * Entry point: the shared runner's result becomes the exit code.
 */
#include "tests/support/gtestmain.h"

int main(int argc, char** argv) { return testsupport::runAllTests(argc, argv); }
