// Lumarest: a hook for the program's tests into the editing surface.
#ifndef LUMARESTTESTHOOKS_H
#define LUMARESTTESTHOOKS_H

#include <Qsci/qsciglobal.h>

// The longest stretch of a run of one style looked at at once when a line is laid out or drawn,
// in bytes (4096 unless set); a value past the length of any line lays lines out and draws them
// as the stock library does.
extern "C" QSCINTILLA_EXPORT void lumarest_qsci_set_longest_run(int bytes);

#endif
