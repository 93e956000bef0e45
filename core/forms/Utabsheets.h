#pragma once
// Showing and hiding the tab of a page of a tab widget.

class QTabWidget;
class QWidget;

// The tab of the page shown or hidden. The tab bar marks its layout stale when a tab's text
// changes while the bar is hidden, and lays it out again when it shows; being told a tab's
// visibility that it already has would clear that mark, and the tabs would keep the widths of
// their old texts (or none at all, for a tab shown again). So only a change is passed on.
void ShowTabSheet(QTabWidget *tabs, QWidget *page, bool shown);
