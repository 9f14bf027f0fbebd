/*
 * Turns captions into the text a screen reader speaks and sets it as the accessible name of
 * fields, making the preceding label a buddy where Qt allows.
 */
#include "platform/AccessibleNames.h"

#include <QGroupBox>
#include <QLabel>

namespace lumarest {

QString readableCaption(const QString& caption) {
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            // A doubled ampersand keeps one: "Save && Exit" gives "Save & Exit". A lone one, even
            // the last character, is dropped.
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) text += caption[++i];
            continue;
        }
        text += caption[i];
    }
    return text.trimmed();
}

void nameAfterLabel(QWidget* field, QLabel* before, QLabel* after) {
    // Qt looks for a buddy's label among the field's siblings only.
    if (before->parentWidget() == field->parentWidget()) before->setBuddy(field);
    QString name = readableCaption(before->text());
    // Each caption is trimmed, so exactly one blank separates the two.
    if (after) name += QLatin1Char(' ') + readableCaption(after->text());
    field->setAccessibleName(name);
}

void nameAfterGroup(QWidget* field, QGroupBox* group) {
    field->setAccessibleName(readableCaption(group->title()));
}

} // namespace lumarest
