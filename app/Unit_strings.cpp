/*
 * Defines the default open and save dialog filters. Each filter is a sequence of
 * description|patterns pairs, with the patterns separated by "; ".
 */
#include "Unit_strings.h"

const QString DefaultOpenFilter = QStringLiteral(
    "All Files|*.*|Text Files|*.txt; *.1st; *.me|Web Documents|*.htm; *.html; *.shtml; *.jhtml; *.asp; "
    "*.jsp; *.cfm; *cgi; *.pl; *.hta|C/C++ Files|*.h; *.hpp; *.c; *.cpp; *.bpr; *.mak|Pascal/Delphi|*.pas; "
    "*.dpr|Scripts|*.js; *.vb; *.wsp; *.cgi; *.asp; *.pl; *.bat|Batch Files|*.bat|Lumarest Project "
    "Files|*.lpj");

const QString DefaultSaveFilter = QStringLiteral("All Files|*.*");
