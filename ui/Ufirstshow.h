#pragma once
// Panels that stay hidden at the start are built the first time they would be seen: the call
// runs once, when the widget is first shown, before it is painted.

#include <functional>

class QWidget;

void CallOnFirstShow(QWidget *widget, std::function<void()> call);
