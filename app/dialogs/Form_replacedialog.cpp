/*
 * Extends the shared search dialog with a second field row for the replacement text and with
 * Replace and Replace All buttons. Both buttons count as search buttons, so they are enabled only
 * while a find text exists, and they report their clicks only through the two signals.
 */
#include "dialogs/Form_replacedialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TReplaceDialog::TReplaceDialog(QWidget* parent)
    : TSearchDialog("Replace", parent), m_replaceText(new QLineEdit(this)),
      m_replace(new QPushButton("&Replace", this)), m_replaceAll(new QPushButton("Replace &All", this)) {
    auto* replaceLabel = new QLabel("Re&place with:", this);
    replaceLabel->setBuddy(m_replaceText);
    // Row 1 lies under the find text, which the shared dialog keeps in row 0.
    fields()->addWidget(replaceLabel, 1, 0);
    fields()->addWidget(m_replaceText, 1, 1);
    addButton(m_replace, true);
    addButton(m_replaceAll, true);
    connect(m_replace, &QPushButton::clicked, this, &TReplaceDialog::replaceRequested);
    connect(m_replaceAll, &QPushButton::clicked, this, &TReplaceDialog::replaceAllRequested);
    // Tab goes down the fields, through the options and then the buttons, top to bottom.
    const QList<QWidget*> tabOrder = {findTextEdit(),   m_replaceText, wholeWordBox(), matchCaseBox(),
                                      findNextButton(), m_replace,     m_replaceAll,   cancelButton()};
    // Each widget is linked to the next one in the list, so eight widgets give seven links.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // The size is fixed after every control is added, so that the size hint covers all of them.
    setFixedSize(sizeHint());
}

QString TReplaceDialog::replaceText() const {
    return m_replaceText->text();
}

void TReplaceDialog::setReplaceText(const QString& text) {
    m_replaceText->setText(text);
}
