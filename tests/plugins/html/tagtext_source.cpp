// The plug-in exports only its three functions, so its text builders are compiled into this test
// program as well, to be checked as the plain functions they are.
#include "plugins/html/Unit_tagtext.cpp"
