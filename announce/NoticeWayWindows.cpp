// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoticeWay.h"

// The Notification object is shown here too: UI Automation ignores the showing, and the
// status bar's children stay the same on both systems.
TNoticeWay SystemNoticeWay() { return {true, true}; }
