/*
 * Edits one spot in a modal dialog. The constructor lays out up to four caption-and-field rows,
 * shows only those the composition mode calls for, loads the spot's values and aligns the fields.
 * acOkExecute checks the repeat count when its row is shown, writes every field back into the
 * spot, and marks the spot modified only if a value differed. With a null spot the dialog still
 * opens, reports the error each time it is shown, and refuses OK.
 */
#include "ui/FR_SpotEdit.h"

#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/Unumberfields.h"
#include "core/Utcomposition.h"
#include "core/Utspot.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// This limit caps typing and also cuts the loaded name, so a longer stored name is shortened when
// OK writes it back.
constexpr int NameMaxLength = 30;
// The text shown when the dialog is opened without a spot, in every language.
const char NoSpotText[] = "poważny błąd";

// Puts a named caption and its field side by side with no margins; the field is reparented into
// the row and takes the spare width.
QWidget *MakePage(QWidget *parent, const char *name, const char *labelName, QWidget *field)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QString::fromLatin1(name));
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(page);
    label->setObjectName(QString::fromLatin1(labelName));
    layout->addWidget(label);
    field->setParent(page);
    layout->addWidget(field, 1);
    return page;
}
} // namespace

TfSpotEdit::TfSpotEdit(QWidget *owner, TSpot *spot, uint8_t mode) : QDialog(owner), m_spot(spot)
{
    setObjectName(QStringLiteral("fSpotEdit"));
    auto *outer = new QVBoxLayout(this);
    edName = new QLineEdit;
    edName->setObjectName(QStringLiteral("edName"));
    edName->setMaxLength(NameMaxLength);
    edName->setMinimumWidth(220);
    outer->addWidget(MakePage(this, "pName", "Label1", edName));

    edRepeats = new QLineEdit;
    edRepeats->setObjectName(QStringLiteral("edRepeats"));
    // The validator accepts only digits, including an empty text. Range and emptiness are left to
    // CheckRepeatCountField.
    edRepeats->setMaxLength(5);
    edRepeats->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edRepeats));
    pRepeats = MakePage(this, "pRepeats", "Label2", edRepeats);
    outer->addWidget(pRepeats);

    dtpTime = new QTimeEdit;
    dtpTime->setObjectName(QStringLiteral("dtpTime"));
    dtpTime->setDisplayFormat(QStringLiteral("HH:mm"));
    pTime = MakePage(this, "pTime", "Label3", dtpTime);
    outer->addWidget(pTime);
    cbDay = new QComboBox;
    cbDay->setObjectName(QStringLiteral("cbDay"));
    // The combo index is the spot's Day value, 0 to 6.
    for (int day = 0; day < 7; ++day)
        cbDay->addItem(WeekDayNames(day));
    pDay = MakePage(this, "pDay", "Label4", cbDay);
    outer->addWidget(pDay);
    outer->addStretch(1);

    QAction *acOk = MakeAction(this, "acOk");
    QAction *acCancel = MakeAction(this, "acCancel");
    connect(acOk, &QAction::triggered, this, &TfSpotEdit::acOkExecute);
    connect(acCancel, &QAction::triggered, this, &QDialog::reject);
    // Enter in any field is OK.
    outer->addLayout(MakeButtonRow(this, {{"btnOk", acOk}, {"btnCancel", acCancel}}, acOk));

    // Automatic mode shows the repeat count, daily mode the time, and weekly mode the time and the
    // day. Any other mode shows only the name.
    pRepeats->setVisible(mode == ecmAutomatic);
    pTime->setVisible(mode == ecmDaily || mode == ecmWeekly);
    pDay->setVisible(mode == ecmWeekly);
    if (m_spot) {
        edName->setText(m_spot->Name.left(NameMaxLength));
        edRepeats->setText(QString::number(m_spot->RepeatCount));
        // Out-of-range stored values are folded: a day of 9 shows as day 0, hour 25 as 1, and
        // minute 75 as 15.
        cbDay->setCurrentIndex(m_spot->Day < 7 ? m_spot->Day : 0);
        dtpTime->setTime(QTime(m_spot->Hour % 24, m_spot->Minute % 60));
    }
    if (DM)
        TranslateControl(DM->LanguageChanger, this, QStringLiteral("fSpotEdit"));
    // The fields start in one column, after the widest caption shown; the captions are the
    // window's only labels.
    const QList<QLabel *> captions = findChildren<QLabel *>();
    // Only captions of shown rows set the width, but every caption gets it, so the fields of the
    // visible rows line up.
    int widest = 0;
    for (const QLabel *caption : captions)
        if (caption->isVisibleTo(this))
            widest = std::max(widest, caption->sizeHint().width());
    for (QLabel *caption : captions)
        caption->setMinimumWidth(widest);
}

void TfSpotEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_spot)
        ShowErrorMessage(QString::fromUtf8(NoSpotText));
}

void TfSpotEdit::acOkExecute()
{
    if (!m_spot) {
        ShowErrorMessage(QString::fromUtf8(NoSpotText));
        return;
    }
    // Starting from the stored count keeps it when the repeat row is hidden.
    uint16_t repeats = m_spot->RepeatCount;
    // Outside automatic mode the repeat count is not shown, so it stays as it is.
    if (pRepeats->isVisibleTo(this)) {
        // A nonzero message number means the text was rejected, and repeats is not written back.
        if (const int message = CheckRepeatCountField(edRepeats->text(), repeats)) {
            ShowErrorMessage(LngMessages[message]);
            edRepeats->setFocus();
            return;
        }
    }
    // Day and time are written back even when their rows are hidden. A stored day of 9 thus comes
    // back as 0 and counts as a change.
    const uint8_t day = uint8_t(cbDay->currentIndex());
    const QTime time = dtpTime->time();
    const bool changed = m_spot->Name != edName->text() || m_spot->RepeatCount != repeats ||
                         m_spot->Day != day || m_spot->Hour != time.hour() || m_spot->Minute != time.minute();
    m_spot->Name = edName->text();
    m_spot->RepeatCount = repeats;
    m_spot->Day = day;
    m_spot->Hour = uint8_t(time.hour());
    m_spot->Minute = uint8_t(time.minute());
    // The composition asks to be saved for an edited spot as for changed frames.
    if (changed)
        m_spot->SetModified();
    accept();
}
