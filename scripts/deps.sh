# Installs the Debian 12 packages the project needs that are missing. Sourced by scripts/run and scripts/test.
PX5_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-charts-dev qt6-svg-dev qt6-tools-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libjpeg-dev zlib1g-dev
  libboost-dev libboost-regex-dev libgtest-dev libgmock-dev libbenchmark-dev
  qt6-translations-l10n fonts-dejavu-core xvfb xauth ffmpeg iproute2"

px5_install_deps() {
  local missing=""
  for p in $PX5_PACKAGES "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages:$missing" >&2
    echo "Run as root, or install them first: sudo apt-get install -y$missing" >&2
    return 1
  fi
  echo "Installing:$missing"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
}
