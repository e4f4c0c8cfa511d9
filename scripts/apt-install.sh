# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the setup scripts: apt_install PACKAGE... updates the package lists and installs
# the packages, as root or through sudo.
#
# apt may be busy with another install or the daily update for a while; wait for its lock
# rather than fail. The timeout covers dpkg's lock only: "update" fails at once while
# another update holds the package lists, so that case is retried.
apt_install() {
  local sudo_cmd=() out
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  for _ in $(seq 120); do
    if out=$("${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq 2>&1); then
      break
    fi
    if ! grep -q 'Could not get lock' <<<"$out"; then
      echo "$out" >&2
      return 1
    fi
    sleep 5
  done
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "$@"
}
