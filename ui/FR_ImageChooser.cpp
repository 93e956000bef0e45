/*
 * A dockable editor for one picture option, made of a clickable path line, a preview, placement
 * buttons, a colour box and the fill and swap buttons. The option's state is the file (m_path),
 * the placement code, the colour and the colour-only flag. ChoosePicture and the buttons change
 * that state and call Changed, which reports to OnChange; SetPicture loads a stored option without
 * reporting. The preview shows either the loaded picture or, in colour-only mode, a bitmap of the
 * composition's pixel size filled with the background colour, so a colour change repaints it only
 * in that mode.
 */
#include "ui/FR_ImageChooser.h"

#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/forms/Ufiledialogcolumns.h"
#include "core/forms/Uicons.h"
#include "core/forms/Ulistviewhelpers.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "generation/Upictureloader.h"
#include "ui/TPictureView.h"
#include "ui/Uplacementactions.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

namespace {
constexpr int MsgPictureUnreadable = 365;
constexpr int MsgPictureFilter = 430;
const QString Section = QStringLiteral("fImageChooser");

QToolButton *ActionButton(QWidget *parent, QAction *action, Qt::ToolButtonStyle style)
{
    auto *button = new QToolButton(parent);
    // The action's name without its first two characters follows "btn": acFillBackground gives
    // btnFillBackground.
    button->setObjectName(QStringLiteral("btn") + action->objectName().mid(2));
    button->setDefaultAction(action);
    button->setToolButtonStyle(style);
    button->setAutoRaise(true);
    // A hidden action hides its button too, rather than leaving it greyed.
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setHidden(!action->isVisible()); });
    return button;
}
} // namespace

TPathLine::TPathLine(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TPathLine::SetPath(const QString &path)
{
    m_path = path;
    setToolTip(path);
    update();
}

QString TPathLine::ShownText() const
{
    if (m_path.isEmpty())
        return windowTitle();
    // Elided to the content width minus the 4-pixel margins paintEvent leaves on each side, so a
    // long path keeps both its start and its file name.
    return fontMetrics().elidedText(QDir::toNativeSeparators(m_path), Qt::ElideMiddle,
                                    contentsRect().width() - 8);
}

QSize TPathLine::sizeHint() const
{
    return {160, fontMetrics().height() + 8};
}

void TPathLine::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    if (m_path.isEmpty())
        p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(contentsRect().adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               ShownText());
}

void TPathLine::mouseReleaseEvent(QMouseEvent *event)
{
    // Reported only when the release is inside the line, so a press that is dragged out and
    // released elsewhere does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

void TPathLine::changeEvent(QEvent *event)
{
    // The caption is the text shown while no picture is chosen.
    if (event->type() == QEvent::WindowTitleChange)
        update();
    QFrame::changeEvent(event);
}

TfImageChooser::TfImageChooser(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fImageChooser"));
    MarkSelfTranslating(this);

    m_pathLine = new TPathLine(this);
    m_pathLine->setObjectName(QStringLiteral("lbPath"));
    m_pathLine->setWindowTitle(QStringLiteral("<Click to add an image>"));
    connect(m_pathLine, &TPathLine::Clicked, this, &TfImageChooser::ChoosePicture);
    m_view = new TPictureView(this);
    m_view->setObjectName(QStringLiteral("imgPreview"));
    m_view->setMinimumSize(96, 48);

    auto *placements = new QWidget(this);
    placements->setObjectName(QStringLiteral("pPlacement"));
    auto *placementRow = new QHBoxLayout(placements);
    placementRow->setContentsMargins(0, 0, 0, 0);
    placementRow->setSpacing(1);
    m_placements = MakePlacementActions(this);
    for (QAction *action : m_placements->actions()) {
        QToolButton *button = ActionButton(placements, action, Qt::ToolButtonIconOnly);
        button->setIconSize(QSize(32, 21));
        placementRow->addWidget(button);
        // Each placement action carries its placement code in its data; triggering one stores that
        // code and reports the change.
        connect(action, &QAction::triggered, this, [this, action] { SetPlacement(action->data().toInt()); });
    }
    placementRow->addStretch(1);
    // Marks the default placement, 2, before any option is loaded.
    CheckPlacement(m_placements, m_placement);

    m_color = new TColorBox(this);
    m_color->setObjectName(QStringLiteral("cbBackColor"));
    m_color->SetSelected(0x955901);
    connect(m_color, &TColorBox::Changed, this, &TfImageChooser::ColorChanged);

    m_fillBackground =
        new QAction(ResourceIcon("fill_color"), QStringLiteral("Fill with background color"), this);
    m_fillBackground->setObjectName(QStringLiteral("acFillBackground"));
    connect(m_fillBackground, &QAction::triggered, this, &TfImageChooser::FillWithBackground);
    m_swap = new QAction(ResourceIcon("swap_pictures"), QStringLiteral("Replace pictures"), this);
    m_swap->setObjectName(QStringLiteral("acReplacePictures"));
    connect(m_swap, &QAction::triggered, this, [this] {
        if (OnSwap)
            OnSwap(this);
    });
    m_fillButton = ActionButton(this, m_fillBackground, Qt::ToolButtonTextBesideIcon);
    m_fillButton->setIconSize(QSize(24, 16));
    m_swapButton = ActionButton(this, m_swap, Qt::ToolButtonTextBesideIcon);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_pathLine, 0, 0, 1, 2);
    layout->addWidget(m_view, 1, 0, 4, 1);
    layout->addWidget(placements, 1, 1);
    layout->addWidget(m_color, 2, 1);
    layout->addWidget(m_fillButton, 3, 1, Qt::AlignLeft);
    layout->addWidget(m_swapButton, 4, 1, Qt::AlignLeft | Qt::AlignTop);
    // The path, the picture and its buttons keep together, however wide the page: the picture
    // and the room beside the buttons share what is left over.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    // Row 4, the swap row, takes the spare height, so the placement row, the colour box and the
    // fill button stay together at the top.
    layout->setRowStretch(4, 1);

    SetSwapVisible(false);
    ApplyLanguage();
}

