#pragma once
// The data module: created before any window and destroyed after the last one, it builds and
// owns the objects every window shares and keeps the settings and display list files.

#include "core/Uqttranslations.h"
#include "core/Uspecialframefonts.h"
#include "core/Utappsettings.h"
#include "core/Utcomposition.h"
#include "core/Utlanguagechanger.h"
#include "core/Utpx5display.h"
#include "core/forms/TImageList.h"
#include "core/forms/TOnFirstUse.h"
#include "platform/TBitmap24.h"

#include <QDomDocument>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class QDomDocument;
class QFileDialog;
class TEffectGenerator;
class TSpecialFrameDrawing;
class TfHelp;

inline constexpr int WorkBitmapCount = 3;

class TDM : public QObject
{
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    // Saves the settings file unless the start was aborted.
    ~TDM() override;

    TImageList il16x16Std{16, 16}, il16x16{16, 16}, il16x16Disabled{16, 16};
    TImageList il24x24Std{24, 24};
    TImageList il32x32{32, 32}, il32x32Disabled{32, 32}, il32x32Std{32, 32};
    TImageList il48x48Std{48, 48};
    TImageList ilImageFill{64, 41};
    TImageList il64x32{96, 32}, il64x32Disabled{96, 32};
    // The picture dialog and the help window cost more to build than the rest of the start, so
    // each waits for its first use.
    TOnFirstUse<QFileDialog> OpenPictureDialog;

    TOnFirstUse<TfHelp> HelpWindow;
    bool StartAborted = false;
    TLanguageChanger LanguageChanger;
    // Qt's own texts, switched with the language.
    TQtTranslations QtTranslations;
    TAppSettings AppSettings;
    std::array<TBitmap24, SpecialFrameFontCount> FontBitmaps;
    std::array<TBitmap24, WorkBitmapCount> WorkBitmaps;
    // Draws the special-frame elements from the fonts above into the work bitmaps.
    std::unique_ptr<TSpecialFrameDrawing> SpecialFrameDrawing;
    bool Configured = false;
    std::vector<TPX5Display> Displays;
    TComposition Composition;
    std::unique_ptr<TEffectGenerator> Generator;

    QString AppVersion;
    QString AppDataDir;
    QString DocumentsDir;

    void InitBoardDimensions();
    // Loads gfx/TVX_1.bmp to TVX_6.bmp from the folder (beside the program unless given); the
    // first missing or unfit file is reported and ends the loading, and the start goes on.
    void LoadSpecialFrameFonts(const QString &folder = QString());
    void FillLanguages();
    // Loads the language of the settings; false leaves the current language in place. The
    // settings then hold the code of the language in effect (LanguageChanger.LoadedCode()).
    bool SetLanguage();

    // An empty fileName is displays.xml in the settings folder, no list the data module's; false
    // when the file could not be written (reported, the old file left whole). A list whose file
    // would not read again within the bounds is not written.
    bool SaveDisplays(const QString &fileName = QString(), const std::vector<TPX5Display> *list = nullptr);
    // Appends the file's displays to the list; false when the file is missing or unreadable.
    // displays.xml, when not read whole, is copied aside before the next save can write over it,
    // and the operator is told once, naming the copy.
    bool LoadDisplays(const QString &fileName = QString(), std::vector<TPX5Display> *list = nullptr);
    QString DisplaysFileName() const;

    void SaveConfig();
    // Settings with an impossible default display setting are copied aside like displays.xml.
    bool LoadConfig();
    QString ConfigFileName() const;

    void ShowHelp();
    void ShowHelpTopic(const QString &topic);
    // Replaces the class library's colour names in a colour box's list by the current language's.
    static void ColorBoxGetColors(QStringList &names);

private:
    bool LoadLanguageCode(const QString &code);
    // Makes the picture dialog anew, if it was made, where the operator left the old one.
    void RemakePictureDialog();
    void LoadStartLanguage();

    // The settings file as the start read it for its language, until LoadConfig takes it.
    QString m_startConfigPath;
    QDomDocument m_startConfig;
};

// The one data module of the run; null before it is created and after it is destroyed.
extern TDM *DM;

// The folder chosen in the system's folder dialog, or an empty text when it is cancelled.
QString BrowseForFolder(const QString &initialFolder, const QString &title);
// Opens a file or a link with the program the desktop associates with it; false when the desktop
// could not hand it to one.
bool ShellOpen(const QString &fileName);
