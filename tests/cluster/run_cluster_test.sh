#!/usr/bin/env bash
# A real cluster on this machine: octave-pserver processes of the parallel package under
# an unprivileged user, a client that runs the studies on them with netcellfun and
# compares with the serial run (cluster_client.m), then a server killed in the middle of
# a sweep, which must end the sweep with an error on the client, not a hang; and no
# process may be left.
#   run_cluster_test.sh MEX_DIR
#
# pconnect always reaches the package's fixed ports (12502 commands, 12501 data) and a
# server keeps its pid in /tmp/.octave-<host name>.pid. So, as root, the test runs in
# namespaces of its own: a network (its ports and addresses collide with nobody's), a
# host name (its own pid file) and process ids (nothing it starts can outlive it), and
# two server machines, each a network namespace of its own on a bridge with the client.
# Not as root (a user's machine), or where namespaces are refused: one server on the
# loopback, if the package's ports are free; else the test is skipped.
set -euo pipefail
skip=77
here=$(cd "$(dirname "$0")" && pwd)
mex_dir=$(cd "${1:?usage: run_cluster_test.sh MEX_DIR}" && pwd)
examples=$(cd "$here/../../examples" && pwd)
# Plug-ins built with the sanitizers need their runtimes preloaded in every Octave that
# loads them, and the workers of a server start without it.
if [[ ${LD_PRELOAD:-} == *libasan* ]]; then
  echo "skipped: sanitizer build (the servers' workers start without the preload)"
  exit $skip
fi
octave_run=(octave --no-gui --norc --quiet --no-history --no-window-system)
octave_cli=$(command -v octave-cli || true)
pserver=""
for candidate in /usr/libexec/octave-pserver "$(command -v octave-pserver || true)"; do
  [[ -n $candidate && -x $candidate ]] && { pserver=$candidate; break; }
done
if [[ -z $pserver || -z $octave_cli ]]; then
  echo "skipped: no octave-pserver or octave-cli (Debian package octave-parallel)"
  exit $skip
fi

if [[ $(id -u) -eq 0 && -z ${RW_CLUSTER_ID:-} ]]; then
  if unshare --net --uts --pid --mount-proc --kill-child true 2>/dev/null; then
    export RW_CLUSTER_ID=$$
    exec unshare --net --uts --pid --mount-proc --kill-child bash "$0" "$@"
  fi
  echo "no namespaces here (a container?): one server on the loopback"
fi

id_tag=${RW_CLUSTER_ID:-$$}
scratch=$(mktemp -d /tmp/rw-cluster.XXXXXX)
chmod 755 "$scratch"
daemons=()         # process ids of the servers this test started
hosts=()           # the host name of each server (its pid file)
holders=()         # keep the servers' namespaces alive

