#pragma once
// The settings panel of the chosen effect: one captioned group per setting of the effect (in the
// order of their names), each holding the selector its kind needs (colour picker, choice list,
// text on two pictures, slider). The selectors write into the effect's settings in the catalogue,
// which keep the values between builds, and the panel tells its owner of each change.
//
// A slider's position is stored at every movement, so a generation started before the slider's
// delayed report still uses the position shown; only the report to the owner waits.

#include "generation/Uteffect.h"

#include <QWidget>
#include <functional>

class QLabel;
class TColumnFlowLayout;

class TfEffectSettings : public QWidget
{
    Q_OBJECT
public:
    explicit TfEffectSettings(QWidget *parent = nullptr);
    ~TfEffectSettings() override;

    // Replaces the groups by those of the settings, which stay bound until the next build.
    void Build(TEffectSettings &settings);
    // Destroys the selectors and their groups; the bound settings forget their editors.
    void Clear();
    // The title from the language file, the groups' captions from the message table, and each
    // selector with its own section.
    void ApplyLanguage();
    // The tallest title plus group built since the panel was made; never lowered.
    int NeededHeight() const { return m_neededHeight; }

    std::function<void(QObject *sender)> OnChange;

private:
    QWidget *MakeSelector(const std::string &key, TEffectSetting &setting, QWidget *group);
    void SelectorChanged(QWidget *frame);

    TEffectSettings *m_settings = nullptr;
    int m_neededHeight = 0;
    QLabel *Label1;
    QWidget *fpPanel;
    TColumnFlowLayout *m_flow;
};
