/*
 * Builds the widgets that two forms, VindaloDlgHoriz and VindaloDlg, have in common. Free
 * functions make single widgets, and the MainFormSections template assembles whole group boxes
 * from them and stores the parts in fields of the form it is given; positions and sizes come in as
 * arguments. The builders also read fields set earlier, so the tab pages must exist before their
 * boxes. The fill functions, connectWidgets and setFocusChain use the finished widgets and
 * therefore come after the builders. Widgets belong to their Qt parents, while a layout gets its
 * owner when it is added to another one.
 */
#include "forms/mainformsections.h"

#include "forms/formhelpers.h"
#include "forms/vindalodlg.h"
#include "forms/vindalodlghoriz.h"
#include "instrument/panels/calibrationwdgt.h"
#include "instrument/panels/deviceswdgt.h"
#include "instrument/panels/smartfinder.h"
#include "results/magnitudeunits.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QValidator>

#include <algorithm>
#include <iterator>

namespace forms
{

namespace
{

// A spin box of odd whole numbers: a width that reaches as far to one side of a line as to the other. Its arrows
// step by two from an odd value; a typed even number becomes the odd one above it (below it at the maximum).
class OddSpinBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    // An even number within the range is reported as Intermediate and not as Invalid, so typing
    // can go on and the spin box calls fixup when editing ends. With the range 1 to 5, a 3 is
    // accepted and a 4 stays Intermediate; for text the base class does not accept, its own answer
    // is passed on.
    QValidator::State validate(QString &text, int &pos) const override
    {
        const QValidator::State state = QSpinBox::validate(text, pos);
        return state == QValidator::Acceptable && valueFromText(text) % 2 == 0 ? QValidator::Intermediate : state;
    }
    void fixup(QString &text) const override
    {
        QString plain = text;
        int pos = 0;
        // The base class is named explicitly: the override would call an even number Intermediate,
        // and this function would return before correcting it. Text that is out of range or
        // unfinished is left as it is, for the spin box's own correction. The check runs on a copy
        // because validate may change the text handed to it.
        if (QSpinBox::validate(plain, pos) != QValidator::Acceptable)
            return;
        const int typed = valueFromText(text);
        // With the range 1 to 5, a typed 2 becomes 3 and a 4 becomes 5. Stepping down is needed
        // for an even maximum: if that were 6, a typed 6 has no room above and becomes 5.
        if (typed % 2 == 0)
            text = textFromValue(typed < maximum() ? typed + 1 : typed - 1);
    }
};

// QRgb holds alpha, red, green and blue from the highest byte down, so the leading ff means
// opaque. In 0xfff58410 the bytes f5, 84 and 10 are the 245, 132 and 16 of the orange.
constexpr QRgb black = 0xff000000;
constexpr QRgb white = 0xffffffff;
constexpr QRgb grey128 = 0xff808080;
constexpr QRgb orange = 0xfff58410;   // rgb(245,132,16), the window background
constexpr QRgb green139 = 0xff008b00; // rgb(0,139,0), the viewfinder button's face

// The window's colours in the classic 16 roles (Foreground and Background are WindowText and Window now).
const PaletteRow windowPalette[16] = {
    {QPalette::WindowText, black, black, grey128},
    {QPalette::Button, white, white, white},
    {QPalette::Light, white, white, white},
    {QPalette::Midlight, white, white, white},
    {QPalette::Dark, 0xff7f7f7f, 0xff7f7f7f, 0xff7f7f7f},
    {QPalette::Mid, 0xffaaaaaa, 0xffaaaaaa, 0xffaaaaaa},
    {QPalette::Text, black, black, grey128},
    {QPalette::BrightText, white, white, white},
    {QPalette::ButtonText, black, black, grey128},
    {QPalette::Base, white, white, white},
    {QPalette::Window, orange, orange, orange},
    {QPalette::Shadow, black, black, black},
    {QPalette::Highlight, 0xff000080, 0xff000080, 0xff000080},
    {QPalette::HighlightedText, white, white, white},
    {QPalette::Link, black, 0xff0000ff, 0xff0000ff},
    {QPalette::LinkVisited, black, 0xffff00ff, 0xffff00ff},
};

// The viewfinder button's green in the classic 16 roles; only the active Midlight is brighter.
const PaletteRow viewfinderButtonPalette[16] = {
    {QPalette::WindowText, black, black, grey128},
    {QPalette::Button, green139, green139, green139},
    {QPalette::Light, 0xff00ff00, 0xff00ff00, 0xff00ff00},
    {QPalette::Midlight, 0xff00d400, 0xff00c300, 0xff00c300},
    {QPalette::Dark, 0xff005500, 0xff005500, 0xff005500},
    {QPalette::Mid, 0xff007100, 0xff007100, 0xff007100},
    {QPalette::Text, black, black, grey128},
    {QPalette::BrightText, white, white, white},
    {QPalette::ButtonText, black, black, grey128},
    {QPalette::Base, white, white, white},
    {QPalette::Window, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee},
    {QPalette::Shadow, black, black, black},
    {QPalette::Highlight, 0xff000080, 0xff000080, 0xff000080},
    {QPalette::HighlightedText, white, white, white},
    {QPalette::Link, black, 0xff0000ff, 0xff0000ff},
    {QPalette::LinkVisited, black, 0xffff00ff, 0xffff00ff},
};

// The two panel boxes of the Init page's right-hand column never grow past the column's width.
QGroupBox *makePanelBox(QWidget *page, const char *name, const QRect &geometry)
{
    auto *box = makeWidget<QGroupBox>(page, name);
    box->setGeometry(geometry);
    setSizeTypes(box, QSizePolicy::Expanding, QSizePolicy::Expanding);
    box->setMinimumSize(0, 0);
    // The limit also acts on the geometry set above: a rectangle larger than 304 x 409 is cut down
    // to it at this point.
    box->setMaximumSize(304, 409);
    return box;
}

QPushButton *makePanelButton(QWidget *box, const char *name, int minimumWidth)
{
    // Call this after setupGroupBox has set the box's font. keepOwnFont pins the font the button
    // inherits at that moment, and before the set-up that is still the one passed down by the
    // page.
    auto *button = makeWidget<QPushButton>(box, name);
    button->setMinimumSize(minimumWidth, 0);
    keepOwnFont(button);
    return button;
}

// One level bar of the stress viewfinder: caption, percentage and the bar in its raised frame.
struct LevelColumn {
    // The members are references to the form's own pointer fields, so buildLevelColumn fills the
    // form through them even though it takes the struct as const. They are bound by position in a
    // brace list; caption and percent have the same type, so exchanging them would compile and put
    // the text and the number in each other's field.
    QLabel *&caption;
    QLabel *&percent;
    QFrame *&frame;
    QVBoxLayout *&frameLayout;
    SmartFinder *&bar;
};

QVBoxLayout *buildLevelColumn(QGroupBox *box, const LevelColumn &c, const char *columnName, const char *captionName,
                              const char *percentName, const char *frameName, const char *frameLayoutName,
                              const char *barName, int percentMinWidth)
{
    // The column is returned without being added anywhere; the caller places it and so gives it an
    // owner. The labels and the frame are children of the box, while the bar is a child of the
    // frame and moves with it.
    QVBoxLayout *column = makeColumn(columnName, 6);
    c.caption = makeWidget<QLabel>(box, captionName);
    keepOwnFont(c.caption);
    c.caption->setAlignment(Qt::AlignCenter);
    c.caption->setWordWrap(true);
    column->addWidget(c.caption);
    c.percent = makeWidget<QLabel>(box, percentName);
    c.percent->setMaximumSize(80, QWIDGETSIZE_MAX);
    c.percent->setMinimumSize(percentMinWidth, 0);
    // The bold 10 point font has to be set before the width of "100%" is measured below, since the
    // metrics are those of the label's current font.
    setPointSize(c.percent, 10, true);
    // The two percentages stand side by side without spacing, and "100%" in today's bold fonts fills the designed
    // width: the column widens to keep a gap between the two numbers.
    const int fullWidth = c.percent->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 6;
    // The larger of the two widths wins. If "100%" measures 42 pixels, fullWidth is 48: a
    // percentMinWidth of 40 is raised to 48, and one of 60 stays.
    c.percent->setMinimumWidth(std::max(c.percent->minimumWidth(), fullWidth));
    column->addWidget(c.percent);
    c.frame = makeWidget<QFrame>(box, frameName);
    c.frame->setMaximumSize(80, QWIDGETSIZE_MAX);
    c.frame->setFrameShape(QFrame::StyledPanel);
    c.frame->setFrameShadow(QFrame::Raised);
    c.frameLayout = new QVBoxLayout(c.frame);
    c.frameLayout->setObjectName(QString::fromLatin1(frameLayoutName));
    // The frame takes its own border off first and these 2 pixels come on top. At the frame's
    // limit of 80 the bar therefore gets at most 76, in spite of its own limit of 80.
    c.frameLayout->setContentsMargins(2, 2, 2, 2);
    c.frameLayout->setSpacing(0);
    c.bar = new SmartFinder(c.frame, barName);
    setSizeTypes(c.bar, QSizePolicy::Preferred, QSizePolicy::Expanding);
    c.bar->setMaximumSize(80, QWIDGETSIZE_MAX);
    c.frameLayout->addWidget(c.bar);
    column->addWidget(c.frame);
    return column;
}

// A status flag of a measurement step: the main window puts a picture of at most 20 x 20 on it.
QLabel *makeStepFlag(QWidget *box, const char *name)
{
    auto *flag = makeWidget<QLabel>(box, name);
    setSizeTypes(flag, QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Holds the 20 pixels while the flag has no picture. The Fixed policy alone would follow the
    // size hint of an empty label, and the captions beside the flags would shift when a picture
    // appears.
    flag->setMinimumSize(20, 0);
    flag->setMaximumSize(20, 20);
    // Without scaling, a picture larger than the label is cut off at its edges and not shrunk to
    // fit.
    flag->setScaledContents(false);
    return flag;
}

QLabel *makeStepCaption(QWidget *box, const char *name)
{
    // As with the panel buttons, the font pinned here is the one inherited at the time of the
    // call, so the box has to be set up first.
    auto *caption = makeWidget<QLabel>(box, name);
    keepOwnFont(caption);
    return caption;
}

QHBoxLayout *makeStepRow(const char *name, QLabel *flag, QLabel *caption)
{
    // The row arranges labels that are already children of the box. It has no owner itself until
    // the caller adds it to the column.
    QHBoxLayout *row = makeRow(name, 6);
    row->addWidget(flag);
    row->addWidget(caption);
    return row;
}

// A measurement button: disabled until the instrument is ready for it.
QPushButton *makeMeasureButton(QWidget *box, const char *name)
{
    auto *button = makeWidget<QPushButton>(box, name);
    button->setEnabled(false);
    button->setMinimumSize(200, 0);
    keepOwnFont(button);
    return button;
}

} // namespace

void setMainWindowLook(QMainWindow *window)
{
    QPalette background(window->palette());
    background.setColor(QPalette::Window, QColor::fromRgb(orange));
    window->setPalette(background);
    // Palettes pass down from parent to child, so these colours reach the widgets of the window
    // except where one sets its own, as the viewfinder button does.
    window->setPalette(paletteFromTable(windowPalette));
    // This size is inherited as well. A descendant shows 16 points until it or a parent between
    // sets a font, which is why the builders give sizes to the tab widget, the group boxes and
    // many single widgets.
    setPointSize(window, 16);
    window->setFocusPolicy(Qt::WheelFocus);
}

QWidget *makeScrolledCentral(QMainWindow *window)
{
    // The widgets on the form are placed by absolute coordinates, so a window smaller than the
    // form has to scroll. That depends on fitScrolledCentral: without the minimum size it sets,
    // the resizable area would shrink the central widget along with the window and cut off its
    // contents without offering scroll bars.
    auto *scroll = makeWidget<QScrollArea>(window, "formScrollArea");
    scroll->setFrameShape(QFrame::NoFrame);
    // The form keeps its place and size; the area around it takes what the window gives.
    scroll->setWidgetResizable(true);
    auto *central = makeWidget<QWidget>(scroll, "qt_central_widget");
    // The scroll area takes over the inner widget and the window takes over the scroll area.
    // Callers need the returned inner widget as the parent of the tab widget, because
    // window->centralWidget() gives the scroll area.
    scroll->setWidget(central);
    window->setCentralWidget(scroll);
    return central;
}

void fitScrolledCentral(QTabWidget *tab)
{
    // Collects the lowest edge over all pages, so that one height serves whichever page is in
    // front. QRect::bottom() names the last row inside the rectangle, hence the + 1: children
    // covering the rows 0 to 499 give 500. Pages and their widgets must be in place before the
    // call, since it measures once.
    int pagesBottom = 0;
    for (int i = 0; i < tab->count(); ++i)
        pagesBottom = std::max(pagesBottom, tab->widget(i)->childrenRect().bottom() + 1);
    // A page starts below the tab bar and the frame's top line; its lowest widget is followed by the frame's
    // bottom line.
    const int frame = tab->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tab);
    const QRect area = tab->geometry();
    // Adds up the parts from the top of the central widget down. With the tab widget at y 10, a
    // tab bar 30 high, a frame of 2 and pages reaching 500, the result is 10 + 30 + 2 + 500 + 2 =
    // 544.
    const int needed = area.top() + tab->tabBar()->sizeHint().height() + frame + pagesBottom + frame;
    // The tab widget's own lower edge is the upper limit. With that edge at 700 the 544 of the
    // example are taken, so blank rows under the pages cause no scrolling; with the edge at 520
    // the minimum is 520. The width is not reduced in this way: it reaches the tab widget's right
    // edge.
    tab->parentWidget()->setMinimumSize(area.right() + 1, std::min(area.bottom() + 1, needed));
}

