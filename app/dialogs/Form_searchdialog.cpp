#include "dialogs/Form_searchdialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TSearchDialog::TSearchDialog(const QString& caption, QWidget* parent)
    : QDialog(parent), m_fields(new QGridLayout), m_optionsRow(new QHBoxLayout), m_buttons(new QVBoxLayout),
      m_findText(new QLineEdit(this)), m_wholeWord(new QCheckBox("Match &whole word only", this)),
      m_matchCase(new QCheckBox("Match &case", this)), m_findNext(new QPushButton("&Find Next", this)),
      m_cancel(new QPushButton("Cancel", this)) {
    setWindowTitle(caption);
    setModal(false);
    auto* findLabel = new QLabel("Fi&nd what:", this);
    findLabel->setBuddy(m_findText);
    m_findText->setMinimumWidth(220);
    m_fields->addWidget(findLabel, 0, 0);
    m_fields->addWidget(m_findText, 0, 1);

    auto* checks = new QVBoxLayout;
    checks->addWidget(m_wholeWord);
    checks->addWidget(m_matchCase);
    checks->addStretch();
    m_optionsRow->addLayout(checks);
    m_optionsRow->addStretch();

    auto* left = new QVBoxLayout;
    left->addLayout(m_fields);
    left->addLayout(m_optionsRow);
    left->addStretch();
    m_buttons->addWidget(m_cancel);
    m_buttons->addStretch();
    auto* whole = new QHBoxLayout(this);
    whole->addLayout(left, 1);
    whole->addLayout(m_buttons);

    m_findNext->setDefault(true);
    addButton(m_findNext, true);
    connect(m_findText, &QLineEdit::textChanged, this, &TSearchDialog::updateButtons);
    connect(m_findNext, &QPushButton::clicked, this, &TSearchDialog::findNextRequested);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel, Esc and the close button all end in done(), which reports the closing once.
    connect(this, &QDialog::finished, this, &TSearchDialog::closed);
}

QString TSearchDialog::findText() const {
    return m_findText->text();
}

void TSearchDialog::setFindText(const QString& text) {
    m_findText->setText(text);
    m_findText->selectAll();
}

void TSearchDialog::showEvent(QShowEvent* event) {
    // The dialog is hidden and shown again, not made anew. A button that had the focus as it was
    // closed would come back as the default one, so that Enter in a field replaced every match or
    // closed the dialog; each opening starts as the standard find and replace dialogs do.
    if (!event->spontaneous()) {
        m_findNext->setDefault(true);
        m_findText->setFocus();
    }
    QDialog::showEvent(event);
}

lumarest::FindOptions TSearchDialog::options() const {
    lumarest::FindOptions result = lumarest::FindOption::None;
    if (m_matchCase->isChecked()) result |= lumarest::FindOption::MatchCase;
    if (m_wholeWord->isChecked()) result |= lumarest::FindOption::WholeWord;
    return result;
}

void TSearchDialog::addButton(QPushButton* button, bool needsFindText) {
    m_buttons->insertWidget(m_buttons->indexOf(m_cancel), button);
    if (needsFindText) m_searchButtons.append(button);
    updateButtons();
}

void TSearchDialog::updateButtons() {
    for (QPushButton* button : m_searchButtons)
        button->setEnabled(!m_findText->text().isEmpty());
}
