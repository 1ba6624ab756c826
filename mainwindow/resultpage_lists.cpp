// The measured-data lists: a row for every saved measurement in the area list and the linear list.

#include "mainwindow/resultpage.h"

void ResultPage::ExportMeasuredData(const QString &) {}

void ResultPage::BrowseList() {}
