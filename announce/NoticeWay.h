// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How this system's screen readers learn of a notice. Orca, over AT-SPI, speaks an object
// of the role Notification as it becomes showing. Qt's UI Automation bridge raises a name
// change for combo boxes only, but turns a value-change event that carries a text into a
// UI Automation notification, which NVDA, JAWS and Narrator speak; over AT-SPI such an
// event means nothing for a notification (Qt warns that it has no value to send).
struct TNoticeWay {
  bool ShowNotification = true;  // a Notification object shown anew for each notice
  bool ValueChange = false;      // a value-change event with the notice's text
};

TNoticeWay SystemNoticeWay();
