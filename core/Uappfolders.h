#pragma once
// The settings folder (displays.xml, config.xml) and the documents folder (compositions and
// addressing files): the maker's folder holding one named by the product code and the version.

#include <QString>

// Folder names without creating anything; empty when the system gives no base folder.
QString SettingsFolderPath(const QString &version);
QString DocumentsFolderPath(const QString &version);
// Creates the folder with its missing parents; an empty path stays empty.
QString EnsureFolder(const QString &path);
