#pragma once

// The program's entry point, callable in-process so tests can drive a whole start and read its
// exit code: 0 after a normal run, -1 when a required data file cannot be loaded.
int LumarestMain(int argc, char** argv);
