/*
 * Builds the find dialog on the shared search dialog by adding an Up and Down direction group to
 * its options row; options() then adds the backward flag to the shared options only while Up is
 * checked.
 */
#include "dialogs/Form_finddialog.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

TFindDialog::TFindDialog(QWidget* parent)
    : TSearchDialog("Find", parent), m_up(new QRadioButton("&Up")), m_down(new QRadioButton("&Down")) {
    auto* direction = new QGroupBox("Direction", this);
    auto* directionRow = new QHBoxLayout(direction);
    directionRow->addWidget(m_up);
    directionRow->addWidget(m_down);
    // Down starts checked, so a new dialog searches towards the end.
    m_down->setChecked(true);
    optionsRow()->addWidget(direction);
    setFixedSize(sizeHint());
}

lumarest::FindOptions TFindDialog::options() const {
    lumarest::FindOptions result = TSearchDialog::options();
    if (m_up->isChecked()) result |= lumarest::FindOption::Backward;
    return result;
}
