/*
 * Builds the borderless progress dialog and, once it is shown, reads the composition while the
 * loader reports back through the ICompoLoadProgress calls. showEvent centres the dialog and
 * starts a single-shot timer. Its timeout runs LoadComposition, which hands this dialog to the
 * free LoadComposition as the progress listener and ends the dialog with the loader's result.
 * SpotsCounted and SpotStarted set the ranges of the two bars, FrameRead and SpotRead advance
 * them, and each lets painting run so the bars move during the read.
 */
#include "core/forms/FR_CompoLoad.h"

#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {
constexpr int StartDelayMs = 500;
constexpr int NameWidth = 360;

QLabel *AddLabel(QWidget *parent, QLayout *layout, const char *name, bool blue)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    if (blue)
        label->setStyleSheet(QStringLiteral("color: blue;"));
    layout->addWidget(label);
    return label;
}

QProgressBar *AddBar(QWidget *parent, QLayout *layout, const char *name)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setValue(0);
    bar->setTextVisible(false);
    layout->addWidget(bar);
    return bar;
}

// QProgressBar takes int values, so a count above INT_MAX is capped: 3,000,000,000 frames give a
// range of 2,147,483,647, not a negative number.
int BarValue(uint32_t count)
{
    return int(std::min<uint32_t>(count, INT_MAX));
}
} // namespace

TfCompoLoad::TfCompoLoad(QWidget *owner, const QString &fileName, TComposition &composition)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), m_fileName(fileName), m_composition(composition)
{
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    outer->addWidget(panel);
    auto *layout = new QVBoxLayout(panel);
    lbCompoCaption = AddLabel(panel, layout, "lbCompoCaption", false);
    lbCompoName = AddLabel(panel, layout, "lbCompoName", true);
    lbCompoName->setFixedWidth(NameWidth);
    lbSpotCaption = AddLabel(panel, layout, "lbSpotCaption", false);
    lbSpot = AddLabel(panel, layout, "lbSpot", true);
    pbSpots = AddBar(panel, layout, "pbSpots");
    pbFrames = AddBar(panel, layout, "pbFrames");

    m_startTimer.setSingleShot(true);
    m_startTimer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5% early
    m_startTimer.setInterval(StartDelayMs);
    connect(&m_startTimer, &QTimer::timeout, this, &TfCompoLoad::LoadComposition);
    if (DM)
        TranslateControl(DM->LanguageChanger, this, QStringLiteral("fCompoLoad"));
}

void TfCompoLoad::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    // The timer starts again on every show, so the read runs later from the event loop and not
    // inside showEvent, once the dialog is on screen.
    m_startTimer.start();
}

void TfCompoLoad::LoadComposition()
{
    // The name is cut in the middle to the label's fixed 360 pixels so the label keeps its width;
    // Repaint shows it before the read blocks.
    lbCompoName->setText(lbCompoName->fontMetrics().elidedText(m_fileName, Qt::ElideMiddle, NameWidth));
    Repaint();
    // The global loader, not this method: the qualifier is needed because the member has the same
    // name. done ends exec() with 1 or 2.
    const bool ok = ::LoadComposition(m_composition, m_fileName, this);
    done(ok ? LoadSucceeded : LoadFailed);
}

void TfCompoLoad::SpotsCounted(uint32_t spotCount)
{
    // A new spot total also resets the spot bar to empty.
    pbSpots->setRange(0, BarValue(spotCount));
    pbSpots->setValue(0);
    Repaint();
}

void TfCompoLoad::SpotStarted(const TSpot &spot, uint32_t frameCount)
{
    pbFrames->setRange(0, BarValue(frameCount));
    pbFrames->setValue(0);
    lbSpot->setText(SpotProgressText(spot, frameCount));
    Repaint();
}

void TfCompoLoad::FrameRead(uint32_t framesRead)
{
    pbFrames->setValue(BarValue(framesRead));
    Repaint();
}

void TfCompoLoad::SpotRead(uint32_t spotsRead)
{
    pbSpots->setValue(BarValue(spotsRead));
    Repaint();
}

void TfCompoLoad::Repaint()
{
    // Only painting runs meanwhile: the operator cannot act while the composition is read.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
