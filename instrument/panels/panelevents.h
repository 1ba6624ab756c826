#pragma once

// The device-check and calibration panels turn their worker events into the same things on the GUI thread: a
// flag into the panel's status picture for the step's letter, a message into the panel's box, and an image, a
// status or the end of the run into the panel's signal of that name. Each panel's event() hands its worker events
// here, so both panels answer the same event the same way.

#include "instrument/workerevents.h"

// One of the five worker events (isWorkerEvent) for the panel; true once it is handled, false for another type.
template <class Panel> bool dispatchWorkerEvent(Panel &panel, QEvent *e)
{
    switch (int(e->type())) {
    case FlagEventType: {
        const auto *f = static_cast<FlagEvent *>(e);
        panel.SetFlag(f->devicecheck, statusPixmap(f->flag, FlagStyle::Panel));
        return true;
    }
    case MessageEventType: {
        const auto *m = static_cast<MessageEvent *>(e);
        panel.Message(m->messagetype, m->message);
        return true;
    }
    case ImageEventType: {
        const auto *i = static_cast<ImageEvent *>(e);
        emit panel.signalImageReady(i->screen, i->image);
        return true;
    }
    case StatusEventType:
        emit panel.signalStatus(static_cast<StatusEvent *>(e)->status);
        return true;
    case FinishEventType:
        emit panel.signalFinish();
        return true;
    }
    return false;
}
