#pragma once
// The Flash explorer: lists Flash files (.swf), plays the one chosen in a loop through our Flash
// player on the chosen background colour, and shows its frame count and rate.

#include "ui/FR_PreviewExplorer.h"

#include <QTimer>
#include <memory>

class QLabel;
class TColorBox;
class TPictureView;
class TSwfPlayer;

class TfSWFExplorer : public TfPreviewExplorer
{
    Q_OBJECT
public:
    explicit TfSWFExplorer(QWidget *parent = nullptr);
    ~TfSWFExplorer() override;

    // The chosen Flash file; empty until one is chosen.
    QString FileName() const { return m_fileName; }
    uint32_t BackColor() const;
    TColorBox *ColorBox() const { return m_color; }
    QString InfoText() const;
    // The Flash file shown, for those who look at its frames.
    const TSwfPlayer &Player() const { return *m_player; }
    void ApplyLanguage() override;

protected:
    void FileChosen(const QString &path) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PlayTimerTimer();
    // The player's frame at the size of the preview, on the background colour.
    void ShowFrame();

    QString m_fileName;
    std::unique_ptr<TSwfPlayer> m_player;
    QTimer PlayTimer{this};
    TPictureView *m_view;
    QLabel *m_info;
    TColorBox *m_color;
};
