/*
 * Builds the extractor dialog and gives the derived extractors the helpers they report through.
 * The constructor lays out a grey scroll area holding a TPreviewImage, the information line, the
 * progress bar and a hidden Cancel button, then shows a black picture of the generator's size. On
 * the first show only, showEvent centres the content and starts a single-shot timer that calls the
 * derived Extract. Each shown picture is kept in m_content, because the preview image holds only a
 * pointer to it.
 */
#include "ui/FR_SimpleContentExtractor.h"

#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "generation/Uteffectgenerator.h"
#include "ui/FR_Preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int StartDelayMs = 500;
constexpr int ContentWidth = 400;
constexpr int ContentHeight = 200;
} // namespace

TfSimpleContentExtractor::TfSimpleContentExtractor(QWidget *owner, TEffectGenerator &generator)
    : QDialog(owner), m_generator(generator)
{
    setObjectName(QStringLiteral("fSimpleContentExtractor"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    sbContent = new QScrollArea(this);
    sbContent->setObjectName(QStringLiteral("sbContent"));
    sbContent->setAlignment(Qt::AlignCenter);
    // The scroll area does not stretch the image widget to its viewport; a picture larger than the
    // viewport is scrolled instead.
    sbContent->setWidgetResizable(false);
    sbContent->setMinimumSize(ContentWidth, ContentHeight);
    QPalette grey = sbContent->palette();
    grey.setColor(QPalette::Window, Qt::gray);
    sbContent->viewport()->setPalette(grey);
    // Without auto fill, the viewport would not paint the grey of its palette around a smaller
    // picture.
    sbContent->viewport()->setAutoFillBackground(true);
    imContent = new TPreviewImage;
    imContent->setObjectName(QStringLiteral("imContent"));
    sbContent->setWidget(imContent);
    layout->addWidget(sbContent, 1);

    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    layout->addWidget(lbInfo);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    SetProgressRange(0);
    layout->addWidget(pbProgress);

    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With auto default off, pressing Enter does not trigger Cancel while the dialog runs.
    btnCancel->setAutoDefault(false);
    btnCancel->hide();
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(btnCancel);
    row->addStretch(1);
    layout->addLayout(row);

    // The content shows black at the display's size until the first frame arrives.
    TBitmap24 empty;
    m_generator.SizeBitmap(empty);
    ShowContent(empty);

    m_startTimer.setSingleShot(true);
    m_startTimer.setTimerType(Qt::PreciseTimer);
    m_startTimer.setInterval(StartDelayMs);
    // Extract runs from the event loop after the delay, so the dialog has been shown and painted
    // before the work starts.
    connect(&m_startTimer, &QTimer::timeout, this, [this] { Extract(); });
    if (DM)
        TranslateControl(DM->LanguageChanger, this, objectName());
}

void TfSimpleContentExtractor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    PlaceContent();
    // Once: showing the dialog again does not start a second extraction.
    if (!m_started) {
        m_started = true;
        m_startTimer.start();
    }
}

void TfSimpleContentExtractor::ShowContent(const TBitmap24 &picture)
{
    m_content = picture.ToImage();
    // The image is kept in a member so that the pointer handed to imContent stays valid after this
    // method returns.
    imContent->SetImage(&m_content);
}

void TfSimpleContentExtractor::PlaceContent()
{
    const QSize content = imContent->size();
    const QSize client = sbContent->viewport()->size();
    // Half the overflow in each direction centres a picture larger than the viewport. For a
    // smaller one the value is negative, and the scroll bar clamps it to 0. For example, an
    // 800-pixel-wide picture in a 400-pixel viewport scrolls to 200.
    sbContent->horizontalScrollBar()->setValue((content.width() - client.width()) / 2);
    sbContent->verticalScrollBar()->setValue((content.height() - client.height()) / 2);
}

void TfSimpleContentExtractor::SetInfo(const QString &text)
{
    lbInfo->setText(text);
}

void TfSimpleContentExtractor::SetProgressRange(int maximum)
{
    // Never 0 to 0, which would show a busy bar instead of the progress.
    pbProgress->setRange(0, std::max(maximum, 1));
    pbProgress->setValue(0);
}

void TfSimpleContentExtractor::SetProgressMaximum(int maximum)
{
    pbProgress->setMaximum(std::max(maximum, 1));
}

void TfSimpleContentExtractor::SetProgress(int position)
{
    // A position past the maximum is held at the maximum, so counting beyond the range still shows
    // a full bar.
    pbProgress->setValue(std::min(position, pbProgress->maximum()));
}
