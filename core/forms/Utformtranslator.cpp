/*
 * Sets the texts of a form and of the objects under it from one section of the loaded language,
 * matching keys to lower-cased object names. TranslateControl builds a TTranslator over the
 * section's values and sets the root's caption from its class key. It then walks the object tree
 * depth first, and each named object whose name a key can belong to gets its caption, text,
 * tooltip, filter, column headers and item texts. A widget marked with MarkSelfTranslating is
 * skipped together with everything under it. ConvertFileFilter turns pipe-separated filters into
 * Qt's ";;" form for file dialogs.
 */
#include "core/forms/Utformtranslator.h"

#include "core/Utlanguagechanger.h"
#include "core/forms/TLabeledEdit.h"
#include "core/forms/Ulistviewhelpers.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace {
// Name of the dynamic property that MarkSelfTranslating sets and SelfTranslating reads.
const char SelfTranslatingProperty[] = "px5SelfTranslating";

class TTranslator
{
public:
    // A null value table leaves m_names empty, so Find fails for every key and the walk applies
    // nothing.
    TTranslator(const TIniFile &store, const QString &section) : m_values(store.SectionValues(section))
    {
        // A key is a letter and a component's name, followed by an index for columns and items.
        // Most components have no key at all: the names that keys can belong to let the walk
        // pass them with one look-up.
        if (!m_values)
            return;
        // Each key's name part goes into m_names, and so does each shorter form left by chopping
        // trailing digits. For example, "scbmode10" adds "cbmode10", "cbmode1" and "cbmode", so
        // Walk finds "cbmode" for its indexed keys.
        for (auto it = m_values->keyBegin(); it != m_values->keyEnd(); ++it) {
            QStringView name = QStringView(*it).mid(1);
            m_names.insert(name.toString());
            while (!name.isEmpty() && name.back().isDigit()) {
                name.chop(1);
                m_names.insert(name.toString());
            }
        }
    }

    // A form has hundreds of names to try, so the keys come in lower case, as the store keeps them.
    bool Find(const QString &lowerKey, QString &value) const
    {
        if (!m_values)
            return false;
        const auto it = m_values->constFind(lowerKey);
        if (it == m_values->constEnd())
            return false;
        value = *it;
        return true;
    }

    // Starts the walk with an empty buffer that every level reuses.
    void Walk(QObject *parent) const
    {
        QString name;
        Walk(parent, name);
    }

    // lower: one buffer for the whole walk, as a form has hundreds of components to try.
    void Walk(QObject *parent, QString &lower) const
    {
        // Skipping a self-translating child also skips its whole subtree, because the recursion
        // below is never reached for it.
        for (QObject *child : parent->children()) {
            if (SelfTranslating(child))
                continue;
            const QString name = child->objectName();
            if (!name.isEmpty()) {
                ToLower(name, lower);
                if (m_names.contains(lower))
                    Apply(child, lower);
            }
            // The parts inside a TLabeledEdit are set through its 'a' and 'b' keys in Apply, not
            // by walking into it.
            if (!qobject_cast<TLabeledEdit *>(child))
                Walk(child, lower);
        }
    }

    // A tab page is tested first: its caption goes to its tab, not to its window title. The last
    // QWidget branch catches any widget the earlier casts did not.
    void SetCaption(QObject *obj, const QString &text) const
    {
        if (auto *w = qobject_cast<QWidget *>(obj)) {
            if (auto *tabs = TabWidgetOf(w)) {
                tabs->setTabText(tabs->indexOf(w), text);
                return;
            }
        }
        if (auto *b = qobject_cast<QAbstractButton *>(obj))
            b->setText(text);
        else if (auto *l = qobject_cast<QLabel *>(obj))
            l->setText(text);
        else if (auto *g = qobject_cast<QGroupBox *>(obj))
            g->setTitle(text);
        else if (auto *a = qobject_cast<QAction *>(obj))
            a->setText(text);
        else if (auto *m = qobject_cast<QMenu *>(obj))
            m->setTitle(text);
        else if (auto *w = qobject_cast<QWidget *>(obj))
            w->setWindowTitle(text);
    }

private:
    // Component names are plain ASCII: lowered in place into the buffer, which keeps its room.
    static void ToLower(const QString &name, QString &lower)
    {
        // Resizing keeps the buffer's capacity, so names of similar length need no new allocation.
        lower.resize(name.size());
        QChar *out = lower.data();
        for (qsizetype i = 0; i < name.size(); ++i) {
            const char16_t c = name[i].unicode();
            // Any non-ASCII character makes the whole name fall back to QString::toLower, which
            // replaces the buffer.
            if (c >= 0x80) {
                lower = name.toLower();
                return;
            }
            // Only 'A' to 'Z' change: 'Q' (0x51) becomes 'q' (0x71).
            out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
        }
    }

