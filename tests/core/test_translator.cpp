/*
 * Tests TranslateControl, which walks a form's objects and sets their texts from one section of a
 * language store. In that section each key is a kind letter, then an object name, then an optional
 * item index. TTestChanger loads the store straight from INI text. TfProbe holds one named object
 * of each kind the translator handles, plus a subtree marked as translating itself. The tests
 * check that keys change only what they name, that selections and derived combo boxes keep their
 * items, and that pipe-separated file filters become Qt's filter strings.
 */
#include "core/Utlanguagechanger.h"
#include "core/forms/TLabeledEdit.h"
#include "core/forms/Ulistviewhelpers.h"
#include "core/forms/Utformtranslator.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// A language store that holds just the texts of one test form.
class TTestChanger : public TLanguageChanger
{
public:
    // Store() is reached through a const reference, so the cast is what lets the test load its INI
    // text before any translation.
    explicit TTestChanger(const QByteArray &ini) { const_cast<TIniFile &>(Store()).SetText(ini); }
};

// Every object that a key should reach carries an object name, and items, columns, radio buttons
// and panels come in counts above one, so that only the indexed one a key names may change.
class TfProbe : public QDialog
{
    Q_OBJECT
public:
    TfProbe()
    {
        setObjectName("fProbe");
        auto *layout = new QVBoxLayout(this);
        auto *panel = new QWidget(this); // unnamed container: the walk goes through it
        auto *inner = new QVBoxLayout(panel);
        label = new QLabel("old", panel);
        label->setObjectName("lbName");
        inner->addWidget(label);
        layout->addWidget(panel);
        combo = new QComboBox(this);
        combo->setObjectName("cbKind");
        combo->addItems({"a", "b", "c"});
        // A selection away from item 0 lets the test check that translating the items neither
        // moves it nor emits a change.
        combo->setCurrentIndex(2);
        layout->addWidget(combo);
        tree = new QTreeWidget(this);
        tree->setObjectName("lvSpots");
        tree->setColumnCount(3);
        layout->addWidget(tree);
        group = new QGroupBox(this);
        group->setObjectName("rgDays");
        auto *gl = new QVBoxLayout(group);
        // Both buttons start as "x", so only the one at index 1, which has a key, may differ
        // afterwards.
        for (int i = 0; i < 2; ++i)
            gl->addWidget(new QRadioButton("x", group));
        layout->addWidget(group);
        edit = new TLabeledEdit(this);
        edit->setObjectName("leHost");
        layout->addWidget(edit);
        bar = new QStatusBar(this);
        bar->setObjectName("sbMain");
        for (int i = 0; i < 3; ++i)
            bar->addWidget(new QLabel("p", bar));
        // An action is an object but not a widget; its expected new text shows that the walk
        // reaches objects that are not widgets.
        action = new QAction("act", this);
        action->setObjectName("acStart");
        docked = new QWidget(this);
        auto *dockedLabel = new QLabel("docked", docked);
        dockedLabel->setObjectName("lbInside");
        // The test gives lbInside a key of its own and expects its text unchanged, so a marked
        // subtree is passed over.
        MarkSelfTranslating(docked);
        dockedText = dockedLabel;
    }
    QLabel *label, *dockedText;
    QComboBox *combo;
    QTreeWidget *tree;
    QGroupBox *group;
    TLabeledEdit *edit;
    QStatusBar *bar;
    QAction *action;
    QWidget *docked;
};
} // namespace

