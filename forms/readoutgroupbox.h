#pragma once

#include <QGroupBox>
#include <QString>

class QEvent;
class QStyleOptionGroupBox;

// A group box whose title carries the pointer read-out ("Magnitude - 12.3 MPa"), which changes at every pointer
// move. QGroupBox::setTitle repaints the whole box with every button, list and result view in it; the read-out
// is drawn through the style option instead, and a change repaints only the strip above the contents where the
// title is.
// title() stays the box's own caption; the accessible name follows the read-out.
class ReadoutGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit ReadoutGroupBox(QWidget *parent = nullptr);

    // Shows `text` as the title; an empty text shows the box's own title again.
    void SetReadout(const QString &text);
    // The title as drawn.
    QString ShownTitle() const;

protected:
    void initStyleOption(QStyleOptionGroupBox *option) const override;
    void changeEvent(QEvent *event) override;

private:
    QString readout;
};
