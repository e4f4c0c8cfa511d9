# Shared settings of the Windows scripts (sourced, not run).
TOLMAR_WIN_SDK=${TOLMAR_WIN_SDK:-${XDG_CACHE_HOME:-$HOME/.cache}/tolmar-editor/win-sdk}
JOBS=${JOBS:-$(nproc)}
export TOLMAR_WIN_SDK JOBS
