#pragma once
#include <QString>
#include <QStringList>

// Command lines of the run-program tool: the placeholders that stand for the current document's
// file, quoting for the POSIX shell, and splitting a parameter text into arguments by the shell's
// quoting rules without running anything.

// Where a command line read so far leaves the shell: outside quotes, inside '...' or "...", or
// right after a backslash that quotes the next character (outside or inside double quotes).
enum class ShellQuote { None, Single, Double, Escaped, DoubleEscaped };

// The three placeholders and what they stand for in a document's full name. "<file>" is the text
// after the last "/", "<path>" the text up to and including it; an untitled document (empty name)
// makes all three empty.
QString placeholderFileName(const QString& documentName);
QString placeholderFile(const QString& documentName);
QString placeholderPath(const QString& documentName);

// Replaces the placeholders "<filename>", "<file>" and "<path>" (case-sensitive) in one pass from
// left to right; what a placeholder puts in is never looked into again. With quoting, the text is
// a shell command line that starts in the given state, each value is quoted for the shell where it
// lands (see quoteForShell), a placeholder whose "<" a backslash quotes stays text, and the state
// is left where the text ends. Without it, values go in as they are.
QString expandPlaceholders(const QString& text, const QString& documentName, ShellQuote* quoting = nullptr);

// A value quoted so that the shell, reading it where the command line is in the given state, takes
// it as exactly this text: outside quotes one single-quoted word, inside double quotes with \ " $ `
// escaped, inside single quotes with ' written as '\''. An empty value gives the empty text. Each
// "<" is written as a quoted \< outside the surrounding quotes, so that the text, expanded again
// (a history entry chosen once more), still gives this value.
QString quoteForShell(const QString& value, ShellQuote state = ShellQuote::None);

// The state after one more character of a command line.
ShellQuote shellQuoteAfter(ShellQuote state, QChar c);

// Splits a parameter text into arguments as the POSIX shell does, with nothing expanded or run:
// blanks (space, tab, line feed) separate; '...', "..." and a backslash quote ("\" inside double
// quotes only before \ " $ ` and a line feed); "$", "`", ";", "|", "&" and "*" are plain
// characters. A quote left open runs to the end of the text; a final lone backslash is kept.
QStringList splitShellWords(const QString& text);
