#pragma once
#include <QString>

class QGroupBox;
class QLabel;
class QWidget;

namespace lumarest {

// A caption as a screen reader should say it: the "&" that marks a mnemonic taken out ("&&" stays
// one "&") and the blanks at both ends trimmed.
QString readableCaption(const QString& caption);

// Names a field after the label a sighted user reads before it, and the label after it when the
// field stands inside a sentence ("Backup every " [field] "secconds."): the label becomes the
// field's buddy, so screen readers learn which label is the field's, and the field's accessible
// name is the labels' text. Qt names a buddy from its label only for some kinds of field (not
// lists) and keeps the label's trailing blanks, so the name is set here for every kind.
void nameAfterLabel(QWidget* field, QLabel* before, QLabel* after = nullptr);

// Names the only field of a group box after the box's title, which is all a sighted user reads
// beside it.
void nameAfterGroup(QWidget* field, QGroupBox* group);

} // namespace lumarest
