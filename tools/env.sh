# Sourced by the tools scripts: where the sources are and how ccache is shared.
QOR_ROOT=$(cd "$(dirname "$0")/.." && pwd)
export QOR_ROOT
# Relative paths in the compile commands, so a clone in another folder hits the cache.
export CCACHE_BASEDIR="$QOR_ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
QOR_JOBS=${QOR_JOBS:-$(nproc)}
export QOR_JOBS

# qor_configure <build dir> <cmake options...>
qor_configure() {
    dir=$1
    shift
    cmake -S "$QOR_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
}
