/*
 * Turns step results into what the operator sees: part results are folded into one result, a
 * result is mapped to a flag, and a flag to a picture built from the XPM text compiled in here.
 * The three functions share no state, and each can be used without the others. Folding before
 * mapping loses detail, since a failed fast check still shows as a warning in flagForResult but
 * counts as ok in combineResults. The pictures are QPixmap objects and therefore need a running
 * GUI application.
 */
#include "instrument/workerevents.h"

namespace
{

// The status pictures, 16 x 16 with transparent corners, kept one row of pixels a line.
// clang-format off
// Idle: blue disc with a white question mark.
const char *const idleXpm[] = {
    "16 16 4 1",
    "  c None",
    "o c #4A73A3",
    ". c #6690BF",
    "w c #FFFFFF",
    "                ",
    "    oooooooo    ",
    "   oo......oo   ",
    "  o...www....o  ",
    " oo...w..ww..oo ",
    " o.......ww...o ",
    " o......w.....o ",
    " o.....w......o ",
    " o.....w......o ",
    " o.....w......o ",
    " o............o ",
    " oo...ww.....oo ",
    "  o...ww.....o  ",
    "   oo......oo   ",
    "    oooooooo    ",
    "                "
};
// Busy: hourglass in a brown frame with blue sand.
const char *const busyXpm[] = {
    "16 16 4 1",
    "  c None",
    "o c #8F570C",
    ". c #6690BF",
    "w c #FFFFFF",
    "  oooooooooooo  ",
    "  oooooooooooo  ",
    "  o..........o  ",
    "   o........o   ",
    "    o......o    ",
    "     owwwwo     ",
    "      owwo      ",
    "       oo       ",
    "       oo       ",
    "      o..o      ",
    "     o....o     ",
    "    o......o    ",
    "   o........o   ",
    "  o..........o  ",
    "  oooooooooooo  ",
    "  oooooooooooo  "
};
// Error: red disc with a white bar.
const char *const errorXpm[] = {
    "16 16 4 1",
    "  c None",
    "o c #C8402F",
    ". c #E9594D",
    "w c #FFFFFF",
    "                ",
    "    oooooooo    ",
    "   oo......oo   ",
    "  o..........o  ",
    " oo..........oo ",
    " o............o ",
    " o............o ",
    " o..wwwwwwww..o ",
    " o..wwwwwwww..o ",
    " o............o ",
    " o............o ",
    " oo..........oo ",
    "  o..........o  ",
    "   oo......oo   ",
    "    oooooooo    ",
    "                "
};
// Warning of the panels: orange-red disc with a white exclamation mark.
const char *const warningXpm[] = {
    "16 16 4 1",
    "  c None",
    "o c #D65E43",
    ". c #F17A5F",
    "w c #FFFFFF",
    "                ",
    "    oooooooo    ",
    "   oo......oo   ",
    "  o....ww....o  ",
    " oo....ww....oo ",
    " o.....ww.....o ",
    " o.....ww.....o ",
    " o.....ww.....o ",
    " o.....ww.....o ",
    " o.....ww.....o ",
    " o............o ",
    " oo....ww....oo ",
    "  o....ww....o  ",
    "   oo......oo   ",
    "    oooooooo    ",
    "                "
};
// Warning of the measurement engine: amber triangle with a light inner outline.
const char *const warningTriangleXpm[] = {
    "16 16 5 1",
    "  c None",
    "o c #B88A1C",
    ". c #E9B93A",
    "l c #F8E3A6",
    "k c #3A2A05",
    "                ",
    "                ",
    "       oo       ",
    "       oo       ",
    "      oooo      ",
    "     ookkoo     ",
    "     olkklo     ",
    "    oolkkloo    ",
    "    ol.kk.lo    ",
    "   ool.kk.loo   ",
    "   ol......lo   ",
    "  ool..kk..loo  ",
    " ool...kk...loo ",
    " ollllllllllllo ",
    "oooooooooooooooo",
    "                "
};
// Ok: green disc with a white tick.
const char *const okXpm[] = {
    "16 16 4 1",
    "  c None",
    "o c #4FA446",
    ". c #6FC664",
    "w c #FFFFFF",
    "                ",
    "    oooooooo    ",
    "   oo......oo   ",
    "  o..........o  ",
    " oo..........oo ",
    " o.........w..o ",
    " o........ww..o ",
    " o.......ww...o ",
    " o..w...ww....o ",
    " o..ww.ww.....o ",
    " o...www......o ",
    " oo...w......oo ",
    "  o..........o  ",
    "   oo......oo   ",
    "    oooooooo    ",
    "                "
};
// clang-format on

} // namespace

// The numbers do not rise with severity (error is 1, warning is 2), so taking the maximum would
// give the wrong answer. {0, 2, 1} gives 1, {0, 2, 10} gives 2 and an empty list gives 0. {11}
// gives 0 too, so a failed fast check has to be looked at before it is combined.
int combineResults(std::initializer_list<int> results)
{
    bool warning = false;
    for (int r : results) {
        if (r == StepError)
            return StepError;
        // A warning is only remembered, because an error further along the list still has to win.
        warning = warning || r == StepWarning;
    }
    return warning ? StepWarning : StepOk;
}

StatusFlag flagForResult(int result)
{
    switch (result) {
    case StepOk:
    case StepFastCheckPassed:
        return FlagOk;
    case StepError:
        return FlagError;
    case StepWarning:
    case StepFastCheckFailed:
        return FlagWarning;
    // Result 3 and unknown numbers land here, so an unexpected value shows as idle and not as ok.
    default:
        return FlagIdle;
    }
}

// The XPM text is parsed again on every call; nothing is cached between calls.
QPixmap statusPixmap(StatusFlag flag, FlagStyle style)
{
    switch (flag) {
    case FlagIdle:
        return QPixmap(idleXpm);
    case FlagBusy:
        return QPixmap(busyXpm);
    case FlagError:
        return QPixmap(errorXpm);
    case FlagWarning:
        // Only the warning has two pictures; for the other flags the style makes no difference.
        return QPixmap(style == FlagStyle::Measurement ? warningTriangleXpm : warningXpm);
    case FlagOk:
        return QPixmap(okXpm);
    // Named in place of a default label, so that a compiler can warn when a flag added later has
    // no picture.
    case FlagNone:
        break;
    }
    return QPixmap();
}
