#pragma once
// The program's version text: major "." minor and the release number directly after it, so
// version 5.1.8 reads "5.18". It names the settings folder and marks the XML files.

#include <QString>

QString VersionText(int major, int minor, int release);
// Files carry no version resource here; only the program's own file has a version, compiled in.
QString GetFileVersionText(const QString &fileName);
QString GetAppVersion();
