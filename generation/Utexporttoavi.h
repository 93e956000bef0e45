#pragma once
// Export of a composition's frames into an AVI file. Every frame that is not a special frame is
// written, spot after spot, each lasting one frame period of the rate the operator gives; their
// own display times are not used. The rate and the encoder are asked before any file exists, and
// the file appears only when it was written whole.

#include "platform/TAviWriter.h"

#include <QString>
#include <functional>
#include <vector>

class TComposition;

// What the export asks the operator; the program shows its prompt and codec dialog, tests answer.
class IAviExportPrompts
{
public:
    virtual ~IAviExportPrompts() = default;
    // The frame-rate prompt, its field empty; false when cancelled, else text is what was typed.
    virtual bool AskFrameRate(QString &text) = 0;
    // The codec dialog over the encoders (uncompressed first); false when cancelled, else chosen
    // is the index of the encoder.
    virtual bool ChooseEncoder(const std::vector<TAviEncoder> &encoders, int &chosen) = 0;
};

// The rate of a confirmed prompt: a whole number, 1 to 60 (smaller ones give 1, larger ones 60);
// 60 when the prompt was cancelled or the text is no whole number.
int AviFrameRate(bool confirmed, const QString &text);

class TExportToAvi
{
public:
    // Called once the encoder is chosen and ready (0 written), then after every frame written,
    // with the count so far and the count to write; false asks the export to stop, which then
    // fails and leaves no file.
    using TProgress = std::function<bool(int written, int total)>;

    // The name as the file will be called (the caller has given it the extension ".avi"). The
    // composition and the prompts are borrowed for the export.
    TExportToAvi(const QString &fileName, const TComposition &composition, IAviExportPrompts &prompts);

    // True when the file was written; false when the operator cancelled the codec dialog or the
    // progress, when a frame does not have the composition's size, when the encoder cannot be
    // used or when writing fails. The caller shows the success or failure message.
    bool Export(const TProgress &progress = {});
    // What went wrong, for a detail line: that the encoder does not take the display's size and
    // which sizes it takes, in the operator's language, where the encoder has a few fixed sizes;
    // that the file could not be written, naming it, and the system's reason; otherwise in
    // FFmpeg's words. Empty on success or when the operator cancelled.
    QString ErrorText() const { return m_errorText; }

private:
    QString m_fileName;
    const TComposition &m_composition;
    IAviExportPrompts &m_prompts;
    QString m_errorText;
};