QTabWidget *makeMainTab(QWidget *central, const QRect &geometry, int pointSize)
{
    auto *tab = makeWidget<QTabWidget>(central, "_tab");
    tab->setGeometry(geometry);
    setSizeTypes(tab, QSizePolicy::Fixed, QSizePolicy::Fixed);
    tab->setMinimumSize(0, 0);
    // Caps the width alone; a geometry wider than 1280 is narrowed here, after setGeometry has
    // applied it.
    tab->setMaximumSize(1280, QWIDGETSIZE_MAX);
    // The bold weight passes down to the pages and to widgets without a font of their own. Group
    // boxes leave it again through setupGroupBox, which writes normal weight.
    setPointSize(tab, pointSize, true);
    tab->setTabPosition(QTabWidget::North);
    tab->setTabShape(QTabWidget::Rounded);
    return tab;
}

QGroupBox *makeGroupBox(QWidget *page, const char *name, const QRect &geometry)
{
    // Gives the box its name and place but neither font nor layout; the caller has to follow with
    // setupGroupBox before it can add content.
    auto *box = makeWidget<QGroupBox>(page, name);
    box->setGeometry(geometry);
    return box;
}

QComboBox *makePaletteCombo(QWidget *page, const char *name, int y)
{
    auto *combo = makeWidget<QComboBox>(page, name);
    // The palette boxes share their left edge and size and differ in y alone. A y of 40 covers the
    // rows 40 to 63, so the next box has to start at 64 or lower.
    combo->setGeometry(10, y, 190, 24);
    combo->setMinimumSize(0, 0);
    setPointSize(combo, 10);
    return combo;
}

