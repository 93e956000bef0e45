#pragma once
// The instant page: the operator types a text, sees it as one still frame of the display's size
// and sends it at once to the ticked displays as a composition of its own, one spot of one frame,
// without touching the composition being edited. Its text panel is bound to the generator's first
// text input, which the effect editor's text panel edits too.

#include "core/Utcomposition.h"
#include "platform/TBitmap24.h"

#include <QWidget>
#include <memory>

class QSplitter;
class QTabWidget;
class TfPreview;
class TfSending;
class TfTextProperties;

class TfStandaloneSending : public QWidget
{
    Q_OBJECT
public:
    explicit TfStandaloneSending(QWidget *owner = nullptr);
    // Waits, through its sending window, for an upload still running (the owner should not get here).
    ~TfStandaloneSending() override;

    // Shows the generator's first text input again and draws it; on entering the instant mode.
    void Refresh();
    void ApplyLanguage();
    // After the display list changed.
    void RefreshDisplays();
    // After the display size changed: a black preview, and nothing of the old size to send.
    void ClearPreview();
    // The text panel's change notification: draws the text anew.
    void TextChanged(QObject *sender);
    bool IsSending() const;
    // What Send uploads: one spot, holding the frame last drawn.
    const TComposition &Composition() const { return FComposition; }

signals:
    // The page's sending window started an upload (true) or its end was reported (false).
    void SendingChanged(bool sending);

private:
    // The text panel, the preview and the sending window, built when the page is first shown or
    // its panels are first asked for; built late, they take the language and the text input then.
    void BuildPanels();
    TfTextProperties &TextPanel();
    TfPreview &Preview();
    void Regenerate();
    void SendingEnded();

    // Declared first: the sending window reads it until the end of an upload is reported.
    TComposition FComposition;
    std::unique_ptr<TfSending> FSending;
    std::unique_ptr<TfPreview> FPreview;
    std::unique_ptr<TfTextProperties> FTextProperties;
    TBitmap24 FPicture;
    // The text changed while the page's composition was being sent.
    bool FFrameStale = false;

    QTabWidget *pcInstant;
    QWidget *tsCreating, *tsSending;
    QSplitter *Splitter;
};
