#pragma once
// Message boxes and result-code texts. The boxes go through a presenter, so the program shows
// real message boxes and tests record what would have been shown.

#include <QString>
#include <cstdint>
#include <memory>

// Plain: a box without icon or caption.
enum class eMessageKind
{
    Info,
    Warning,
    Error,
    Question,
    Plain
};

enum class eAnswer
{
    Yes,
    No,
    Cancel
};
enum class eAnswerButtons
{
    YesNo,
    YesNoCancel
};

class IMessagePresenter
{
public:
    virtual ~IMessagePresenter() = default;
    virtual void Show(eMessageKind kind, const QString &caption, const QString &text) = 0;
    // A message box with a question (or warning) icon and Yes/No or Yes/No/Cancel buttons. Yes/No
    // boxes ask before something is deleted, erased or overwritten, so No is their default.
    virtual eAnswer Ask(eMessageKind icon, const QString &caption, const QString &text,
                        eAnswerButtons buttons) = 0;
    // The program's own question window: a question, its explanation and, when showDoNotAsk is
    // set, the "do not ask me this question" box, whose tick on Yes clears *askAgain; captioned
    // with the application title when caption is empty. True for Yes.
    virtual bool AskQuestion(const QString &question, const QString &explanation, bool showDoNotAsk,
                             bool *askAgain, const QString &caption) = 0;
};

// Installs the presenter that the three helpers use; returns the previous one.
std::shared_ptr<IMessagePresenter> SetMessagePresenter(std::shared_ptr<IMessagePresenter> presenter);

void ShowInfoMessage(const QString &text);
void ShowWarningMessage(const QString &text);
void ShowErrorMessage(const QString &text);
void ShowPlainMessage(const QString &text);

// Question boxes captioned with the application title; the icon is eMessageKind::Question or
// eMessageKind::Warning.
eAnswer AskYesNo(const QString &text, eMessageKind icon = eMessageKind::Question);
eAnswer AskYesNoCancel(const QString &text);
bool AskQuestion(const QString &question, const QString &explanation, bool showDoNotAsk = false,
                 bool *askAgain = nullptr, const QString &caption = QString());

// Result codes of generation, input checks and streams.
enum eResultCode : uint8_t
{
    ercSuccess = 0,
    ercNoElements = 1,
    ercAborted = 2,
    ercNoMemory = 3,
    ercException = 4,
    ercDataError = 5,
    ercMissingInput = 6,
    ercFileError = 7,
    ercMissingData = 8,
    ercRangeExceeded = 9,
    ercConnectionFailure = 10,
    ercMissingParameter = 11,
    ercMissingSetting = 12,
    ercFrameListFull = 13,
    ercStreamOpen = 14,
    ercStream = 15,
    ercRead = 16,
    ercWrite = 17,
    ercUnknownFile = 18,
    ercLengthMismatch = 19,
    ercNoSource = 20
};

// Writes the message of the code into text; codes without a message leave it unchanged.
void ErrorCodeToText(uint8_t code, QString &text);
void ShowErrorCodeMessage(uint8_t code);
