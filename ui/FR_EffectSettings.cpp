/*
 * Shows a titled panel whose column flow holds one group box per entry of a TEffectSettings map.
 * Build creates a selector for each setting's kind, writes the selector's start value back into
 * the setting, stores the selector as the setting's Editor and hooks its OnChange. A change in any
 * selector reads every setting's value again from its editor before passing the sender to
 * OnChange. Build keeps a pointer to the settings, and the slider callbacks hold references to
 * single settings, so the map must stay alive and in place while its selectors exist.
 * ApplyLanguage translates the panel and each selector and then fits the selectors' texts and the
 * group boxes again.
 */
#include "ui/FR_EffectSettings.h"

#include "core/Ulngmessages.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "ui/FR_CommonColorSelector.h"
#include "ui/FR_CommonComboSelector.h"
#include "ui/FR_CommonTextOnTwoImageSelector.h"
#include "ui/FR_CommonTrackSelector.h"
#include "ui/TColumnFlowLayout.h"
#include "ui/logic/Ueffectsettingsrules.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString Section = QStringLiteral("fEffectSettings");
// Room around a selector inside its group: the border and the caption above it.
constexpr int GroupExtraWidth = 5;
constexpr int GroupExtraHeight = 20;

QString CaptionOf(const TEffectSetting &setting)
{
    // A caption index outside the message table gives an empty title.
    return setting.Caption >= 0 && setting.Caption < LngMessageCount ? LngMessages[setting.Caption]
                                                                     : QString();
}

// At least the frame and room for a caption; more where the style or the caption's length needs it.
void FitGroup(QGroupBox *group, const QWidget *frame)
{
    const QSize least(frame->width() + GroupExtraWidth, frame->height() + GroupExtraHeight);
    // Takes the largest of the style's minimum, its preferred size and the frame plus its margins.
    group->setFixedSize(group->minimumSizeHint().expandedTo(group->sizeHint()).expandedTo(least));
}

QString SectionOf(const QObject *frame)
{
    // The class name without its leading T.
    return QString::fromLatin1(frame->metaObject()->className()).mid(1);
}
} // namespace

TfEffectSettings::TfEffectSettings(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fEffectSettings"));
    MarkSelfTranslating(this);
    Label1 = new QLabel(QStringLiteral("Effect settings"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont title = Label1->font();
    title.setPixelSize(19);
    Label1->setFont(title);
    Label1->setAutoFillBackground(true);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::Window, QColor(0x00, 0x80, 0xFF));
    palette.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(palette);
    Label1->setContentsMargins(6, 2, 6, 2);

    fpPanel = new QWidget(this);
    fpPanel->setObjectName(QStringLiteral("fpPanel"));
    m_flow = new TColumnFlowLayout(fpPanel);
    m_flow->setContentsMargins(4, 4, 4, 4);
    m_flow->setSpacing(4);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Label1);
    layout->addWidget(fpPanel, 1);
    ApplyLanguage();
}

TfEffectSettings::~TfEffectSettings()
{
    Clear();
}

void TfEffectSettings::Clear()
{
    // The settings' editor links are guarded: they turn null as their selectors go, so the
    // settings need not be alive here.
    const QList<QWidget *> children = fpPanel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Deletes each group box placed directly on the panel, together with the selector inside it.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        delete *it;
}

void TfEffectSettings::Build(TEffectSettings &settings)
{
    Clear();
    // Kept for SelectorChanged and ApplyLanguage.
    m_settings = &settings;
    for (auto &[key, setting] : settings) {
        auto *group = new QGroupBox(fpPanel);
        QWidget *frame = MakeSelector(key, setting, group);
        // A kind with no selector discards the group, and the setting gets no editor.
        if (!frame) {
            delete group;
            continue;
        }
        auto *inside = new QVBoxLayout(group);
        inside->setContentsMargins(2, 2, 2, 2);
        inside->addWidget(frame);
        group->setTitle(CaptionOf(setting));
        FitGroup(group, frame);
        // Keeps the tallest group plus the title's height.
        m_neededHeight = std::max(m_neededHeight, Label1->sizeHint().height() + group->height());
        m_flow->addWidget(group);
        group->show();
        setting.Editor = frame;
        // The cast holds because MakeSelector returns only TCommonSelector objects.
        static_cast<TCommonSelector *>(frame)->OnChange = [this](QWidget *sender) {
            SelectorChanged(sender);
        };
    }
    ApplyLanguage();
}

