#pragma once
// The program's own accessibility interfaces for line edits (the dialogs' fields, editable combo boxes)
// and plain text fields, in place of Qt's: they answer a screen reader's questions about words, sentences
// and lines through TextBoundaries, which stops at the text's ends where Qt's own search goes on for ever.

namespace lumarest {

// Makes every line edit and plain text field of the application answer through our interface; called once at
// start-up, before any window is shown to an accessibility client.
void installTextFieldAccessibility();

} // namespace lumarest
