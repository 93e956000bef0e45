#include "core/forms/uDM.h"

#include "core/Uappfolders.h"
#include "core/Uappversion.h"
#include "core/Uconfigfile.h"
#include "core/Udisplaylistfile.h"
#include "core/Uglobaldefs.h"
#include "core/Ulngmessages.h"
#include "core/Umsgroutines.h"
#include "core/Uspecialframefonts.h"
#include "core/Uxmlfile.h"
#include "core/forms/FR_Help.h"
#include "core/forms/Ufiledialogcolumns.h"
#include "core/forms/Ulistpictures.h"
#include "generation/Uspecialframedrawing.h"
#include "generation/Uteffectgenerator.h"
#include "platform/TSafeSave.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDomDocument>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>
#include <utility>

TDM *DM = nullptr;

namespace {
constexpr int MsgReadError = 37;
constexpr int MsgWriteError = 38;
constexpr int MsgDataError = 28;
constexpr int MsgKeptAs = 317;
constexpr int MsgMoreNotLoaded = 356;
constexpr int MsgSettingsKeptAs = 357;
constexpr int MsgWrittenUnread = 453;
constexpr int MsgNotWritten = 454;
const QString ConfigFile = QStringLiteral("config.xml");
const QString DisplaysFile = QStringLiteral("displays.xml");
const QString StartLanguage = QStringLiteral("EN");

QString FileErrorText(int message, const QString &fileName, const QString &detail)
{
    return LngMessages[message] + QStringLiteral(": ") + fileName + QLatin1Char('\n') + detail;
}

void ReportFileError(int message, const QString &fileName, const QString &detail)
{
    ShowErrorMessage(FileErrorText(message, fileName, detail));
}

// Reads one of the program's own files; a damaged one is moved aside and reported.
template <typename TDocument> bool LoadOwnFile(const QString &fileName, TDocument &doc)
{
    const TXmlLoadResult result = LoadXmlFile(fileName, doc);
    switch (result.Status) {
    case eXmlLoad::Loaded:
        return true;
    case eXmlLoad::Missing:
        return false;
    case eXmlLoad::Unreadable:
        ReportFileError(MsgReadError, fileName, result.Error);
        return false;
    case eXmlLoad::Damaged:
        break;
    }
    // Kept for the operator to inspect; the program goes on with its defaults.
    const TKeptFile kept = KeepDamagedFile(fileName);
    const QString aside = kept.Error.isEmpty() ? QStringLiteral("-> ") + kept.Name
                                               : FileErrorText(MsgWriteError, kept.Name, kept.Error);
    ReportFileError(MsgDataError, fileName, result.Error + QLatin1Char('\n') + aside);
    doc = TDocument();
    return false;
}

// Copies a file that was not read whole before the next save writes over it; the copy's name, or
// an empty text after its failure was reported.
QString KeepCopyBeforeSave(const QString &fileName)
{
    const TKeptFile kept = KeepCopyOfFile(fileName);
    if (kept.Error.isEmpty())
        return kept.Name;
    ReportFileError(MsgWriteError, kept.Name, kept.Error);
    return QString();
}
} // namespace

