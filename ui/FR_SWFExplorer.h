#pragma once
// The Flash explorer: lists Flash files (.swf), plays the one chosen in a loop through our Flash
// player on the chosen background colour, and shows its frame count and rate.

#include "ui/FR_PreviewExplorer.h"

#include <QTimer>

class QLabel;
class TColorBox;
class TPictureView;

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
    void ApplyLanguage() override;

protected:
    void FileChosen(const QString &path) override;

private:
    QString m_fileName;
    TPictureView *m_view;
    QLabel *m_info;
    TColorBox *m_color;
};
