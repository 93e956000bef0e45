#pragma once
// Showing and hiding the tab of a page.

class QTabWidget;
class QWidget;

// Shows or hides the page's tab. Only a change reaches the tab bar: a call that leaves a tab as
// it is tells the bar that its layout is current, even right after another tab was shown or
// hidden, and the bar then keeps a gap where a hidden tab was or a shown tab out of sight.
void SetTabShown(QTabWidget *tabs, QWidget *page, bool shown);