TDM::TDM(QObject *parent)
    : QObject(parent), OpenPictureDialog([this] {
          auto dialog = std::make_unique<QFileDialog>();
          dialog->setFileMode(QFileDialog::ExistingFile);
          // Where the operator's files are, not the folder the program was started from; later
          // it opens where it was left.
          dialog->setDirectory(DocumentsDir);
          return dialog;
      }),
      HelpWindow([this] { return std::make_unique<TfHelp>(LanguageChanger); }),
      SpecialFrameDrawing(std::make_unique<TSpecialFrameDrawing>(FontBitmaps, WorkBitmaps))
{
    DM = this;

    StartAborted = false;
    AppVersion = GetAppVersion();
    // Every message of the start speaks a language: the stored one, else English.
    LoadStartLanguage();

    Generator = std::make_unique<TEffectGenerator>();
    Configured = false;
    InitBoardDimensions();
    LoadSpecialFrameFonts();
    FillLanguages();
    for (const TLangData &lang : LanguageChanger.Languages)
        il16x16.SetIcon(lang.ImageIndex, LanguageFlagIcon(lang.Code, il16x16.Size()));
    // The sending console's marks: error, success, info and normal lines.
    for (int i = 0; i < 4; ++i)
        il16x16.SetIcon(4 + i, DiscIcon(QColor::fromRgba(ConsoleMarkColors[i]), il16x16.Size()));
    LoadImageListPictures(il16x16Std, QStringLiteral("il16x16Std"));
    LoadImageListPictures(il24x24Std, QStringLiteral("il24x24Std"));
    LoadImageListPictures(il32x32, QStringLiteral("il32x32"));
    LoadImageListPictures(il64x32, QStringLiteral("il64x32"));
    Generator->SetDisplayGeometry(nullptr);
    // The addressing tables are constant and need no building.
    AppDataDir = EnsureFolder(SettingsFolderPath(AppVersion));
    DocumentsDir = EnsureFolder(DocumentsFolderPath(AppVersion));
    LoadDisplays();
    Configured = LoadConfig();
}

TDM::~TDM()
{
    if (!StartAborted)
        SaveConfig();
    // The display list is saved by the windows that change it, not here.
    Displays.clear();
    HelpWindow.reset();
    if (DM == this)
        DM = nullptr;
}

void TDM::InitBoardDimensions()
{
    ::InitBoardDimensions();
}

void TDM::LoadSpecialFrameFonts(const QString &folder)
{
    const QString dir = folder.isEmpty()
                            ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("gfx"))
                            : folder;
    for (TBitmap24 &work : WorkBitmaps)
        work = NewWorkBitmap();
    for (TBitmap24 &font : FontBitmaps)
        font.Clear();
    SpecialFrameDrawing->ForgetGlyphs();
    for (int n = 1; n <= SpecialFrameFontCount; ++n) {
        const QString fileName = QDir(dir).filePath(SpecialFrameFontFileName(n));
        const int message = LoadSpecialFrameFont(fileName, n, FontBitmaps[size_t(n - 1)]);
        if (message != 0) {
            ShowErrorMessage(LngMessages[message] + QLatin1Char(' ') + QFileInfo(fileName).fileName());
            return;
        }
    }
    for (TBitmap24 &work : WorkBitmaps)
        DrawFontOnWorkBitmap(FontBitmaps.back(), work);
}

void TDM::FillLanguages()
{
    LanguageChanger.Languages.push_back({QStringLiteral("PL"), QStringLiteral("Polski"), 18, nullptr});
    LanguageChanger.Languages.push_back({QStringLiteral("EN"), QStringLiteral("English"), 19, nullptr});
    LanguageChanger.Languages.push_back({QStringLiteral("FR"), QString::fromUtf8("Français"), 23, nullptr});
    LanguageChanger.Languages.push_back({QStringLiteral("IT"), QStringLiteral("Italiano"), 27, nullptr});
}

bool TDM::SetLanguage()
{
    const bool loaded = LoadLanguageCode(AppSettings.LanguageCode);
    // The settings keep the language in effect, so a code that did not load is not kept.
    if (!LanguageChanger.LoadedCode().isEmpty())
        AppSettings.LanguageCode = LanguageChanger.LoadedCode();
    return loaded;
}

bool TDM::LoadLanguageCode(const QString &code)
{
    // The start loads the stored language before the main window asks for it again.
    if (!code.isEmpty() && code.compare(LanguageChanger.LoadedCode(), Qt::CaseInsensitive) == 0)
        return true;
    if (!LanguageChanger.LoadLanguage(code))
        return false;
    QtTranslations.Load(code);
    RemakePictureDialog();
    // These two carry the minimum frame time from now on.
    for (int n : {93, 192})
        LngMessages[n] = FormatMessage(n, GlobalDefs::MinFrameTime);
    return true;
}