machine_processes() {   # the processes in the network namespace of process $1, but $1
  local net process
  net=$(readlink "/proc/$1/ns/net")
  for process in /proc/[0-9]*; do
    [[ ${process#/proc/} != "$1" && $(readlink "$process/ns/net" 2>/dev/null) == "$net" ]] &&
      echo "${process#/proc/}"
  done
  return 0
}

descendants() {         # every process below process $1
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    echo "$child"
    descendants "$child"
  done
}

stop_servers() {
  local pid
  for pid in "${daemons[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "${holders[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  daemons=(); holders=()
}

# The processes left besides this script and its own commands (in namespaces), or the
# server user's Octave processes that were not there before (on the loopback).
strays() {
  if [[ -n ${inside:-} ]]; then
    ps -eo pid=,comm= > "$scratch/processes"
    awk -v me=$$ -v shell=$BASHPID '$1 != me && $1 != shell && $2 != "ps"' "$scratch/processes"
  elif [[ -e $scratch/before ]]; then
    ps -u "$server_uid" -o pid=,comm= > "$scratch/processes" || true
    awk 'FILENAME == ARGV[1] { before[$1] = 1; next } !($1 in before) && $2 ~ /octave/' \
        "$scratch/before" "$scratch/processes"
  fi
}

finish() {
  local status=$?
  stop_servers
  local left="" tries
  for tries in $(seq 50); do
    left=$(strays)
    [[ -z $left ]] && break
    sleep 0.2
  done
  if [[ -n $left ]]; then
    echo "FAILED: processes left after the servers were stopped:"; echo "$left"
    kill -KILL $(echo "$left" | awk '{ print $1 }') 2>/dev/null || true
    status=1
  fi
  for host in "${hosts[@]}"; do      # a server's pid file and error logs are named by its host
    if [[ $status -ne 0 ]]; then
      for log in "/tmp/octave_error-$host"*.log; do
        [[ -s $log ]] && { echo "== $log"; cat "$log"; }
      done
    fi
    rm -f "/tmp/.octave-$host.pid" "/tmp/octave_error-$host.log" "/tmp/octave_error-$host"_*.log
  done
  rm -rf "$scratch"
  exit $status
}
trap finish EXIT

# start_server HOST ENTER...: a server as the server user in the namespaces that the
# command prefix ENTER selects (none: this one); records its pid from its pid file.
start_server() {
  local host=$1; shift
  local pidfile=/tmp/.octave-$host.pid tries
  [[ -e $pidfile ]] && { echo "a server of host $host already runs ($pidfile)"; return 1; }
  "$@" "${as_user[@]}" "$pserver" --octave-binary="$octave_cli" --no-auth
  for tries in $(seq 100); do
    [[ -s $pidfile ]] && "$@" ss -ltnH 'sport = :12502' | grep -q . && break
    sleep 0.1
  done
  [[ -s $pidfile ]] || { echo "server on $host did not start"; return 1; }
  daemons+=("$(cat "$pidfile")")
  hosts+=("$host")
}

run_client() {
  timeout -k 5 120 "${octave_run[@]}" "$here/cluster_client.m" "$mex_dir" "$examples" "$@"
}

# dies_mid_sweep VICTIMS HOST...: a sweep starts on the cluster, then every process that
# the function VICTIMS names dies at once; the client must end its sweep with an error.
dies_mid_sweep() {
  local victims_of=$1; shift
  local marker=$scratch/sweep-started tries
  run_client dies "$marker" "$@" &
  client=$!
  for tries in $(seq 600); do
    [[ -e $marker ]] && break
    kill -0 "$client" 2>/dev/null || break
    sleep 0.1
  done
  sleep 1
  local victims=($($victims_of))
  echo "killing a server in the middle of the sweep: processes ${victims[*]}"
  kill -KILL "${victims[@]}"
  wait "$client"
}

second_machine() {      # every process on the second server machine
  machine_processes "${holders[1]}"
}

# The server user's new Octave processes but the client's. (A server hands its Octave a
# clean environment and no common ancestor, so nothing finer marks them; on the loopback
# only one server can hold the package's ports.)
loopback_server() {
  local client_tree=" $client $(descendants "$client" | tr '\n' ' ') "
  ps -u "$server_uid" -o pid=,comm= > "$scratch/processes" || true
  awk 'FILENAME == ARGV[1] { before[$1] = 1; next } !($1 in before) && $2 ~ /octave/ { print $1 }' \
      "$scratch/before" "$scratch/processes" |
    while read -r pid; do
      [[ $client_tree == *" $pid "* ]] || echo "$pid"
    done
}

# A server refuses to run as root: then it runs as the system's nobody, or a user of our own.
as_user=()
server_uid=$(id -u)
if [[ $(id -u) -eq 0 ]]; then
  user=nobody
  if ! id -u "$user" >/dev/null 2>&1; then
    user=raywright-cluster
    id -u "$user" >/dev/null 2>&1 ||
      useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
  fi
  server_uid=$(id -u "$user")
  mkdir -p "$scratch/home"
  chown "$server_uid:$(id -g "$user")" "$scratch/home"
  as_user=(setpriv --reuid="$server_uid" --regid="$(id -g "$user")" --clear-groups
           env HOME="$scratch/home")
  # The servers read the plug-ins and the studies; copy them where they can.
  if ! "${as_user[@]}" test -r "$mex_dir/RWBegin.mex" ||
     ! "${as_user[@]}" test -r "$examples/study_strehl.m"; then
    cp -r "$mex_dir" "$scratch/mex"; cp -r "$examples" "$scratch/examples"
    chmod -R a+rX "$scratch/mex" "$scratch/examples"
    mex_dir=$scratch/mex; examples=$scratch/examples
  fi
fi

# make_machine NUMBER ADDRESS: a machine of the test's own, a network and host-name
# namespace kept by a holder process (left in $holder), joined to the bridge by a veth pair
# whose inner end, eth0, has ADDRESS. Returns 1, with nothing of it left, when the holder
# does not get a namespace of its own in time or the device does not arrive in it.
make_machine() {
  local machine=$1 address=$2 own_ns holder_ns tries
  unshare --net --uts sleep 600 &
  holder=$!
  # While the holder is still starting, readlink may also answer nothing (the process is
  # between fork and exec): only a namespace that is there and differs from ours counts.
  own_ns=$(readlink /proc/self/ns/net)
  holder_ns=
  for tries in $(seq 100); do
    holder_ns=$(readlink "/proc/$holder/ns/net" 2>/dev/null || true)
    [[ -n $holder_ns && $holder_ns != "$own_ns" ]] && break
    holder_ns=
    sleep 0.1
  done
  local enter=(nsenter --target "$holder" --net --uts)
  if [[ -n $holder_ns ]] &&
     ip link add "rwc$machine" type veth peer name eth0 netns "$holder" &&
     ip link set "rwc$machine" master rwbr up &&
     "${enter[@]}" ip addr add "$address/24" dev eth0 &&
     "${enter[@]}" ip link set eth0 up &&
     "${enter[@]}" ip link set lo up &&
     "${enter[@]}" hostname "rw-cluster-$machine-$id_tag"; then
    return 0
  fi
  ip link del "rwc$machine" 2>/dev/null || true
  kill "$holder" 2>/dev/null || true
  wait "$holder" 2>/dev/null || true
  return 1
}

if [[ $(id -u) -eq 0 && -n ${RW_CLUSTER_ID:-} ]]; then
  inside=1
  # Two machines, each a network and host-name namespace with its own address on a
  # bridge; the client keeps the first address. A server looks up the name of every
  # peer, so the names go into an /etc/hosts of this test's own mount namespace.
  ip link set lo up
  hostname "rw-cluster-client-$id_tag"
  { cat /etc/hosts; echo "10.203.0.1 rw-cluster-client-$id_tag"
    for machine in 1 2; do echo "10.203.0.$((machine + 1)) rw-cluster-$machine-$id_tag"; done
  } > "$scratch/hosts"
  mount --bind "$scratch/hosts" /etc/hosts
  ip link add rwbr type bridge
  ip addr add 10.203.0.1/24 dev rwbr
  ip link set rwbr up
  machines=()
  for machine in 1 2; do
    address=10.203.0.$((machine + 1))
    for attempt in 1 2 3; do
      make_machine "$machine" "$address" && break
      echo "machine $machine: set-up attempt $attempt failed" >&2
      [[ $attempt -lt 3 ]] || exit 1
    done
    holders+=("$holder")
    enter=(nsenter --target "$holder" --net --uts)
    start_server "rw-cluster-$machine-$id_tag" "${enter[@]}"
    machines+=("rw-cluster-$machine-$id_tag")
  done
  cd "$scratch"
  run_client study "${machines[@]}"

  # The second machine dies in the middle of a sweep: every process on it, at once.
  dies_mid_sweep second_machine "${machines[@]}"
else
  # A user's machine: one server on the loopback, the package's ports. The server cannot
  # bind them while connections of an earlier one linger (TIME_WAIT, up to a minute).
  ports="( sport = :12501 or sport = :12502 )"
  if ss -ltnH "$ports" | grep -q .; then
    echo "skipped: the parallel package's ports 12501/12502 are in use on this machine"
    exit $skip
  fi
  for tries in $(seq 90); do
    ss -tanH "$ports" | grep -q . || break
    sleep 1
  done
  ps -u "$server_uid" -o pid= > "$scratch/before" || true      # none yet: status 1
  start_server "$(hostname)"
  cd "$scratch"
  run_client study localhost
  dies_mid_sweep loopback_server localhost
fi
echo "cluster test passed"
