/*
 * Puts the first settings in place, then runs the program and returns its exit code.
 */
#include "LumarestNotepad.h"

int main(int argc, char** argv) {
    InstallInitialSettings();
    return LumarestMain(argc, argv);
}