    static QTabWidget *TabWidgetOf(QWidget *page)
    {
        // A tab page's parent is the tab widget's internal stack.
        QWidget *stack = page->parentWidget();
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        // A widget whose grandparent is a tab widget counts as a page only if the tab widget lists
        // it.
        return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
    }

    // Only widgets are marked, and the mark is a dynamic property: the class's own properties
    // need no search.
    static bool SelfTranslating(const QObject *obj)
    {
        // Testing for any dynamic property first spares most widgets the lookup by name.
        return obj->isWidgetType() && !obj->dynamicPropertyNames().isEmpty() &&
               obj->property(SelfTranslatingProperty).toBool();
    }

    // name: the component's name in lower case.
    void Apply(QObject *obj, const QString &name) const
    {
        // Key letters: c caption, t text, h tooltip, f file filter, i column headers, s items, and
        // a/b the label text and tooltip of a TLabeledEdit.
        QString value;
        if (Find(QLatin1Char('c') + name, value))
            SetCaption(obj, value);
        if (Find(QLatin1Char('t') + name, value))
            SetText(obj, value);
        if (Find(QLatin1Char('h') + name, value)) {
            if (auto *w = qobject_cast<QWidget *>(obj))
                w->setToolTip(value);
            else if (auto *a = qobject_cast<QAction *>(obj))
                a->setToolTip(value);
        }
        if (Find(QLatin1Char('f') + name, value)) {
            if (auto *dialog = qobject_cast<QFileDialog *>(obj))
                dialog->setNameFilters(ConvertFileFilter(value).split(QStringLiteral(";;")));
            else if (obj->property("filter").isValid())
                obj->setProperty("filter", ConvertFileFilter(value));
        }
        ApplyColumns(obj, name);
        ApplyItems(obj, name);
        if (auto *le = qobject_cast<TLabeledEdit *>(obj)) {
            if (Find(QLatin1Char('a') + name, value))
                le->EditLabel()->setText(value);
            if (Find(QLatin1Char('b') + name, value))
                le->EditLabel()->setToolTip(value);
        }
    }

    static void SetText(QObject *obj, const QString &text)
    {
        // Setting the text programmatically must not run the handlers for user edits, so the
        // object's signals are blocked.
        const QSignalBlocker blocker(obj);
        if (auto *e = qobject_cast<QLineEdit *>(obj))
            e->setText(text);
        else if (auto *c = qobject_cast<QComboBox *>(obj))
            c->setEditText(text);
        else if (auto *t = qobject_cast<QTextEdit *>(obj))
            t->setPlainText(text);
        else if (auto *p = qobject_cast<QPlainTextEdit *>(obj))
            p->setPlainText(text);
        else if (auto *le = qobject_cast<TLabeledEdit *>(obj))
            le->Edit()->setText(text);
    }

    // For example, 'i', "lvfiles", 2 gives "ilvfiles2".
    QString IndexedKey(QChar letter, const QString &name, int i) const
    {
        return letter + name + QString::number(i);
    }

