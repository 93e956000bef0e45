#pragma once
// The language the system speaks to the operator: the locale of messages as the C library
// chooses it (LC_ALL, then LC_MESSAGES, then LANG), read when asked rather than once per run.

#include <QLocale>

QLocale SystemMessagesLocale();
