#pragma once
// Screenshots for eyes, not for assertions: when PX5_SCREENSHOTS names a folder, a test writes
// what a widget shows there as <name>.png. Run the tests under xvfb-run with QT_QPA_PLATFORM=xcb
// to see real fonts and styles.

#include <QString>

class QWidget;

// Shows the widget if needed, lets pending events run and grabs it; does nothing when the
// variable is not set. Returns the file written, or an empty text.
QString SaveScreenshot(QWidget *widget, const QString &name);
