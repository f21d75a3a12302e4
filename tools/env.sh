# Sourced by the tools scripts: where the sources are and how ccache is shared.
QOR_ROOT=$(cd "$(dirname "$0")/.." && pwd)
export QOR_ROOT
# Relative paths in the compile commands, so a clone in another folder hits the cache.
export CCACHE_BASEDIR="$QOR_ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
QOR_JOBS=${QOR_JOBS:-$(nproc)}
export QOR_JOBS
# Unity builds (batches of 16 files per target) for every build folder of the tools:
# about half the compile time. QOR_UNITY=OFF compiles file by file while iterating.
QOR_UNITY=${QOR_UNITY:-ON}
export QOR_UNITY

# qor_configure <build dir> <cmake options...>
qor_configure() {
    dir=$1
    shift
    cmake -S "$QOR_ROOT" -B "$dir" -G Ninja -DQOR_UNITY="$QOR_UNITY" "$@" >/dev/null
}
