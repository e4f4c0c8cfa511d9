// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Ties a child process just started to this one, so that it ends when this process ends,
// also when this process is killed and has no chance to end it. On Windows the child joins
// a job object that kills its members when its last handle closes (the system closes it
// when this process ends). On Linux the child asks the kernel itself (the validator helper
// sets its parent-death signal), so nothing is done here.
void TieChildToThisProcess(qint64 pid);