void TDM::RemakePictureDialog()
{
    // Qt words some of a file dialog's texts once, when it is made (the computer's entry of its
    // side panel): only a new dialog speaks a new language throughout.
    if (!OpenPictureDialog.Made())
        return;
    const QString folder = OpenPictureDialog->directory().absolutePath();
    const QByteArray state = OpenPictureDialog->saveState();
    const QSize size = OpenPictureDialog->size();
    OpenPictureDialog.reset();
    QFileDialog &dialog = *OpenPictureDialog;
    // The view, side panel, history and columns; then its own folder, which restoring the state
    // gives up for the folder of the last file dialog of the run.
    dialog.restoreState(state);
    dialog.setDirectory(folder);
    // A new language may need more room than the size the operator left.
    dialog.resize(dialog.size().expandedTo(size));
}

void TDM::LoadStartLanguage()
{
    QDomDocument doc;
    QString code;
    const QString path = QDir(SettingsFolderPath(AppVersion)).filePath(ConfigFile);
    if (LoadXmlFile(path, doc).Status == eXmlLoad::Loaded) {
        code = TAppSettings::StoredLanguageCode(
            doc.documentElement().firstChildElement(QStringLiteral("AppSettings")));
        // The start reads the same file again for the settings a moment later.
        m_startConfigPath = path;
        m_startConfig = doc;
    }
    if (code.isEmpty() || !LoadLanguageCode(code))
        LoadLanguageCode(StartLanguage);
}

QString TDM::ConfigFileName() const
{
    return AppDataDir.isEmpty() ? QString() : QDir(AppDataDir).filePath(ConfigFile);
}

QString TDM::DisplaysFileName() const
{
    return AppDataDir.isEmpty() ? QString() : QDir(AppDataDir).filePath(DisplaysFile);
}

bool TDM::SaveDisplays(const QString &fileName, const std::vector<TPX5Display> *list)
{
    const QString file = fileName.isEmpty() ? DisplaysFileName() : fileName;
    if (file.isEmpty())
        return false;
    const QDomDocument doc = WriteDisplayList(AppVersion, list ? *list : Displays);
    // What the program could not read again is not written: the file keeps the list it had.
    QString error;
    const QByteArray bytes = XmlFileBytes(doc);
    if (!XmlReadsAgain(bytes, XmlBounds::Records, error)) {
        ReportFileError(MsgWriteError, file, FormatMessageTexts(MsgNotWritten, {error}));
        return false;
    }
    if (SaveFileSafely(file, bytes, error))
        return true;
    ReportFileError(MsgWriteError, file, error);
    return false;
}

bool TDM::LoadDisplays(const QString &fileName, std::vector<TPX5Display> *list)
{
    TXmlTree doc;
    if (fileName.isEmpty()) {
        if (DisplaysFileName().isEmpty() || !LoadOwnFile(DisplaysFileName(), doc))
            return false;
    } else {
        // Somebody else's file is reported, never moved.
        const TXmlLoadResult result = LoadXmlFile(fileName, doc);
        if (result.Status != eXmlLoad::Loaded) {
            if (result.Status != eXmlLoad::Missing)
                ReportFileError(MsgDataError, fileName, result.Error);
            return false;
        }
    }
    const size_t skipped = ReadDisplayList(doc, list ? *list : Displays);
    QStringList told;
    // The displays past the few reported one by one are counted in one message.
    if (skipped > DisplayFaultsShown)
        told << FormatMessage(MsgMoreNotLoaded, int(skipped - DisplayFaultsShown));
    // The next save writes only what was read; the file as it was stays beside it.
    if (fileName.isEmpty() && (skipped > 0 || !DisplayListReadWhole(doc))) {
        const QString kept = KeepCopyBeforeSave(DisplaysFileName());
        if (!kept.isEmpty())
            told << FormatMessageTexts(MsgKeptAs, {kept});
    }
    if (!told.isEmpty())
        ShowErrorMessage(told.join(QLatin1Char('\n')));
    return true;
}

