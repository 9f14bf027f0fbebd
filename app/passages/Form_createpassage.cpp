/*
 * Dialog that stores a passage. The constructor builds the widgets, then FormCreate fills the name
 * list. Each edit of the name, and each drop-down of its list, reruns PassageNameChange: it
 * enables the button and repaints the indicator only when validity flips. The indicator is a plain
 * widget drawn from this form's event filter. btnOKClick checks the name again, asks before
 * overwriting or storing empty text, and closes with mrOk only after SavePassage succeeds.
 */
#include "passages/Form_createpassage.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

#include "Unit_tools.h"
#include "passages/Unit_passages.h"
#include "platform/AccessibleNames.h"
#include "platform/DropDownField.h"
#include "platform/RichEdit.h"

// Set by each constructor. The destructor clears it only while it still points at that instance.
TCreatePassage* CreatePassage = nullptr;

namespace {

// An editable combo box that tells when its list drops down.
class PassageNameBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Empty unless assigned; showPopup calls it only when set.
    std::function<void()> onDropDown;

    void showPopup() override {
        // Runs before the list opens, so the name check runs on every drop-down as well as on
        // every edit.
        if (onDropDown) onDropDown();
        QComboBox::showPopup();
    }
};

QLabel* label(QWidget* dialog, const char* caption, int left, int top) {
    auto* text = new QLabel(QLatin1String(caption), dialog);
    text->move(left, top);
    // Only a position is given, so the label is sized to its caption here.
    text->adjustSize();
    return text;
}

} // namespace

TCreatePassage::TCreatePassage(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Create new passage."),
                QStringLiteral("Here you can create new and overwrite old passages."), 445, 276) {
    CreatePassage = this;
    Label1 = label(this, "Passage content: ", 12, 62);
    PassageContent = new QPlainTextEdit(this);
    PassageContent->setObjectName(QStringLiteral("PassageContent"));
    PassageContent->setGeometry(12, 78, 421, 126);
    PassageContent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Return makes a new line; Tab goes on to the name.
    PassageContent->setTabChangesFocus(true);
    lumarest::nameAfterLabel(PassageContent, Label1);

    Label2 = label(this, "Passage name: ", 12, 217);
    auto* nameBox = new PassageNameBox(this);
    nameBox->setObjectName(QStringLiteral("PassageName"));
    // The existing names are offered to choose; a typed name is stored as typed.
    lumarest::makeEditableDropDown(nameBox);
    nameBox->setGeometry(100, 213, 302, 21);
    // PassageName is assigned just below, before any drop-down can call this.
    nameBox->onDropDown = [this] { PassageNameChange(PassageName); };
    PassageName = nameBox;
    lumarest::nameAfterLabel(PassageName, Label2);

    PsgStatus = new QWidget(this);
    PsgStatus->setObjectName(QStringLiteral("PsgStatus"));
    PsgStatus->setGeometry(412, 213, 21, 21);
    // Paint events of the indicator reach eventFilter, which draws them through PsgStatusPaint.
    PsgStatus->installEventFilter(this);

    LumarestButton2 = new TLumarestButton(this);
    LumarestButton2->setObjectName(QStringLiteral("LumarestButton2"));
    LumarestButton2->setText(QStringLiteral("&Cancel"));
    LumarestButton2->setGeometry(265, 245, 80, 23);
    LumarestButton2->setModalResult(mrCancel);
    LumarestButton2->setCancel(true);
    btnOK = new TLumarestButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setText(QStringLiteral("&Create Passage"));
    btnOK->setGeometry(353, 245, 80, 23);
    btnOK->setDefault(true);
    // Stays disabled until PassageNameChange finds a valid name.
    btnOK->setEnabled(false);

    setTabOrder(PassageContent, PassageName);
    setTabOrder(PassageName, LumarestButton2);
    setTabOrder(LumarestButton2, btnOK);
    PassageContent->setFocus();

    connect(PassageName, &QComboBox::editTextChanged, this, [this] { PassageNameChange(PassageName); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(btnOK); });

    // Runs last, once PassageName and PassageContent exist, because it fills the one and sets the
    // font of the other.
    FormCreate(this);
}

TCreatePassage::~TCreatePassage() {
    if (CreatePassage == this) CreatePassage = nullptr;
}

void TCreatePassage::FormCreate(QObject*) {
    QStringList names;
    ListPassages(names);
    PassageName->addItems(names);
    // After addItems the first name would be current; this leaves no name chosen and the field
    // empty.
    PassageName->setCurrentIndex(-1);
    PassageName->clearEditText();
    // The editor's font face; size and style stay the dialog's.
    QFont contentFont = PassageContent->font();
    contentFont.setFamily(GetEditor()->font().family());
    PassageContent->setFont(contentFont);
}

void TCreatePassage::PassageNameChange(QObject*) {
    const bool valid = IsValidPassageName(PassageName->currentText());
    // LastNameValid starts false, so the first valid name repaints. Going from "a" to "ab" (both
    // valid) does not, because the indicator works out validity itself when it paints.
    if (valid != LastNameValid) PsgStatus->update();
    LastNameValid = valid;
    btnOK->setEnabled(valid);
}

void TCreatePassage::PsgStatusPaint(QObject*) {
    QPainter canvas(PsgStatus);
    // Clears the whole 21 by 21 widget first, so a tick never shows over an old cross.
    canvas.fillRect(PsgStatus->rect(), lumarest::colorFromValue(clBtnFace));
    if (IsValidPassageName(PassageName->currentText())) {
        canvas.setPen(QPen(QColor(0, 128, 0), 2));
        canvas.drawPolyline(QPolygon({{2, 9}, {7, 15}, {20, 1}}));
    } else {
        canvas.setPen(QPen(QColor(255, 0, 0), 2));
        canvas.drawLine(2, 2, 19, 19);
        canvas.drawLine(19, 2, 2, 19);
    }
}

void TCreatePassage::btnOKClick(QObject*) {
    const QString name = PassageName->currentText();
    // Checked first so an empty name gets its own message, though IsValidPassageName would refuse
    // it as well.
    if (name.isEmpty()) {
        ShowMessageBox("Please etner a passage name!", "No name specified!", MB_OK | MB_ICONERROR);
        return;
    }
    if (!IsValidPassageName(name)) {
        ShowMessageBox(
            "There is something wrong with the passage name your have specified.  Makse sure you have "
            "not used any of the charactors you can't use in a normal file name and try again!",
            "Passage name invalid!", MB_OK | MB_ICONERROR);
        return;
    }
    // The question appears only when the file exists. Any answer but Yes leaves the dialog open
    // with its text.
    if (PassageExists(name) &&
        ShowMessageBox("A passage with the same name already exists.  Would you like to overwrite it?",
                       "Overwrite existing passage?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const QString content = PassageContent->toPlainText();
    if (content.isEmpty() &&
        ShowMessageBox("This passage is empty.  Are you sure you want to create an empty passage?",
                       "Create empty passage?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // SavePassage reports its own failure; the dialog then stays open.
    if (SavePassage(name, content)) done(mrOk);
}

bool TCreatePassage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PsgStatus && event->type() == QEvent::Paint) {
        PsgStatusPaint(PsgStatus);
        // Returning true keeps the indicator's paint event from going further. Every other event
        // goes to TBaseForm.
        return true;
    }
    return TBaseForm::eventFilter(watched, event);
}
