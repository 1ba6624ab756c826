#include "forms/readoutgroupbox.h"

#include <QEvent>
#include <QStyleOptionGroupBox>

ReadoutGroupBox::ReadoutGroupBox(QWidget *parent) : QGroupBox(parent) {}

void ReadoutGroupBox::SetReadout(const QString &text)
{
    if (text == readout)
        return;
    readout = text;
    setAccessibleName(readout);
    // The title and the frame's top edge lie above the contents, where no button, list or view is.
    update(QRect(0, 0, width(), contentsRect().top()));
}

QString ReadoutGroupBox::ShownTitle() const
{
    return readout.isEmpty() ? title() : readout;
}

void ReadoutGroupBox::initStyleOption(QStyleOptionGroupBox *option) const
{
    QGroupBox::initStyleOption(option);
    option->text = ShownTitle();
}

// A new language brings the captions back until the next read-out, as setting the titles anew would.
void ReadoutGroupBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        SetReadout(QString());
    QGroupBox::changeEvent(event);
}
