#include "platform/mouse_queue.h"

#include <algorithm>

#include "platform/console.h"

namespace kestryn::platform {

namespace {

// The newest state: the last pending change, or what the program sees.
MouseReading& Latest(MouseQueue& q) { return q.Pending.empty() ? q.Current : q.Pending.back(); }

void Push(MouseQueue& q, const MouseReading& r) {
    // A pending entry with the same buttons only moves: keep one, at the newest place.
    if (!q.Pending.empty() && q.Pending.back().Buttons == r.Buttons) {
        q.Pending.back() = r;
        return;
    }
    if (q.Pending.empty() && q.Current.Buttons == r.Buttons) {
        q.Current.Col = r.Col;
        q.Current.Row = r.Row;
        q.Current.Shift = r.Shift;
        return;
    }
    q.Pending.push_back(r);
}

}  // namespace

void MouseReport(MouseQueue& q, const InputEvent& report) {
    MouseReading r = Latest(q);
    r.Col = std::clamp(report.Col, 1, ScreenCols);
    r.Row = std::clamp(report.Row, 1, ScreenRows);
    r.Shift = report.Shift;
    switch (report.Action) {
        case InputEvent::MouseAction::Press:
            if (r.Buttons & report.Button) {        // pressed again: its release was lost
                MouseReading up = r;
                up.Buttons &= ~report.Button;
                Push(q, up);
            }
            r.Buttons |= report.Button;
            break;
        case InputEvent::MouseAction::Release: r.Buttons &= ~report.Button; break;
        case InputEvent::MouseAction::ReleaseAll: r.Buttons = 0; break;
        case InputEvent::MouseAction::Move:
            // A drag names the button it holds; a move without one means all are up.
            r.Buttons = report.Button ? (r.Buttons | report.Button) : 0;
            break;
    }
    Push(q, r);
}

void MouseKeyArrived(MouseQueue& q) {
    MouseReading r = Latest(q);
    if (r.Buttons == 0) return;
    r.Buttons = 0;
    Push(q, r);
}

const MouseReading& MouseRead(MouseQueue& q) {
    if (q.PressHold > 0) {
        --q.PressHold;
        return q.Current;
    }
    if (!q.Pending.empty()) {
        int before = q.Current.Buttons;
        q.Current = q.Pending.front();
        q.Pending.pop_front();
        if (q.Current.Buttons & ~before) {
            q.PressHold = 1;
            q.HoldRenewed = false;
        }
    }
    return q.Current;
}

void MouseKeyboardPolled(MouseQueue& q) {
    if (q.PressHold > 0 && !q.HoldRenewed) {
        q.PressHold = 2;
        q.HoldRenewed = true;
    }
}

void MouseClear(MouseQueue& q) {
    MouseReading at = q.Current;
    q = MouseQueue{};
    q.Current.Col = at.Col;
    q.Current.Row = at.Row;
}

}  // namespace kestryn::platform
