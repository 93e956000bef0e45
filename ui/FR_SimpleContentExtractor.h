#pragma once
// The progress dialog in which a Flash file or a movie becomes frames of the generator: a grey
// area showing the content at the display's pixel size, an information line, a progress bar and
// a Cancel button, which only the extractors that can stop show. The extraction starts once,
// 500 ms after the dialog is first shown; the dialog ends with Accepted when it is done.

#include "platform/TBitmap24.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class TEffectGenerator;
class TPreviewImage;

class TfSimpleContentExtractor : public QDialog
{
    Q_OBJECT
public:
    TfSimpleContentExtractor(QWidget *owner, TEffectGenerator &generator);

protected:
    virtual void Extract() = 0;
    void showEvent(QShowEvent *event) override;
    // The content area shows the picture at its own size.
    void ShowContent(const TBitmap24 &picture);
    void SetInfo(const QString &text);
    void SetProgressRange(int maximum);
    // The same keeping the position.
    void SetProgressMaximum(int maximum);
    void SetProgress(int position);
    QPushButton *CancelButton() const { return btnCancel; }
    void StopStartTimer() { m_startTimer.stop(); }

    TEffectGenerator &m_generator;

private:
    // The content takes the display's size, centred; a larger one is scrolled to its middle.
    void PlaceContent();

    bool m_started = false;
    QTimer m_startTimer;
    QImage m_content;
    QScrollArea *sbContent;
    TPreviewImage *imContent;
    QLabel *lbInfo;
    QProgressBar *pbProgress;
    QPushButton *btnCancel;
};
