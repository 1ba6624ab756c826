/*
 * Puts ranges, checks and closing behaviour on the glass-type form. The two constants are kept in
 * their fields as whole hundredths and are scaled only when a getter reads them. OK runs through
 * Refusal() first; a dialog that passes, or is cancelled, emits its signal and then closes with
 * the matching result.
 */
#include "palettes_ui/glasstypedlg.h"

#include "app/trace.h"
#include "palettes_ui/formparts.h"
#include "results/views/floatspinbox.h"

#include <QLineEdit>

namespace
{

// The fields hold hundredths.
constexpr int FieldMaximum = 1000;
constexpr int FieldDivisor = 100;
// Must stay the inverse of FieldDivisor, or the getters would use another scale than the fields
// are set to.
constexpr double Hundredth = 0.01;

} // namespace

GlassTypeDlg::GlassTypeDlg(QWidget *parent, const char *name, bool modal) : NewGlassType(parent, name, modal)
{
    TRACE_CONSTRUCTOR();
    // The base constructor has already created both fields. Their range lets 0 be entered;
    // Refusal() turns it down later.
    for (FloatSpinBox *field : {extinctionField, brewsterConstantField}) {
        field->setMinimum(0);
        field->setMaximum(FieldMaximum);
        field->setDivisor(FieldDivisor);
    }
}

GlassTypeDlg::~GlassTypeDlg()
{
    TRACE_DESTRUCTOR();
}

// Each getter traces before it reads its field.
QString GlassTypeDlg::getName()
{
    {
        TRACE_FUNC("getName");
    }
    return nameField->text();
}

// A field value of 250 is returned as 2.5, and the maximum of 1000 as 10.
double GlassTypeDlg::getExtinction()
{
    {
        TRACE_FUNC("getExtinction");
    }
    return extinctionField->value() * Hundredth;
}

double GlassTypeDlg::getBrewsterConstant()
{
    {
        TRACE_FUNC("getBrewsterConstant");
    }
    return brewsterConstantField->value() * Hundredth;
}

// The constants get the smallest value Refusal() takes, while the empty name has to be filled in
// before OK works.
void GlassTypeDlg::resetValues()
{
    TRACE_FUNC("resetValues");
    nameField->clear();
    extinctionField->setValue(1);
    brewsterConstantField->setValue(1);
}

// Collects every reason instead of stopping at the first, so one message shows all that must be
// corrected. The name adds one reason at most.
QString GlassTypeDlg::Refusal() const
{
    QStringList reasons;
    const QString name = nameField->text();
    // A line of "glasstypes.dat" is the name, a tab and the two constants.
    if (name.trimmed().isEmpty())
        reasons << tr("The glass type needs a name.");
    else if (name.contains(QLatin1Char('\t')) || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        reasons << tr("The name must not contain a tab or a line break.");
    if (brewsterConstantField->value() == 0)
        reasons << tr("The Brewster constant must be greater than 0.");
    if (extinctionField->value() == 0)
        reasons << tr("The extinction must be greater than 0.");
    return reasons.join(QLatin1Char('\n'));
}

void GlassTypeDlg::accept()
{
    TRACE_FUNC("accept");
    const QString refusal = Refusal();
    if (!refusal.isEmpty()) {
        paletteforms::showFailure(this, tr("New Glass Type"), refusal);
        return;
    }
    // Emitted before done(), so a directly connected slot reads the getters while the dialog is
    // still open.
    emit signalAccept();
    done(QDialog::Accepted);
}

// QDialog also calls this for Escape and for the window's close button, so signalReject() covers
// those as well as Cancel.
void GlassTypeDlg::reject()
{
    TRACE_FUNC("reject");
    emit signalReject();
    done(QDialog::Rejected);
}
