#include "ui/FR_StandaloneSending.h"

#include "core/Umsgroutines.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "devices/Udevicecodes.h"
#include "devices/forms/FR_Sending.h"
#include "ui/FR_Preview.h"
#include "ui/FR_TextProperties.h"
#include "ui/logic/Uinstantframe.h"

#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString Section = QStringLiteral("fStandaloneSending");
}

TfStandaloneSending::TfStandaloneSending(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("fStandaloneSending"));
    MarkSelfTranslating(this);

    FPreview = std::make_unique<TfPreview>(this);
    FSending = std::make_unique<TfSending>(this, &FComposition, dcComposition);
    FTextProperties = std::make_unique<TfTextProperties>(this);
    AdoptDisplaySettings(FComposition, DM->Composition);
    FComposition.AddSpot();

    pcInstant = new QTabWidget(this);
    pcInstant->setObjectName(QStringLiteral("pcInstant"));
    tsCreating = new QWidget(pcInstant);
    tsCreating->setObjectName(QStringLiteral("tsCreating"));
    tsSending = new QWidget(pcInstant);
    tsSending->setObjectName(QStringLiteral("tsSending"));
    pcInstant->addTab(tsCreating, QString());
    pcInstant->addTab(tsSending, QString());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcInstant);

    // The text at the top, the still frame below it.
    Splitter = new QSplitter(Qt::Vertical, tsCreating);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    (new QVBoxLayout(tsCreating))->addWidget(Splitter);
    FPreview->SetPlayerVisible(false);
    FTextProperties->FillFontList();
    Splitter->addWidget(FTextProperties.get());
    Splitter->addWidget(FPreview.get());
    Splitter->setStretchFactor(1, 1);
    FTextProperties->OnChange = [this](QObject *sender) { TextChanged(sender); };
    FTextProperties->LoadSettings(DM->Generator->Creation->Text1);
    DM->Generator->Creation->ContentKind = eckText;

    // Docked, the sending window is a page and translates itself.
    FSending->setParent(tsSending, Qt::Widget);
    MarkSelfTranslating(FSending.get());
    (new QVBoxLayout(tsSending))->addWidget(FSending.get());
    FSending->show();
    connect(FSending.get(), &TfSending::SendingChanged, this, [this](bool sending) {
        if (!sending)
            SendingEnded();
        emit SendingChanged(sending);
    });
    ApplyLanguage();
}

TfStandaloneSending::~TfStandaloneSending() = default;

void TfStandaloneSending::Refresh()
{
    FTextProperties->LoadSettings(DM->Generator->Creation->Text1);
    Regenerate();
}

void TfStandaloneSending::ApplyLanguage()
{
    TranslateControl(DM->LanguageChanger, this, Section);
    FPreview->ApplyLanguage();
    FTextProperties->ApplyLanguage();
    FTextProperties->RefreshColorBoxes();
    FSending->ApplyLanguage();
}

void TfStandaloneSending::RefreshDisplays()
{
    FSending->FillDisplayList();
}

void TfStandaloneSending::ClearPreview()
{
    // The sender reads the page's composition until it ends; the size cannot change meanwhile.
    if (!IsSending())
        ResetInstantSpot(FComposition, DM->Composition);
    // The preview shows pictures rather than a spot, so black is a picture of the display's size.
    const TSizeHelper &size = DM->Composition.Size;
    FPicture = TBitmap24(size.PixelWidth, size.PixelHeight);
    FPreview->ShowBitmap(FPicture);
}

void TfStandaloneSending::TextChanged(QObject *)
{
    Regenerate();
}

bool TfStandaloneSending::IsSending() const
{
    return FSending->IsSending();
}

void TfStandaloneSending::Regenerate()
{
    // A panel that cannot store its values leaves the previous picture and frame in place.
    if (const uint8_t code = FTextProperties->StoreSettings(); code != ercSuccess) {
        ShowErrorCodeMessage(code);
        return;
    }
    const bool sending = IsSending();
    FFrameStale = sending;
    const uint8_t code =
        RegenerateInstantFrame(*DM->Generator, FComposition, DM->Composition, sending, FPicture);
    FPreview->ShowBitmap(FPicture);
    if (code != ercSuccess)
        ShowErrorCodeMessage(code);
}

void TfStandaloneSending::SendingEnded()
{
    // What is shown is what the next upload sends.
    if (FFrameStale)
        Regenerate();
}
