# Sourced by the build scripts: one place for the build environment.
TAVRIN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tavrin-ccache}"
export CCACHE_BASEDIR="$TAVRIN_ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
TAVRIN_JOBS="${TAVRIN_JOBS:-$(nproc)}"
