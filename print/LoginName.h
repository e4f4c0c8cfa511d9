// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The login name of the account that runs the program, from the account database; empty
// when it cannot be told.
QString GetLoginName();

// The login name of account `uid` (POSIX systems, whose accounts have numbers), empty
// when there is no such account or when the name with its terminating zero does not fit
// in 256 characters.
QString loginNameOf(unsigned int uid);
