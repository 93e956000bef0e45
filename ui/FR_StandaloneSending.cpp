#include "ui/FR_StandaloneSending.h"

#include "core/Umsgroutines.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "devices/Udevicecodes.h"
#include "devices/forms/FR_Sending.h"
#include "generation/Uteffectgenerator.h"
#include "ui/FR_Preview.h"
#include "ui/FR_TextProperties.h"
#include "ui/Ufirstshow.h"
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
    AdoptDisplaySettings(FComposition, DM->Composition);
    FComposition.AddSpot();
    DM->Generator->Creation->ContentKind = eckText;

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
    new QVBoxLayout(tsSending);
    ApplyLanguage();
    // The panels wait until the page is first seen or asked for.
    CallOnFirstShow(this, [this] { BuildPanels(); });
}

void TfStandaloneSending::BuildPanels()
{
    if (FTextProperties)
        return;
    FPreview = std::make_unique<TfPreview>(this);
    FSending = std::make_unique<TfSending>(this, &FComposition, dcComposition);
    FTextProperties = std::make_unique<TfTextProperties>(this);

    FPreview->SetPlayerVisible(false);
    FTextProperties->FillFontList();
    Splitter->addWidget(FTextProperties.get());
    Splitter->addWidget(FPreview.get());
    Splitter->setStretchFactor(1, 1);
    FTextProperties->OnChange = [this](QObject *sender) { TextChanged(sender); };
    FTextProperties->LoadSettings(DM->Generator->Creation->Text1);
    if (!FPicture.IsEmpty())
        FPreview->ShowBitmap(FPicture);

    // Docked, the sending window is a page and translates itself.
    FSending->setParent(tsSending, Qt::Widget);
    MarkSelfTranslating(FSending.get());
    tsSending->layout()->addWidget(FSending.get());
    connect(FSending.get(), &TfSending::SendingChanged, this, [this](bool sending) {
        if (!sending)
            SendingEnded();
        emit SendingChanged(sending);
    });
    for (QWidget *panel : {static_cast<QWidget *>(FTextProperties.get()),
                           static_cast<QWidget *>(FPreview.get()), static_cast<QWidget *>(FSending.get())})
        panel->show();
    ApplyLanguage();
}

TfTextProperties &TfStandaloneSending::TextPanel()
{
    BuildPanels();
    return *FTextProperties;
}

TfPreview &TfStandaloneSending::Preview()
{
    BuildPanels();
    return *FPreview;
}

TfStandaloneSending::~TfStandaloneSending() = default;

void TfStandaloneSending::Refresh()
{
    TextPanel().LoadSettings(DM->Generator->Creation->Text1);
    Regenerate();
}

void TfStandaloneSending::ApplyLanguage()
{
    TranslateControl(DM->LanguageChanger, this, Section);
    // Panels not built yet take the language when they are.
    if (!FTextProperties)
        return;
    FPreview->ApplyLanguage();
    FTextProperties->ApplyLanguage();
    FTextProperties->RefreshColorBoxes();
    FSending->ApplyLanguage();
}

void TfStandaloneSending::RefreshDisplays()
{
    // A sending window built later fills its list then.
    if (FSending)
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
    if (FPreview)
        FPreview->ShowBitmap(FPicture);
}

void TfStandaloneSending::TextChanged(QObject *)
{
    Regenerate();
}

bool TfStandaloneSending::IsSending() const
{
    return FSending && FSending->IsSending();
}

void TfStandaloneSending::Regenerate()
{
    // A panel that cannot store its values leaves the previous picture and frame in place.
    if (const uint8_t code = TextPanel().StoreSettings(); code != ercSuccess) {
        ShowErrorCodeMessage(code);
        return;
    }
    const bool sending = IsSending();
    FFrameStale = sending;
    const uint8_t code =
        RegenerateInstantFrame(*DM->Generator, FComposition, DM->Composition, sending, FPicture);
    Preview().ShowBitmap(FPicture);
    if (code != ercSuccess)
        ShowErrorCodeMessage(code);
}

void TfStandaloneSending::SendingEnded()
{
    // What is shown is what the next upload sends.
    if (FFrameStale)
        Regenerate();
}
