#include "LumarestNotepad.h"

int main(int argc, char** argv) {
    return LumarestMain(argc, argv);
}