    void ApplyColumns(QObject *obj, const QString &name) const
    {
        QString value;
        if (auto *tree = qobject_cast<QTreeWidget *>(obj)) {
            for (int i = 0; i < tree->columnCount(); ++i)
                if (Find(IndexedKey('i', name, i), value))
                    tree->headerItem()->setText(i, value);
        } else if (auto *table = qobject_cast<QTableWidget *>(obj)) {
            for (int i = 0; i < table->columnCount(); ++i)
                if (Find(IndexedKey('i', name, i), value)) {
                    // A table column may have no header item yet; one is created so the text has
                    // somewhere to go.
                    if (!table->horizontalHeaderItem(i))
                        table->setHorizontalHeaderItem(i, new QTableWidgetItem);
                    table->horizontalHeaderItem(i)->setText(value);
                }
        } else if (auto *view = qobject_cast<QAbstractItemView *>(obj)) {
            // Any other item view sets its headers through its model, and only when it has one.
            if (QAbstractItemModel *model = view->model())
                for (int i = 0; i < model->columnCount(); ++i)
                    if (Find(IndexedKey('i', name, i), value))
                        model->setHeaderData(i, Qt::Horizontal, value);
        } else if (auto *bar = qobject_cast<QStatusBar *>(obj)) {
            // The status bar's panels are its direct QLabel children, numbered in the order
            // findChildren returns them.
            const auto panels = bar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
            for (int i = 0; i < panels.size(); ++i)
                if (Find(IndexedKey('i', name, i), value))
                    panels[i]->setText(value);
        }
    }

    void ApplyItems(QObject *obj, const QString &name) const
    {
        QString value;
        // Only a plain combo box: a derived one (a colour box) fills its items itself.
        if (obj->metaObject() == &QComboBox::staticMetaObject) {
            auto *combo = static_cast<QComboBox *>(obj);
            // Rewriting the items keeps the selection and fires no change signal.
            const QSignalBlocker blocker(combo);
            const int selected = combo->currentIndex();
            for (int i = 0; i < combo->count(); ++i)
                if (Find(IndexedKey('s', name, i), value)) {
                    // Entries that follow the language are measured again when they change.
                    FitComboToEntries(combo);
                    combo->setItemText(i, value);
                }
            // Restores the index that was current before the rewrite, while signals are still
            // blocked.
            combo->setCurrentIndex(selected);
        } else if (auto *list = qobject_cast<QListWidget *>(obj)) {
            for (int i = 0; i < list->count(); ++i)
                if (Find(IndexedKey('s', name, i), value))
                    list->item(i)->setText(value);
        } else if (auto *group = qobject_cast<QGroupBox *>(obj)) {
            // The group's radio buttons are its direct children, numbered in findChildren order.
            const auto radios = group->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly);
            for (int i = 0; i < radios.size(); ++i)
                if (Find(IndexedKey('s', name, i), value))
                    radios[i]->setText(value);
        }
    }

    const QHash<QString, QString> *m_values;
    // The name part of each key and every prefix left by chopping its trailing digits; Walk checks
    // a name here before building any key.
    QSet<QString> m_names;
};

// For example, a root of class "TfMain" gives "cfmain".
QString RootKey(const QObject *root)
{
    // A form's own caption key is "C" and its class name without the leading T.
    return QStringLiteral("c") + QString::fromLatin1(root->metaObject()->className()).mid(1).toLower();
}
} // namespace

void TranslateControl(const TLanguageChanger &changer, QObject *root, const QString &section)
{
    // A null root is ignored.
    if (!root)
        return;
    TTranslator translator(changer.Store(), section);
    QString value;
    // The root's caption key is tried separately because Walk only visits children.
    if (translator.Find(RootKey(root), value))
        translator.SetCaption(root, value);
    translator.Walk(root);
}

void MarkSelfTranslating(QWidget *widget)
{
    widget->setProperty(SelfTranslatingProperty, true);
}

QString ConvertFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // The parts alternate caption and patterns; a trailing caption without patterns is dropped.
    // "Pictures|*.bmp;*.png|All|*" becomes "Pictures (*.bmp *.png);;All (*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString caption = parts[i].trimmed();
        const QString shown = QStringLiteral("(%1)").arg(patterns.trimmed());
        // A caption that already names its patterns shows them once.
        out << (caption.endsWith(shown) ? caption : caption + QLatin1Char(' ') + shown);
    }
    return out.join(QStringLiteral(";;"));
}