QGroupBox *makeImageBox(QWidget *page, const char *name, const QRect &geometry, int pointSize, QGridLayout *&layout)
{
    auto *box = makeWidget<QGroupBox>(page, name);
    box->setGeometry(geometry);
    // The grid handed back through the reference is the inner layout. box->layout() gives the
    // outer vertical one, which carries the margins and is not the place for the pictures.
    layout = setupGroupBox<QGridLayout>(box, 11, 6, pointSize);
    return box;
}

QLabel *makeThumbnail(QGroupBox *box, QGridLayout *layout, const char *name, const QSize &minimum)
{
    auto *label = makeWidget<QLabel>(box, name);
    label->setMinimumSize(minimum);
    // A picture is shown at its own size in the middle of the label, so whoever sets it has to
    // scale it first.
    label->setScaledContents(false);
    label->setAlignment(Qt::AlignCenter);
    // The label takes cell 0, 0. A second thumbnail put into the same grid by this function would
    // lie on top of the first.
    layout->addWidget(label, 0, 0);
    return label;
}

QLabel *makeParameterLabel(QWidget *box, const char *name, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical,
                           int minWidth, int maxWidth)
{
    auto *label = makeWidget<QLabel>(box, name);
    setSizeTypes(label, horizontal, vertical);
    label->setMinimumSize(minWidth, 0);
    // The limit of 20 pixels in height holds whatever the vertical policy asks for.
    label->setMaximumSize(maxWidth, 20);
    setPointSize(label, 10);
    return label;
}

QSpinBox *makeCutoffSpinBox(QWidget *box, const char *name, QSizePolicy::Policy horizontal, int minWidth, int maximum)
{
    auto *spin = makeWidget<QSpinBox>(box, name);
    setSizeTypes(spin, horizontal, QSizePolicy::Fixed);
    spin->setMinimumSize(minWidth, 0);
    spin->setMaximumSize(70, QWIDGETSIZE_MAX);
    setPointSize(spin, 10);
    spin->setMaximum(maximum);
    // setValue clamps to the range, so the box starts at 10 or, with a smaller maximum, at that
    // maximum: a maximum of 5 gives 5. The lower end stays at the spin box's default of 0.
    spin->setValue(10);
    return spin;
}

QSpinBox *makeLineAvgSpinner(QWidget *box, int minWidth)
{
    auto *spin = makeWidget<OddSpinBox>(box, "lineAvgSpinner");
    spin->setMinimumSize(minWidth, 0);
    setPointSize(spin, 10);
    spin->setMaximum(5);
    spin->setMinimum(1);
    // From 3, steps of two reach 1 and 5. Both limits have to stay odd, because a step past a
    // limit stops on the limit itself. The caller sees a plain QSpinBox, and setValue does not go
    // through the odd-number check: a 4 set by code would be shown as 4.
    spin->setSingleStep(2);
    spin->setValue(3);
    return spin;
}

ResultDisplay *makeResultView(QWidget *box, const char *name, const QSize &minimum)
{
    // The constructor takes the object name itself, so makeWidget, which constructs from the
    // parent alone, is not used; the same goes for the graphs, the level bars and the two panels
    // of the Init page.
    auto *view = new ResultDisplay(box, name);
    view->setMinimumSize(minimum);
    setPointSize(view, 10);
    return view;
}