void TfImageChooser::ApplyLanguage()
{
    if (DM)
        TranslateControl(DM->LanguageChanger, this, Section);
    RefreshColorBoxStyle(m_color);
}

uint32_t TfImageChooser::BackColor() const
{
    return m_color->Selected();
}

void TfImageChooser::SetSwapVisible(bool visible)
{
    // A button does not hide with its action; it would show the action greyed.
    m_swap->setVisible(visible);
    m_swapButton->setVisible(visible);
}

void TfImageChooser::SetBackgroundFillAvailable(bool available)
{
    m_fillBackground->setVisible(available);
    m_fillButton->setVisible(available);
    // When the fill is not offered, the option counts as colour-only until a picture loads, so a
    // path that does not load shows the colour fill. When it is offered, colour-only starts off
    // and the fill action turns it on.
    m_colorOnly = !available;
}

void TfImageChooser::Changed()
{
    if (OnChange)
        OnChange(this);
}

bool TfImageChooser::ShowPicture(const QString &path)
{
    TBitmap24 picture;
    QSize size;
    // Decoded for the preview's current size; the picture's own size returned in size is not used
    // here.
    if (!LoadPreviewPicture(picture, path, m_view->size(), size)) {
        ShowErrorMessage(LngMessages[MsgPictureUnreadable] + QStringLiteral(": ") + path);
        return false;
    }
    m_view->SetPicture(std::move(picture));
    return true;
}

void TfImageChooser::ChoosePicture()
{
    if (!DM)
        return;
    // The open-picture dialog belongs to the data module, not to the chooser, so its filters and
    // selected file are set again on each use.
    QFileDialog &dialog = *DM->OpenPictureDialog;
    // The dialog outlives a change of language; its filter takes the language of the moment.
    const QStringList filters = ConvertFileFilter(LngMessages[MsgPictureFilter]).split(QStringLiteral(";;"));
    if (dialog.nameFilters() != filters)
        dialog.setNameFilters(filters);
    // The chooser's own picture, named in the line (where what the operator types replaces it).
    if (!m_path.isEmpty())
        dialog.selectFile(m_path);
    // A cancelled dialog, or one accepted with no file, changes nothing.
    if (ExecFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // A picture that does not load leaves the option as it was.
    const QString path = dialog.selectedFiles().first();
    if (!ShowPicture(path))
        return;
    m_path = path;
    m_pathLine->SetPath(path);
    // A chosen picture ends colour-only mode even where the owner does not offer the fill.
    m_colorOnly = false;
    Changed();
}

void TfImageChooser::SetPicture(uint32_t color, int placement, const QString &path)
{
    m_color->SetSelected(color);
    m_placement = placement;
    CheckPlacement(m_placements, placement);
    // isFile is checked first, so a missing or empty path clears the picture without a message;
    // only an existing file that fails to load is reported.
    if (QFileInfo(path).isFile() && ShowPicture(path)) {
        m_path = path;
        m_colorOnly = false;
    } else {
        m_path.clear();
        // With no picture, colour-only mode fills the preview with the colour set above; otherwise
        // the preview is emptied.
        if (m_colorOnly)
            ShowColorFill();
        else
            m_view->Clear();
    }
    m_pathLine->SetPath(m_path);
}

void TfImageChooser::SetPlacement(int placement)
{
    m_placement = placement;
    Changed();
}

void TfImageChooser::ShowColorFill()
{
    // The fill takes the composition's pixel size, at least 1 in each direction, and 1 by 1 when
    // there is no data module.
    const int width = DM ? std::max(1, DM->Composition.Size.PixelWidth) : 1;
    const int height = DM ? std::max(1, DM->Composition.Size.PixelHeight) : 1;
    TBitmap24 fill(width, height);
    fill.Fill(BackColor());
    m_view->SetPicture(std::move(fill));
}

void TfImageChooser::FillWithBackground()
{
    // m_path is not cleared, so the path stays in the line and in Path() while the preview shows
    // the colour.
    m_colorOnly = true;
    ShowColorFill();
    Changed();
}

void TfImageChooser::ColorChanged()
{
    // Only a colour-only preview depends on the colour, so a picture is not redrawn; the change is
    // reported either way.
    if (m_colorOnly)
        ShowColorFill();
    Changed();
}
