// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoticeWay.h"

// Chooses the shown Notification object alone, so announcing sends no value-change event.
TNoticeWay SystemNoticeWay() { return {true, false}; }