QComboBox *makeModeCombo(QWidget *box, const char *name, int minWidth)
{
    auto *combo = makeWidget<QComboBox>(box, name);
    setSizeTypes(combo, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    // A minWidth above 0 replaces the size hint as the layout's lower limit, so the combo box may
    // become narrower than its longest entry. With 0 the hint keeps it wide enough.
    combo->setMinimumSize(minWidth, 24);
    combo->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setPointSize(combo, 10);
    return combo;
}

QLabel *makeLegendLabel(QWidget *box, const char *name, QSizePolicy::Policy policy)
{
    auto *label = makeWidget<QLabel>(box, name);
    setSizeTypes(label, policy, policy);
    // Equal minimum and maximum hold the label at 73 x 73, so the policy passed in cannot change
    // its size, just how the layout treats the space around it.
    label->setMinimumSize(73, 73);
    label->setMaximumSize(73, 73);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void addGraph(QWidget *box, QBoxLayout *row, const GraphMembers &members, const GraphNames &names,
              const QSize &exportMinimum, const QSize &copyMinimum, int spacerHeight)
{
    // Each new object is stored through members, so the caller finds the graph, the buttons, their
    // column and the spacer in its own fields afterwards. The row gets the graph first and the
    // button column after it.
    members.graph = new GraphDisplay(box, names.graph);
    setSizeTypes(members.graph, QSizePolicy::Preferred, QSizePolicy::Expanding);
    members.graph->setMinimumSize(100, 50);
    setPointSize(members.graph, 10);
    row->addWidget(members.graph);
    members.buttons = makeColumn(names.buttons, 6);
    members.exportButton = makeIconButton(box, names.exportButton, exportMinimum);
    setSizeTypes(members.exportButton, QSizePolicy::Fixed, QSizePolicy::Fixed);
    members.buttons->addWidget(members.exportButton);
    members.copyButton = makeIconButton(box, names.copyButton, copyMinimum);
    members.buttons->addWidget(members.copyButton);
    // The spacer takes the spare height under the two buttons and keeps them at the top beside a
    // tall graph. spacerHeight is the preferred height; an Expanding spacer can shrink below it
    // when the graph is low.
    members.spacer = addSpacer(members.buttons, 20, spacerHeight, QSizePolicy::Minimum, QSizePolicy::Expanding);
    row->addLayout(members.buttons);
}

template <class Form> void MainFormSections<Form>::buildLiveImageBox(Form &f, const QRect &geometry, const QSize &image)
{
    f.groupBox13 = makeWidget<QGroupBox>(f._tab_init, "groupBox13");
    f.groupBox13->setGeometry(geometry);
    setSizeTypes(f.groupBox13, QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    // Here 304 x 409 is the lower limit, where makePanelBox uses the same figures as the upper
    // one. A smaller geometry is enlarged to it at this point.
    f.groupBox13->setMinimumSize(304, 409);
    f.groupBox13->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    f.groupBox13Layout = setupGroupBox<QGridLayout>(f.groupBox13);
    f._image_live = makeWidget<QLabel>(f.groupBox13, "_image_live");
    setSizeTypes(f._image_live, QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The label may not get smaller than the live picture it is meant for; with scaling off, a
    // smaller label would cut the picture off.
    f._image_live->setMinimumSize(image);
    f._image_live->setScaledContents(false);
    f._image_live->setAlignment(Qt::AlignCenter);
    f.groupBox13Layout->addWidget(f._image_live, 0, 0);
}

template <class Form> void MainFormSections<Form>::buildDevicesBox(Form &f, const QRect &geometry)
{
    f.groupBox3 = makePanelBox(f._tab_init, "groupBox3", geometry);
    // Comes before the panel and the button are made, since both pin the font they inherit from
    // the box.
    f.groupBox3Layout = setupGroupBox<QVBoxLayout>(f.groupBox3);
    f.layout49 = makeColumn("layout49", 6);
    f._devices = new DevicesWdgt(f.groupBox3, "_devices", {});
    f._devices->setMinimumSize(0, 160);
    keepOwnFont(f._devices);
    f.layout49->addWidget(f._devices);
    // Sits between the panel and the button and takes the spare height, so the button stays at the
    // bottom of the box.
    f.layout49Spacer = addSpacer(f.layout49, 20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding);
    f._Test_button = makePanelButton(f.groupBox3, "_Test_button", 160);
    f.layout49->addWidget(f._Test_button);
    // Up to this line the column has no owner. Adding it to the box's layout hands it over and
    // makes it arrange the widgets, which have been children of the box from the start.
    f.groupBox3Layout->addLayout(f.layout49);
}

template <class Form> void MainFormSections<Form>::buildCalibrationBox(Form &f, const QRect &geometry)
{
    // Follows the same order as buildDevicesBox: box, font and layout first, then the panel, the
    // spacer and the button.
    f.groupBox4 = makePanelBox(f._tab_init, "groupBox4", geometry);
    f.groupBox4Layout = setupGroupBox<QVBoxLayout>(f.groupBox4);
    f.layout50 = makeColumn("layout50", 6);
    f._calibration = new CalibrationWdgt(f.groupBox4, "_calibration", {});
    f._calibration->setMinimumSize(0, 160);
    keepOwnFont(f._calibration);
    f.layout50->addWidget(f._calibration);
    f.layout50Spacer = addSpacer(f.layout50, 20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding);
    // The box is at most 304 wide and loses 11 on either side to the margins, which leaves no more
    // than 282 for this button's 200.
    f._calibration_button = makePanelButton(f.groupBox4, "_calibration_button", 200);
    f.layout50->addWidget(f._calibration_button);
    f.groupBox4Layout->addLayout(f.layout50);
}

template <class Form>
void MainFormSections<Form>::buildCurrentImageBox(Form &f, const QRect &geometry, int boxPointSize, const QSize &view)
{
    f.groupBox28 = makeImageBox(f._tab_measure, "groupBox28", geometry, boxPointSize, f.groupBox28Layout);
    f._image_measure = new ResultDisplay(f.groupBox28, "_image_measure");
    f._image_measure->setMinimumSize(view);
    // boxPointSize sets the box's title; the view inside is kept at 10 points whatever that size
    // is.
    setPointSize(f._image_measure, 10);
    f.groupBox28Layout->addWidget(f._image_measure, 0, 0);
}

template <class Form>
void MainFormSections<Form>::buildViewfinderBox(Form &f, const QRect &geometry, QVBoxLayout *&maxColumn,
                                                const char *maxColumnName, int percentMinWidth)
{
    f.groupBox4_3 = makeWidget<QGroupBox>(f._tab_measure, "groupBox4_3");
    f.groupBox4_3->setGeometry(geometry);
    f.groupBox4_3Layout = setupGroupBox<QGridLayout>(f.groupBox4_3);
    f.layout85 = makeRow("layout85", 0);
    // This spacer and its counterpart at the end of the row share the spare width, which keeps the
    // bars and the reset button in the middle of the box.
    f.layout85Spacer1 = addSpacer(f.layout85, 40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f.layout57 = makeColumn("layout57", 6);
    // Spacing 0 puts the two columns edge to edge; the gap between their numbers comes from the
    // extra width that buildLevelColumn adds.
    f.layout56 = makeRow("layout56", 0);
    // The field for the left column comes in as a reference together with its object name, so each
    // form can keep it under a name of its own. The brace list follows the member order of
    // LevelColumn, and the names after it follow the parameter order; since they are all plain
    // strings, a wrong order would not be noticed by the compiler.
    maxColumn = buildLevelColumn(
        f.groupBox4_3, {f.textLabel1_4, f._max_percent, f.frame3, f.frame3Layout, f._max_progress}, maxColumnName,
        "textLabel1_4", "_max_percent", "frame3", "frame3Layout", "_max_progress", percentMinWidth);
    f.layout56->addLayout(maxColumn);
    f.layout55 = buildLevelColumn(
        f.groupBox4_3, {f.textLabel1_4_2, f._av_percent, f.frame4, f.frame4Layout, f._av_progress}, "layout55",
        "textLabel1_4_2", "_av_percent", "frame4", "frame4Layout", "_av_progress", percentMinWidth);
    f.layout56->addLayout(f.layout55);
    f.layout57->addLayout(f.layout56);
    f._reset_viewfinder = makeWidget<QPushButton>(f.groupBox4_3, "_reset_viewfinder");
    f.layout57->addWidget(f._reset_viewfinder);
    f.layout85->addLayout(f.layout57);
    f.layout85Spacer2 = addSpacer(f.layout85, 41, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f.groupBox4_3Layout->addLayout(f.layout85, 0, 0);
}

template <class Form> void MainFormSections<Form>::buildMeasurementBox(Form &f, const QRect &geometry)
{
    f.groupBox4_2 = makeWidget<QGroupBox>(f._tab_measure, "groupBox4_2");
    f.groupBox4_2->setGeometry(geometry);
    setSizeTypes(f.groupBox4_2, QSizePolicy::Expanding, QSizePolicy::Expanding);
    f.groupBox4_2->setMinimumSize(0, 0);
    f.groupBox4_2Layout = setupGroupBox<QGridLayout>(f.groupBox4_2);
    // The column is filled from top to bottom, so the order of the add calls below is the order on
    // the screen: the base image button with its step, the spacer, the three steps of a
    // measurement and the three buttons that start one.
    f.layout42 = makeColumn("layout42", 6);
    f._rebase_images = makeMeasureButton(f.groupBox4_2, "_rebase_images");
    f.layout42->addWidget(f._rebase_images);
    f._newbaseimages_status = makeStepFlag(f.groupBox4_2, "_newbaseimages_status");
    f._gettingimages_2 = makeStepCaption(f.groupBox4_2, "_gettingimages_2");
    f.layout39_2 = makeStepRow("layout39_2", f._newbaseimages_status, f._gettingimages_2);
    f.layout42->addLayout(f.layout39_2);
    // Separates the base image part from the measurement steps and takes the spare height, so the
    // steps and start buttons stay together at the bottom.
    f.layout42Spacer = addSpacer(f.layout42, 20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding);
    f._gettingimages_status = makeStepFlag(f.groupBox4_2, "_gettingimages_status");
    f._gettingimages = makeStepCaption(f.groupBox4_2, "_gettingimages");
    f.layout39 = makeStepRow("layout39", f._gettingimages_status, f._gettingimages);
    f.layout42->addLayout(f.layout39);
    f._calculation_status = makeStepFlag(f.groupBox4_2, "_calculation_status");
    f._calculation = makeWidget<QLabel>(f.groupBox4_2, "_calculation");
    // An explicit minimum replaces the one from the label's text, so the layout may narrow this
    // caption to 20 pixels. The captions from makeStepCaption keep the width of their text.
    f._calculation->setMinimumSize(20, 0);
    keepOwnFont(f._calculation);
    f.layout37 = makeStepRow("layout37", f._calculation_status, f._calculation);
    f.layout42->addLayout(f.layout37);
    f._display_status = makeStepFlag(f.groupBox4_2, "_display_status");
    f._display = makeStepCaption(f.groupBox4_2, "_display");
    f.layout38 = makeStepRow("layout38", f._display_status, f._display);
    f.layout42->addLayout(f.layout38);
    f._start_measure_HQ = makeMeasureButton(f.groupBox4_2, "_start_measure_HQ");
    f.layout42->addWidget(f._start_measure_HQ);
    f._start_measure_fast = makeMeasureButton(f.groupBox4_2, "_start_measure_fast");
    f.layout42->addWidget(f._start_measure_fast);
    f._start_measure = makeMeasureButton(f.groupBox4_2, "_start_measure");
    f.layout42->addWidget(f._start_measure);
    f.groupBox4_2Layout->addLayout(f.layout42, 0, 0);
}

template <class Form> void MainFormSections<Form>::buildLiveViewBox(Form &f, const QRect &geometry)
{
    f.groupBox26_2 = makeWidget<QGroupBox>(f._tab_measure, "groupBox26_2");
    f.groupBox26_2->setGeometry(geometry);
    f.groupBox26_2Layout = setupGroupBox<QGridLayout>(f.groupBox26_2);
    f.layout44 = makeColumn("layout44", 6);
    f._button_live = makeWidget<QPushButton>(f.groupBox26_2, "_button_live");
    f._button_live->setEnabled(false);
    f._button_live->setMinimumSize(200, 50);
    QPalette face(f._button_live->palette());
    face.setColor(QPalette::Window, QColor::fromRgb(green139));
    f._button_live->setPalette(face);
    // The button's own table keeps the window's white button face away from it. The green is the
    // same in all three groups, so while the button is disabled its face stays green and its text
    // turns grey.
    f._button_live->setPalette(paletteFromTable(viewfinderButtonPalette));
    keepOwnFont(f._button_live);
    f.layout44->addWidget(f._button_live);
    f.layout44Spacer = addSpacer(f.layout44, 20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    f.layout67 = makeRow("layout67", 6);
    f.textLabel1_5 = makeWidget<QLabel>(f.groupBox26_2, "textLabel1_5");
    f.layout67->addWidget(f.textLabel1_5);
    f._shutter = makeWidget<QSlider>(f.groupBox26_2, "_shutter");
    f._shutter->setValue(50);
    // A slider constructed from its parent alone is vertical, so the orientation has to be set
    // here. The range is left at the default of 0 to 99, in which the 50 above is about the
    // middle.
    f._shutter->setOrientation(Qt::Horizontal);
    f.layout67->addWidget(f._shutter);
    f.layout44->addLayout(f.layout67);
    f.groupBox26_2Layout->addLayout(f.layout44, 0, 0);
}

template <class Form>
void MainFormSections<Form>::buildLoadBox(Form &f, const QRect &geometry, int pointSize, ButtonMaker button)
{
    f.groupBox16 = makeGroupBox(f._tab_result, "groupBox16", geometry);
    setSizeTypes(f.groupBox16, QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    f.groupBox16->setFlat(false);
    f.groupBox16Layout = setupGroupBox<QGridLayout>(f.groupBox16, 11, 6, pointSize);
    f.layout51 = makeRow("layout51", 6);
    // The maker comes from the form, so the same box can hold whichever kind of button the form
    // wants. It is called with the parent and the object name, and the result goes straight into
    // the form's field.
    f._load_all = button(f.groupBox16, "_load_all");
    f.layout51->addWidget(f._load_all);
    // Two equal spacers between three buttons put the outer buttons at the edges of the box and
    // share the spare width evenly.
    f.layout51Spacer1 = addSpacer(f.layout51, 40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f._load_data = button(f.groupBox16, "_load_data");
    f.layout51->addWidget(f._load_data);
    f.layout51Spacer2 = addSpacer(f.layout51, 40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f._load_roi = button(f.groupBox16, "_load_roi");
    f.layout51->addWidget(f._load_roi);
    f.groupBox16Layout->addLayout(f.layout51, 0, 0);
}

template <class Form>
void MainFormSections<Form>::buildSaveBox(Form &f, const QRect &geometry, int pointSize, ButtonMaker button)
{
    f.groupBox17 = makeGroupBox(f._tab_result, "groupBox17", geometry);
    f.groupBox17Layout = setupGroupBox<QGridLayout>(f.groupBox17, 11, 6, pointSize);
    f.layout52 = makeRow("layout52", 6);
    // The save buttons stand in the same order as the load buttons, all, data and ROI, with the
    // same spacers, so boxes of equal width line up.
    f._save_all = button(f.groupBox17, "_save_all");
    f._save_all->setFlat(false);
    f.layout52->addWidget(f._save_all);
    f.layout52Spacer1 = addSpacer(f.layout52, 40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f._save_data = button(f.groupBox17, "_save_data");
    f.layout52->addWidget(f._save_data);
    f.layout52Spacer2 = addSpacer(f.layout52, 40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f._save_roi = button(f.groupBox17, "_save_roi");
    f.layout52->addWidget(f._save_roi);
    f.groupBox17Layout->addLayout(f.layout52, 0, 0);
}

template <class Form>
void MainFormSections<Form>::buildExportBox(Form &f, const QRect &geometry, int pointSize, ButtonMaker button)
{
    f.groupBox18 = makeGroupBox(f._tab_result, "groupBox18", geometry);
    f.groupBox18Layout = setupGroupBox<QGridLayout>(f.groupBox18, 11, 6, pointSize);
    f.layout47 = makeColumn("layout47", 0);
    f._keep_roi = makeWidget<QCheckBox>(f.groupBox18, "_keep_roi");
    f._keep_roi->setMinimumSize(120, 0);
    setPointSize(f._keep_roi, 10);
    f._keep_roi->setChecked(false);
    f.layout47->addWidget(f._keep_roi);
    // With spacing 0 in the column, this spacer makes the gap between the check box and the row of
    // buttons, and it grows with the box.
    f.layout47Spacer = addSpacer(f.layout47, 20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding);
    f.layout46 = makeRow("layout46", 0);
    f._export_all = button(f.groupBox18, "_export_all");
    f.layout46->addWidget(f._export_all);
    // The four spacers of this row ask for 4 x 16 = 64 pixels together, but they can shrink to
    // nothing, so a narrow box takes the room from the gaps before the buttons.
    f.layout46Spacer1 = addSpacer(f.layout46, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    // In spite of its number this is one of the export buttons; connectWidgets ties it to
    // slotExportGraphs.
    f.pushButton35 = button(f.groupBox18, "pushButton35");
    f.layout46->addWidget(f.pushButton35);
    f.layout46Spacer2 = addSpacer(f.layout46, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f._export_graphs = button(f.groupBox18, "_export_graphs");
    f.layout46->addWidget(f._export_graphs);
    f.layout46Spacer3 = addSpacer(f.layout46, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f._export_data = button(f.groupBox18, "_export_data");
    f.layout46->addWidget(f._export_data);
    f.layout46Spacer4 = addSpacer(f.layout46, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f._export_screenshot = button(f.groupBox18, "_export_screenshot");
    f.layout46->addWidget(f._export_screenshot);
    f.layout47->addLayout(f.layout46);
    f.groupBox18Layout->addLayout(f.layout47, 0, 0);
}

template <class Form>
void MainFormSections<Form>::buildZoomBox(Form &f, const QRect &geometry, int pointSize, ButtonMaker fixedButton,
                                          ButtonMaker button)
{
    f.groupBox16_2 = makeGroupBox(f._tab_result, "groupBox16_2", geometry);
    setSizeTypes(f.groupBox16_2, QSizePolicy::Expanding, QSizePolicy::Preferred);
    f.groupBox16_2Layout = setupGroupBox<QGridLayout>(f.groupBox16_2, 11, 6, pointSize);
    f.layout58 = makeRow("layout58", 0);
    // This button has a maker of its own, while the four others share the second one. A form that
    // wants all five alike passes the same function twice.
    f.button_zoom_original = fixedButton(f.groupBox16_2, "button_zoom_original");
    f.layout58->addWidget(f.button_zoom_original);
    f.layout58Spacer1 = addSpacer(f.layout58, 20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f.button_zoom_in = button(f.groupBox16_2, "button_zoom_in");
    f.layout58->addWidget(f.button_zoom_in);
    f.layout58Spacer2 = addSpacer(f.layout58, 20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f.button_zoom_out = button(f.groupBox16_2, "button_zoom_out");
    f.layout58->addWidget(f.button_zoom_out);
    f.layout58Spacer3 = addSpacer(f.layout58, 20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f.button_grid = button(f.groupBox16_2, "button_grid");
    f.button_grid->setCheckable(true);
    f.layout58->addWidget(f.button_grid);
    f.layout58Spacer4 = addSpacer(f.layout58, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f.panButton = button(f.groupBox16_2, "panButton");
    f.panButton->setCheckable(true);
    f.layout58->addWidget(f.panButton);
    f.groupBox16_2Layout->addLayout(f.layout58, 0, 0);
}

template <class Form>
void MainFormSections<Form>::buildListBox(Form &f, const QRect &geometry, int pointSize, const QSize &browseMinimum)
{
    f.groupBox28_2 = makeWidget<QGroupBox>(f._tab_result, "groupBox28_2");
    f.groupBox28_2->setGeometry(geometry);
    f.groupBox28_2Layout = setupGroupBox<QGridLayout>(f.groupBox28_2, 11, 6, pointSize);
    f.layout48 = makeColumn("layout48", 6);
    f.layout46_2 = makeRow("layout46_2", 6);
    f.listFilename = makeWidget<QLineEdit>(f.groupBox28_2, "listFilename");
    // Enabled and read-only together let the operator select and copy the name without changing
    // it; another file is chosen with pushButton39, which connectWidgets ties to slotBrowseList.
    f.listFilename->setEnabled(true);
    f.listFilename->setReadOnly(true);
    f.layout46_2->addWidget(f.listFilename);
    f.pushButton39 = makeWidget<QPushButton>(f.groupBox28_2, "pushButton39");
    f.pushButton39->setMinimumSize(browseMinimum);
    f.layout46_2->addWidget(f.pushButton39);
    f.layout48->addLayout(f.layout46_2);
    f.layout47_2 = makeRow("layout47_2", 6);
    f.textLabel1_2 = makeWidget<QLabel>(f.groupBox28_2, "textLabel1_2");
    f.layout47_2->addWidget(f.textLabel1_2);
    f.noteEditor = makeWidget<QLineEdit>(f.groupBox28_2, "noteEditor");
    f.layout47_2->addWidget(f.noteEditor);
    f.layout48->addLayout(f.layout47_2);
    f.groupBox28_2Layout->addLayout(f.layout48, 0, 0);
}

template <class Form>
void MainFormSections<Form>::addGlassTypeRows(Form &f, QBoxLayout *column, QHBoxLayout *&comboRow,
                                              const char *comboRowName, ButtonMaker button)
{
    // f.groupBox20_2 has to exist already, since the combo box and both buttons get it as their
    // parent. The combo row is handed back under a field and a name of the form's choice; the
    // button row below is kept in no field and can be found by its object name alone.
    comboRow = makeRow(comboRowName, 6);
    f._object_type = makeWidget<QComboBox>(f.groupBox20_2, "_object_type");
    setSizeTypes(f._object_type, QSizePolicy::Expanding, QSizePolicy::Fixed);
    f._object_type->setMinimumSize(0, 24);
    f._object_type->setMaximumSize(200, QWIDGETSIZE_MAX);
    setPointSize(f._object_type, 10);
    comboRow->addWidget(f._object_type);
    column->addLayout(comboRow);
    QHBoxLayout *buttons = makeRow("glassTypeButtons", 6);
    // With a preferred width of 0 the spacer asks for no room, yet it takes the spare width in
    // front of the two buttons and so pushes them to the end of the row.
    addSpacer(buttons, 0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    f.pushButton41_2 = button(f.groupBox20_2, "pushButton41_2");
    buttons->addWidget(f.pushButton41_2);
    f.pushButton44 = button(f.groupBox20_2, "pushButton44");
    buttons->addWidget(f.pushButton44);
    column->addLayout(buttons);
}

template <class Form> void MainFormSections<Form>::fillDirectionPalettes(Form &f)
{
    // The box is connected through activated, which reports the position of an entry and not its
    // text, so inserting or moving an entry changes the numbers after it; "dir normal" is 5.
    // refill also makes entry 0 current again, so a repeated call, for instance after a change of
    // language, drops the operator's choice.
    refill(f._result1,
           {Form::tr("dir green - red"), Form::tr("dir red - green"), Form::tr("dir vertical green - horizontal red"),
            Form::tr("dir horizontal green - vertical red"), Form::tr("dir orange blue"), Form::tr("dir normal"),
            Form::tr("dir overexposure"), Form::tr("dir gray"), Form::tr("dir gray overexposure")});
}

template <class Form> void MainFormSections<Form>::fillMagnitudePalettes(Form &f)
{
    // Positions count here too: 0 is the normal palette, which refill makes current, and the last
    // bright one is 3.
    refill(f._result2, {Form::tr("magnitude normal"), Form::tr("magnitude overexposure"),
                        Form::tr("magnitude bright 1"), Form::tr("magnitude bright 2")});
}

template <class Form> void MainFormSections<Form>::fillIntensityPalettes(Form &f)
{
    refill(f._result3, {Form::tr("intensity normal"), Form::tr("intensity overexposure"),
                        Form::tr("intensity bright 1"), Form::tr("intensity bright 2")});
}

template <class Form> void MainFormSections<Form>::fillUserPalettes(Form &f)
{
    // This box is connected through textActivated, so the slot is sent the entry's text. A changed
    // or translated wording therefore reaches it, where the other palette boxes would still send
    // the same number.
    refill(f._result4, {Form::tr("magnitude over 10"), Form::tr("magnitude over 20")});
}

// The main window replaces these placeholders with the glass types it reads from its list file.
template <class Form> void MainFormSections<Form>::fillObjectTypes(Form &f)
{
    refill(f._object_type, {Form::tr("Lead free glass"), Form::tr("Soda-lime glass"), Form::tr("Borosilicat")});
}

template <class Form> void MainFormSections<Form>::fillDisplayModes(Form &f)
{
    // The entries are taken from magnitudeunits and not listed here, so a new unit belongs there.
    // The form is identified by the class name in its meta-object, a plain string, so the function
    // called need not be a template.
    refill(f._display_mode, magnitudeunits::unitList(Form::staticMetaObject.className()));
}

template <class Form> void MainFormSections<Form>::fillReferenceModes(Form &f)
{
    // The entries are reported by position as well: the two signed differences are 0 and 1, the
    // two single directions 2 and 3.
    refill(f._reference_mode,
           {Form::tr("Vertical plus - horizontal minus"), Form::tr("Vertical minus - horizontal plus"),
            Form::tr("Respect to vertical"), Form::tr("Respect to horizontal")});
}

// Run this once, after the builders of every page. Qt rejects a connection from a null widget with
// no more than a warning, which would leave that button without effect, and a second run would
// make each slot answer twice to one click. Start values set by the builders beforehand do not
// reach the slots. The form is the receiver throughout, so the connections end with it.
template <class Form> void MainFormSections<Form>::connectWidgets(Form &f)
{
    // Init and Measure pages.
    QObject::connect(f._Test_button, &QPushButton::clicked, &f, &Form::slotStart);
    QObject::connect(f._calibration_button, &QPushButton::clicked, &f, &Form::slotStartCalibration);
    // toggled is emitted on switching off as well as on. Where the two radio buttons exclude each
    // other, a change from one to the other calls both slots.
    QObject::connect(f._pressing, &QRadioButton::toggled, &f, &Form::slotPressing);
    QObject::connect(f._pulling, &QRadioButton::toggled, &f, &Form::slotPulling);
    QObject::connect(f._start_measure, &QPushButton::clicked, &f, &Form::slotStartMeasurement);
    QObject::connect(f._start_measure_fast, &QPushButton::clicked, &f, &Form::slotStartMeasurementFast);
    QObject::connect(f._start_measure_HQ, &QPushButton::clicked, &f, &Form::slotStartMeasurementHQ);
    QObject::connect(f._rebase_images, &QPushButton::clicked, &f, &Form::slotNewBaseImages);
    QObject::connect(f._button_live, &QPushButton::clicked, &f, &Form::slotLiveImage);

    // Result page: palette choices and the file, export and zoom groups.
    QObject::connect(f._result4, &QComboBox::textActivated, &f, &Form::slotResult4Changed);
    // activated comes from the operator's choice alone, so refill and setCurrentIndex do not call
    // these slots; code that changes the entry has to apply the palette itself.
    QObject::connect(f._result3, &QComboBox::activated, &f, &Form::slotResult3Changed);
    QObject::connect(f._result2, &QComboBox::activated, &f, &Form::slotResult2Changed);
    QObject::connect(f._result1, &QComboBox::activated, &f, &Form::slotResult1Changed);
    QObject::connect(f._export_all, &QPushButton::clicked, &f, &Form::slotExportAll);
    QObject::connect(f._export_data, &QPushButton::clicked, &f, &Form::slotExportData);
    QObject::connect(f._export_screenshot, &QPushButton::clicked, &f, &Form::slotExportScreen);
    QObject::connect(f._load_roi, &QPushButton::clicked, &f, &Form::slotLoadRoi);
    QObject::connect(f._load_all, &QPushButton::clicked, &f, &Form::slotLoadAll);
    QObject::connect(f._save_roi, &QPushButton::clicked, &f, &Form::slotSaveRoi);
    QObject::connect(f._load_data, &QPushButton::clicked, &f, &Form::slotLoadData);
    QObject::connect(f._save_all, &QPushButton::clicked, &f, &Form::slotSaveAll);
    QObject::connect(f._save_data, &QPushButton::clicked, &f, &Form::slotSaveData);
    // The names cross over: pushButton35 ("Export Graph Data") exports the graph data, "Export Graph Images"
    // the pictures.
    QObject::connect(f.pushButton35, &QPushButton::clicked, &f, &Form::slotExportGraphs);
    QObject::connect(f._export_graphs, &QPushButton::clicked, &f, &Form::slotExportGraphImages);
    QObject::connect(f.button_grid, &QPushButton::clicked, &f, &Form::button_grid_clicked);
    QObject::connect(f.button_zoom_out, &QPushButton::clicked, &f, &Form::button_zoom_out_clicked);
    QObject::connect(f.button_zoom_in, &QPushButton::clicked, &f, &Form::button_zoom_in_clicked);
    QObject::connect(f.button_zoom_original, &QPushButton::clicked, &f, &Form::button_zoom_original_clicked);
    // toggled also fires when code changes the state with setChecked. button_grid, which is
    // checkable too, is connected through clicked, so a change made by code does not reach its
    // slot.
    QObject::connect(f.panButton, &QPushButton::toggled, &f, &Form::slotPanToggled);

    // Graphs.
    QObject::connect(f.export_linescan_magnitude, &QPushButton::clicked, &f, &Form::slotExportLinescanMagnitude);
    QObject::connect(f.export_histogram_magnitude, &QPushButton::clicked, &f, &Form::slotExportHistogramMagnitude);
    QObject::connect(f.export_linescan_direction, &QPushButton::clicked, &f, &Form::slotExportLinescanDirection);
    QObject::connect(f.export_histogram_direction, &QPushButton::clicked, &f, &Form::slotExportHistogramDirection);
    // The suffixes matter: pushButton48_2 copies the direction linescan, whereas pushButton48
    // further down exports the magnitude palette.
    QObject::connect(f.pushButton47, &QPushButton::clicked, &f, &Form::slotClipboardLinescanMagnitude);
    QObject::connect(f.pushButton48_2, &QPushButton::clicked, &f, &Form::slotClipboardLinescanDirection);
    QObject::connect(f.pushButton49, &QPushButton::clicked, &f, &Form::slotClipboardHistogramMagnitude);
    QObject::connect(f.pushButton50, &QPushButton::clicked, &f, &Form::slotClipboardHistogramDirection);

    // List and parameters.
    QObject::connect(f._object_type, &QComboBox::activated, &f, &Form::slotObjectType);
    // Unlike activated, valueChanged also fires when code sets a different value, so restoring a
    // stored cutoff runs the slot as if the operator had changed it.
    QObject::connect(f._magnitude_cutoff, &QSpinBox::valueChanged, &f, &Form::slotMagnitudeCutoff);
    QObject::connect(f._intensity_cutoff, &QSpinBox::valueChanged, &f, &Form::slotIntensityCutoff);
    QObject::connect(f.pushButton39, &QPushButton::clicked, &f, &Form::slotBrowseList);
    // OddSpinBox calls an even number Intermediate, so a 4 being typed does not reach the slot;
    // the value arrives once fixup has made it odd.
    QObject::connect(f.lineAvgSpinner, &QSpinBox::valueChanged, &f, &Form::slotLineWidth);
    QObject::connect(f.pushButton41_2, &QPushButton::clicked, &f, &Form::slotNewGlassType);
    QObject::connect(f.pushButton44, &QPushButton::clicked, &f, &Form::slotDeleteGlassType);

    // Result boxes.
    QObject::connect(f._display_mode, &QComboBox::activated, &f, &Form::slotDisplayMode);
    QObject::connect(f._reference_mode, &QComboBox::activated, &f, &Form::slotReferenceMode);
    QObject::connect(f._export_dir, &QPushButton::clicked, &f, &Form::slotExportDir);
    QObject::connect(f._export_int, &QPushButton::clicked, &f, &Form::slotExportInt);
    QObject::connect(f._export_CPI, &QPushButton::clicked, &f, &Form::slotExportCPI);
    QObject::connect(f._export_mag, &QPushButton::clicked, &f, &Form::slotExportMag);
    QObject::connect(f.palette1Button, &QPushButton::clicked, &f, &Form::palette1Button_clicked);
    QObject::connect(f.palette2Button, &QPushButton::clicked, &f, &Form::palette2Button_clicked);
    QObject::connect(f.palette4Button, &QPushButton::clicked, &f, &Form::palette4Button_clicked);
    QObject::connect(f.palette3Button, &QPushButton::clicked, &f, &Form::palette3Button_clicked);
    // Related numbers do not mean related buttons: 41, 46 and 48 export palettes, while 41_2 adds
    // a glass type, 44 deletes one, and 44_2 and 46_2 copy result images. Check the full name
    // before changing a line here.
    QObject::connect(f.pushButton41, &QPushButton::clicked, &f, &Form::slotExportCombinedPalette);
    QObject::connect(f.pushButton46, &QPushButton::clicked, &f, &Form::slotExportDirPalette);
    QObject::connect(f.pushButton48, &QPushButton::clicked, &f, &Form::slotExportMagPalette);
    QObject::connect(f.pushButton43, &QPushButton::clicked, &f, &Form::slotClipboardDir);
    QObject::connect(f.pushButton44_2, &QPushButton::clicked, &f, &Form::slotClipboardCPI);
    QObject::connect(f.pushButton45, &QPushButton::clicked, &f, &Form::slotClipboardMag);
    QObject::connect(f.pushButton46_2, &QPushButton::clicked, &f, &Form::slotClipboardInt);
}

template <class Form> void MainFormSections<Form>::setFocusChain(Form &f)
{
    // The measurement buttons are visited as start, HQ, fast, although buildMeasurementBox stacks
    // them as HQ, fast, start. All entries have to exist and belong to the same window, since
    // setTabOrder links widgets of one window.
    QWidget *const chain[] = {
        f._tab,           f._Test_button,      f._calibration_button,
        f._start_measure, f._start_measure_HQ, f._start_measure_fast,
        f._result1,       f._result2,          f._result3,
        f._result4,       f._save_all,         f._save_data,
        f._save_roi,      f._load_all,         f._load_data,
        f._load_roi,      f._export_all,       f._export_data,
        f._export_graphs, f._export_int,       f._export_dir,
        f._export_mag,    f._export_CPI,       f._export_screenshot,
    };
    // Each call puts a widget directly behind its predecessor, so the pairs have to run from front
    // to back. The 24 entries give 23 calls, from _tab and _Test_button to _export_CPI and
    // _export_screenshot.
    for (size_t i = 1; i < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// The member bodies are defined here and not in the header, so these lines produce the code both
// forms link against. They compile every member for both, which means each form needs all the
// fields and slots named above, even for a builder it does not call.
template class MainFormSections<VindaloDlgHoriz>;
template class MainFormSections<VindaloDlg>;

} // namespace forms