void TDM::SaveConfig()
{
    const QString fileName = ConfigFileName();
    if (fileName.isEmpty())
        return;
    QDomDocument doc;
    const bool read = LoadOwnFile(fileName, doc);
    if (!read)
        doc = NewXmlDocument();
    WriteConfig(doc, AppVersion, Composition, AppSettings);
    QString error;
    // What the next start could not read is not written. The file's content the program does not
    // know gives way to its own settings when they alone would read, the file as it was kept
    // beside them (unless it cannot be: the file, which reads, stays as it is).
    bool reads = XmlReadsAgain(XmlFileBytes(doc), XmlBounds::Settings, error);
    if (read && !reads) {
        QDomDocument own = NewXmlDocument();
        WriteConfig(own, AppVersion, Composition, AppSettings);
        QString ownError;
        if (XmlReadsAgain(XmlFileBytes(own), XmlBounds::Settings, ownError)) {
            const QString kept = KeepCopyBeforeSave(fileName);
            if (kept.isEmpty())
                return;
            ReportFileError(MsgDataError, fileName,
                            FormatMessageTexts(MsgWrittenUnread, {error}) + QLatin1Char('\n') +
                                FormatMessageTexts(MsgSettingsKeptAs, {kept}));
            doc = own;
            reads = true;
        }
    }
    if (!reads)
        ReportFileError(MsgWriteError, fileName, FormatMessageTexts(MsgNotWritten, {error}));
    else if (!SaveXmlFile(fileName, doc, &error))
        ReportFileError(MsgWriteError, fileName, error);
}

bool TDM::LoadConfig()
{
    // The start's own reading of this file serves once; any later call reads the file.
    const QString startPath = std::exchange(m_startConfigPath, QString());
    QDomDocument doc = std::exchange(m_startConfig, QDomDocument());
    const QString fileName = ConfigFileName();
    if (fileName.isEmpty())
        return false;
    if (fileName != startPath) {
        doc = QDomDocument();
        if (!LoadOwnFile(fileName, doc))
            return false;
    }
    bool whole = true;
    const bool configured = ReadConfig(doc, Composition, AppSettings, &whole);
    // The settings are saved at the end from what was read; the file as it was stays beside it.
    if (!whole) {
        const QString kept = KeepCopyBeforeSave(fileName);
        if (!kept.isEmpty())
            ShowErrorMessage(FormatMessageTexts(MsgSettingsKeptAs, {kept}));
    }
    if (configured)
        Generator->SetDisplayGeometry(&Composition.Size);
    return configured;
}

void TDM::ShowHelp()
{
    HelpWindow->ShowHelp();
}

void TDM::ShowHelpTopic(const QString &topic)
{
    HelpWindow->ShowTopic(topic);
}

void TDM::ColorBoxGetColors(QStringList &names)
{
    static const std::pair<const char *, int> table[] = {
        {"Custom...", 2}, {"clBlack", 3},  {"clMaroon", 4},      {"clGreen", 5},    {"clOlive", 6},
        {"clNavy", 7},    {"clPurple", 8}, {"clTeal", 9},        {"clGray", 10},    {"clSilver", 11},
        {"clRed", 12},    {"clLime", 13},  {"clYellow", 14},     {"clBlue", 15},    {"clFuchsia", 16},
        {"clAqua", 17},   {"clWhite", 18}, {"clMoneyGreen", 19}, {"clSkyBlue", 20}, {"clCream", 21},
        {"clMedGray", 22}};
    for (const auto &[name, message] : table) {
        const int i = names.indexOf(QLatin1String(name));
        if (i >= 0)
            names[i] = LngMessages[message];
    }
}

QString BrowseForFolder(const QString &initialFolder, const QString &title)
{
    // Without a folder of its own the picker starts in the documents folder, not in the folder
    // the program was started from.
    const QString folder = initialFolder.isEmpty() && DM ? DM->DocumentsDir : initialFolder;
    QFileDialog dialog(QApplication::activeWindow(), title, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (ExecFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

bool ShellOpen(const QString &fileName)
{
    const QUrl url =
        QFileInfo::exists(fileName) ? QUrl::fromLocalFile(fileName) : QUrl::fromUserInput(fileName);
    return QDesktopServices::openUrl(url);
}
