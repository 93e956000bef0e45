#pragma once
// The borderless modal dialog that reads a composition file while it shows which spot and frame
// it is at. It starts 500 ms after it is shown and ends with 1 when the whole file was read, 2
// when the load failed.

#include "core/Utcompoloader.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;

class TfCompoLoad : public QDialog, private ICompoLoadProgress
{
    Q_OBJECT
public:
    static constexpr int LoadSucceeded = 1;
    static constexpr int LoadFailed = 2;

    TfCompoLoad(QWidget *owner, const QString &fileName, TComposition &composition);
    void LoadComposition();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SpotsCounted(uint32_t spotCount) override;
    void SpotStarted(const TSpot &spot, uint32_t frameCount) override;
    void FrameRead(uint32_t framesRead) override;
    void SpotRead(uint32_t spotsRead) override;
    void Repaint();

    QString m_fileName;
    TComposition &m_composition;
    QTimer m_startTimer;
    QLabel *lbCompoCaption;
    QLabel *lbCompoName;
    QLabel *lbSpotCaption;
    QLabel *lbSpot;
    QProgressBar *pbSpots;
    QProgressBar *pbFrames;
};
