#pragma once

// Changing a field of a form as the operator does, so the widget emits what an operator's change emits.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

namespace fixtures
{

// Types `input` over a spin box or line edit, steps a combo box with the arrow keys to the item whose index
// `input` gives (which is what "activated" reports; nothing for an index below 0), clicks a check box.
inline void operate(QWidget *field, const QString &input)
{
    field->setFocus();
    if (auto *spin = qobject_cast<QSpinBox *>(field)) {
        spin->selectAll();
        QTest::keyClicks(spin, input);
    } else if (auto *combo = qobject_cast<QComboBox *>(field)) {
        const int target = input.toInt();
        while (target >= 0 && combo->currentIndex() < target)
            QTest::keyClick(combo, Qt::Key_Down);
        while (target >= 0 && combo->currentIndex() > target)
            QTest::keyClick(combo, Qt::Key_Up);
    } else if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->selectAll();
        QTest::keyClicks(edit, input);
    } else if (auto *check = qobject_cast<QCheckBox *>(field)) {
        QTest::mouseClick(check, Qt::LeftButton);
    }
}

} // namespace fixtures
