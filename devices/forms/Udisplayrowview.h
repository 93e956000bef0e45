#pragma once
// A display as a row of the lists of displays: the six column texts, the image of the small
// list, every column in the display's font colour and the size column bold.

class QTreeWidgetItem;
class TPX5Display;

void WriteDisplayRow(QTreeWidgetItem *item, const TPX5Display &display);
