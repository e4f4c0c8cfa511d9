// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The whole of a validator helper but its command line, shared by tolmar-validator-host
// and the 32-bit tolmar-validator-host32: takes the pipes (HostChannel.h), loads the
// library, says Hello and answers requests (ValidatorProtocol.h) until the editor closes
// the pipe. Plain C++ without Qt.

#include <filesystem>

// The helper's exit status: 0 when the editor closed the pipe (or went away), 3 when the
// pipes could not be taken, 4 when the requests were out of step.
int RunValidatorHost(const std::filesystem::path& library);
