// The exports of the result views, the graphs and the window, and the clipboard.

#include "mainwindow/resultpage.h"

void ResultPage::ExportView(int) {}

bool ResultPage::ExportData(int, const QString &)
{
    return false;
}

bool ResultPage::ExportJpegData(int, const QString &)
{
    return false;
}

void ResultPage::ExportAll() {}

void ResultPage::ExportImages() {}

void ResultPage::ExportGraphData() {}

void ResultPage::AskGraphPicture(GraphDisplay *, const QString &) {}

bool ResultPage::ExportGraphPicture(GraphDisplay *, const QString &)
{
    return false;
}

void ResultPage::ExportGraphImages() {}

void ResultPage::ExportScreen() {}

void ResultPage::CopyToClipboard(QWidget *) {}