QWidget *TfEffectSettings::MakeSelector(const std::string &key, TEffectSetting &setting, QWidget *group)
{
    TCommonSelector *frame = nullptr;
    switch (setting.Kind) {
    case estColor: {
        auto *color = new TfCommonColorSelector(group);
        // A stored value is applied first; then the value is read back, so a setting without one
        // takes the selector's default colour 0x0000FF.
        if (setting.Value)
            color->SetColor(uint32_t(*setting.Value));
        setting.Value = int32_t(color->Color());
        frame = color;
        break;
    }
    case estChoice: {
        auto *choice = new TfCommonComboSelector(group);
        const std::vector<int32_t> items = ChoiceItems(setting);
        choice->SetItems(items, StartChoice(setting, items));
        frame = choice;
        break;
    }
    case estTextPlacement: {
        auto *placement = new TfCommonTextOnTwoImageSelector(group);
        if (setting.Value)
            placement->SetValue(*setting.Value);
        // A setting without a value takes 0, above the images.
        setting.Value = placement->Value();
        frame = placement;
        break;
    }
    case estSlider: {
        auto *slider = new TfCommonTrackSelector(group);
        const TSliderStart start = StartSlider(setting);
        slider->SetRange(start.Minimum, start.Maximum, start.Position);
        // The callback writes each move into the setting at once by reference; the delayed report
        // then comes through SelectorChanged.
        slider->ConnectDelay([&setting](int position) { setting.Value = position; });
        frame = slider;
        break;
    }
    }
    if (frame)
        frame->setObjectName(QString::fromStdString(key));
    return frame;
}

void TfEffectSettings::SelectorChanged(QWidget *frame)
{
    if (!m_settings)
        return;
    // Every setting is read again, not only the one whose selector changed.
    for (auto &[key, setting] : *m_settings) {
        QObject *editor = setting.Editor.data();
        // qobject_cast of a null editor gives null, so settings whose selector is gone, or never
        // existed, keep their values.
        if (auto *color = qobject_cast<TfCommonColorSelector *>(editor))
            setting.Value = int32_t(color->Color());
        else if (auto *choice = qobject_cast<TfCommonComboSelector *>(editor)) {
            // Nothing selected leaves the value as it was.
            if (const std::optional<int32_t> value = choice->Value())
                setting.Value = *value;
        } else if (auto *placement = qobject_cast<TfCommonTextOnTwoImageSelector *>(editor))
            setting.Value = placement->Value();
        else if (auto *slider = qobject_cast<TfCommonTrackSelector *>(editor))
            setting.Value = slider->Position();
    }
    if (OnChange)
        OnChange(frame);
}

void TfEffectSettings::ApplyLanguage()
{
    // Without DM, translation is skipped but texts and groups are still fitted.
    if (DM)
        TranslateControl(DM->LanguageChanger, this, Section);
    if (!m_settings)
        return;
    for (auto &[key, setting] : *m_settings) {
        QWidget *frame = qobject_cast<QWidget *>(setting.Editor.data());
        if (!frame)
            continue;
        if (DM)
            TranslateControl(DM->LanguageChanger, frame, SectionOf(frame));
        if (auto *selector = qobject_cast<TCommonSelector *>(frame))
            selector->FitTexts();
        if (auto *group = qobject_cast<QGroupBox *>(frame->parentWidget())) {
            group->setTitle(CaptionOf(setting));
            // The translated caption can change the group's needed size, so the group is fitted
            // again.
            FitGroup(group, frame);
        }
    }
}
