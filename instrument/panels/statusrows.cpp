/*
 * Builds the picture and caption rows of a panel and hands the new labels back through the
 * references in StatusRow; the Qt parent chain deletes them with the panel.
 */
#include "instrument/panels/statusrows.h"

#include "instrument/workerevents.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

void buildStatusRows(QWidget *panel, std::initializer_list<StatusRow> rows)
{
    auto *layoutWidget = new QWidget(panel);
    layoutWidget->setObjectName(QStringLiteral("layout45"));
    layoutWidget->setGeometry(QRect(11, 11, 228, 132));
    auto *grid = new QGridLayout(layoutWidget);
    grid->setObjectName(QStringLiteral("layout45"));
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(10);

    const QPixmap idle = statusPixmap(FlagIdle, FlagStyle::Panel);
    int row = 0;
    for (const StatusRow &r : rows) {
        // Although r is const, its status member refers to the panel's own pointer, so this
        // assignment sets that pointer.
        r.status = new QLabel(layoutWidget);
        r.status->setObjectName(QString::fromLatin1(r.statusName));
        r.status->setPixmap(idle);
        grid->addWidget(r.status, row, 0);
        r.caption = new QLabel(layoutWidget);
        r.caption->setObjectName(QString::fromLatin1(r.captionName));
        grid->addWidget(r.caption, row, 1);
        ++row;
    }
}
