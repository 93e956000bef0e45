// The effect editor page of the main window: the choice of source, the variant tiles, the
// source editors, the editor preview and the buttons that insert or drop the frames.

#include "ui/FR_MainForm.h"

#include "ui/TPageStack.h"
#include "ui/Utabvisibility.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using MainForm::AddPage;
using MainForm::Lay;
using MainForm::Named;

namespace {
constexpr int ChoiceWidth = 185;
constexpr int ChoiceMargin = 2;
constexpr int EditorsMinimumHeight = 190;
constexpr QSize SideTabSize(130, 26);

// The tabs of the two-picture pages stand on the left with their captions across, the chosen
// one on the button face, the others on grey (pcTwoImagesDrawTab).
class TSideTabBar : public QTabBar
{
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int) const override { return SideTabSize; }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i))
                continue;
            const QRect r = tabRect(i);
            const bool active = i == currentIndex();
            painter.fillRect(r, active ? palette().color(QPalette::Button) : QColor(128, 128, 128));
            painter.setPen(palette().color(QPalette::ButtonText));
            const int top = active ? 8 : 4;
            painter.drawText(r.adjusted(8, top, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                             tabText(i));
        }
    }
};

class TSideTabWidget : public QTabWidget
{
public:
    explicit TSideTabWidget(QWidget *parent) : QTabWidget(parent)
    {
        setTabBar(new TSideTabBar(this));
        setTabPosition(QTabWidget::West);
    }
};

QWidget *Tab(QTabWidget *tabs, const char *name)
{
    auto *page = Named(new QWidget(tabs), name);
    tabs->addTab(page, QString());
    return page;
}

QToolButton *ActionButton(QWidget *parent, QAction *action)
{
    auto *button = new QToolButton(parent);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(90);
    button->setDefaultAction(action);
    return button;
}
} // namespace

void BuildEditorPage(TMainComponents &c)
{
    auto *row = new QHBoxLayout;
    static_cast<QBoxLayout *>(c.tbEditor->layout())->addLayout(row);

    c.pEffectsChoice = Named(new QWidget(c.tbEditor), "pEffectsChoice");
    c.pEffectsChoice->setFixedWidth(ChoiceWidth);
    QBoxLayout *choice = Lay(c.pEffectsChoice, false, ChoiceMargin, 4);
    c.pEffectInputChoice = Named(new QWidget(c.pEffectsChoice), "pEffectInputChoice");
    QBoxLayout *inputs = Lay(c.pEffectInputChoice, false, 2, 2);
    c.rbText = Named(new QRadioButton(c.pEffectInputChoice), "rbText");
    c.rbImage = Named(new QRadioButton(c.pEffectInputChoice), "rbImage");
    c.rbTwoLInes = Named(new QRadioButton(c.pEffectInputChoice), "rbTwoLInes");
    c.rbTwoPictures = Named(new QRadioButton(c.pEffectInputChoice), "rbTwoPictures");
    c.rbSWF = Named(new QRadioButton(c.pEffectInputChoice), "rbSWF");
    c.rbMovie = Named(new QRadioButton(c.pEffectInputChoice), "rbMovie");
    for (QRadioButton *rb : {c.rbText, c.rbImage, c.rbTwoLInes, c.rbTwoPictures, c.rbSWF, c.rbMovie})
        inputs->addWidget(rb);
    c.lbChooseEffect = Named(new QLabel(c.pEffectsChoice), "lbChooseEffect");
    c.sbEditorEffects = MainForm::TileBox(c.pEffectsChoice, "sbEditorEffects");
    // The variant tiles take their width from the box before the page was ever shown.
    c.sbEditorEffects->setFixedWidth(ChoiceWidth - 2 * ChoiceMargin);
    choice->addWidget(c.pEffectInputChoice);
    choice->addWidget(c.lbChooseEffect);
    choice->addWidget(c.sbEditorEffects, 1);

    c.pEditor = Named(new QWidget(c.tbEditor), "pEditor");
    QBoxLayout *editor = Lay(c.pEditor, false, 2, 4);
    c.pEditors = Named(new QWidget(c.pEditor), "pEditors");
    c.pEditors->setMinimumHeight(EditorsMinimumHeight);
    QBoxLayout *editors = Lay(c.pEditors, true, 0, 4);
    // Only the source shown needs its room: an editor not shown must not widen the page.
    c.pcEditors = Named(new TPageStack(c.pEditors), "pcEditors");
    c.tbText = AddPage(c.pcEditors, "tbText");
    c.tbImageExplorer = AddPage(c.pcEditors, "tbImageExplorer");
    c.tbTwoLines = AddPage(c.pcEditors, "tbTwoLines");
    c.tbSWFExplorer = AddPage(c.pcEditors, "tbSWFExplorer");
    c.tbTwoImages = AddPage(c.pcEditors, "tbTwoImages");
    c.tbMovieExplorer = AddPage(c.pcEditors, "tbMovieExplorer");
    auto *twoImages = static_cast<QBoxLayout *>(c.tbTwoImages->layout());
    c.pcTwoImages = Named(new TSideTabWidget(c.tbTwoImages), "pcTwoImages");
    c.tbTwoPictures1 = Tab(c.pcTwoImages, "tbTwoPictures1");
    c.tbTwoPictures2 = Tab(c.pcTwoImages, "tbTwoPictures2");
    c.tbTwoPicturesText = Tab(c.pcTwoImages, "tbTwoPicturesText");
    c.tbTwoPicturesText1 = Tab(c.pcTwoImages, "tbTwoPicturesText1");
    c.tbTwoPicturesEffectSettings = Tab(c.pcTwoImages, "tbTwoPicturesEffectSettings");
    // A page for the second text panel that is never shown.
    SetTabShown(c.pcTwoImages, c.tbTwoPicturesText1, false);
    twoImages->addWidget(c.pcTwoImages);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ActionButton(c.pEditors, c.acInsertFramesOk));
    buttons->addWidget(ActionButton(c.pEditors, c.acInsertFramesCancel));
    buttons->addStretch(1);
    editors->addWidget(c.pcEditors, 1);
    editors->addLayout(buttons);
    // The editor preview goes below the editors.
    editor->addWidget(c.pEditors);

    row->addWidget(c.pEffectsChoice);
    row->addWidget(c.pEditor, 1);
}