TEST(TranslateControl, SetsEveryKindOfTextByName)
{
    // Keys are absent for combo item 1, column 1, the first radio button and panel 0, and the test
    // expects those to keep their texts.
    TTestChanger changer("[fProbe]\r\nCfProbe=Probe window\r\nClbName=Name:\r\nHlbName=tip\r\n"
                         "ScbKind0=first\r\nScbKind2=third\r\nIlvSpots0=No.\r\nIlvSpots2=Time\r\n"
                         "SrgDays1=Tuesday\r\nAleHost=Host\r\nBleHost=host tip\r\nTleHost=10.0.0.1\r\n"
                         "IsbMain1=Mode\r\nCacStart=Start\r\nClbInside=must not be set\r\n");
    TfProbe form;
    int changes = 0;
    // Counting index changes shows that item texts are replaced in place rather than by clearing
    // and refilling the list.
    QObject::connect(form.combo, &QComboBox::currentIndexChanged, [&] { ++changes; });
    TranslateControl(changer, &form, "fProbe");

    EXPECT_EQ(form.windowTitle(), "Probe window");
    EXPECT_EQ(form.label->text(), "Name:");
    EXPECT_EQ(form.label->toolTip(), "tip");
    EXPECT_EQ(form.combo->itemText(0), "first");
    EXPECT_EQ(form.combo->itemText(1), "b");
    EXPECT_EQ(form.combo->itemText(2), "third");
    EXPECT_EQ(form.combo->currentIndex(), 2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(form.tree->headerItem()->text(0), "No.");
    EXPECT_EQ(form.tree->headerItem()->text(2), "Time");
    // This relies on findChildren listing the buttons in the order they were created, so radios[1]
    // is the one that SrgDays1 names.
    const auto radios = form.group->findChildren<QRadioButton *>();
    EXPECT_EQ(radios[0]->text(), "x");
    EXPECT_EQ(radios[1]->text(), "Tuesday");
    EXPECT_EQ(form.edit->EditLabel()->text(), "Host");
    EXPECT_EQ(form.edit->EditLabel()->toolTip(), "host tip");
    EXPECT_EQ(form.edit->Edit()->text(), "10.0.0.1");
    // Only direct children are wanted, so that the list is the three panel labels added to the
    // status bar.
    const auto panels = form.bar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(panels[0]->text(), "p");
    EXPECT_EQ(panels[1]->text(), "Mode");
    EXPECT_EQ(form.action->text(), "Start");
    EXPECT_EQ(form.dockedText->text(), "docked");
}

// Item and column keys put the index right after the name, so a name that itself ends in a
// digit must still find them, and a key of another component that shares a prefix must not.
TEST(TranslateControl, NamesEndingInDigitsFindTheirIndexedKeys)
{
    // cbMode1 followed by index 0 and index 1 gives ScbMode10 and ScbMode11. Clabel12 differs from
    // Label12 only in case and still reaches it.
    TTestChanger changer("[fProbe]\r\nScbMode10=first\r\nScbMode11=second\r\nClabel12=twelve\r\n"
                         "Clabel1=must not be set\r\n");
    QDialog form;
    form.setObjectName("fProbe");
    auto *combo = new QComboBox(&form);
    combo->setObjectName("cbMode1");
    combo->addItems({"a", "b"});
    auto *twelve = new QLabel("old", &form);
    twelve->setObjectName("Label12");
    // Label2 has no key of its own; Clabel1, which shares a prefix with Clabel12, names no object
    // here, so Label2 keeps "old".
    auto *other = new QLabel("old", &form);
    other->setObjectName("Label2");
    TranslateControl(changer, &form, "fProbe");
    EXPECT_EQ(combo->itemText(0), "first");
    EXPECT_EQ(combo->itemText(1), "second");
    EXPECT_EQ(twelve->text(), "twelve");
    EXPECT_EQ(other->text(), "old");
}

TEST(TranslateControl, FileDialogsTakeFiltersAndDerivedComboBoxesKeepTheirItems)
{
    // A key with the F prefix holds a file dialog's filters as description|pattern pairs. The S
    // keys name a derived combo box and must be ignored.
    TTestChanger changer("[fProbe]\r\nFOpenDialog=Compositions|*.tvxpx5|All|*.*\r\n"
                         "ScbColor0=must not be set\r\nScbColor1=must not be set\r\n");
    QDialog form;
    form.setObjectName("fProbe");
    auto *dialog = new QFileDialog(&form);
    dialog->setObjectName("OpenDialog");
    auto *colors = new TColorBox(&form);
    colors->setObjectName("cbColor");
    // The derived box fills its own items, so the test records them before translating and
    // compares them afterwards.
    const QStringList before = [&] {
        QStringList items;
        for (int i = 0; i < colors->count(); ++i)
            items << colors->itemText(i);
        return items;
    }();
    // With fewer than two items, keys 0 and 1 would name nothing and the check at the end would
    // prove nothing.
    ASSERT_GE(before.size(), 2);
    TranslateControl(changer, &form, "fProbe");
    // Each description|pattern pair becomes one name filter of the form "description (pattern)".
    EXPECT_EQ(dialog->nameFilters(), QStringList({"Compositions (*.tvxpx5)", "All (*.*)"}));
    for (int i = 0; i < colors->count(); ++i)
        EXPECT_EQ(colors->itemText(i), before[i]);
}

TEST(TranslateControl, FileFiltersBecomeQtFilters)
{
    EXPECT_EQ(ConvertFileFilter("TVX Pixmere 5 - composition file|*.tvxpx5"),
              "TVX Pixmere 5 - composition file (*.tvxpx5)");
    // The semicolons between patterns become spaces, and the pairs are joined with ";;".
    EXPECT_EQ(ConvertFileFilter("Pictures|*.bmp;*.jpg|All|*.*"), "Pictures (*.bmp *.jpg);;All (*.*)");
    // A description that already ends with its pattern in parentheses is not given the pattern a
    // second time.
    EXPECT_EQ(ConvertFileFilter("Pliki avi (*.avi)|*.avi"), "Pliki avi (*.avi)");
}

#include "test_translator.moc"
