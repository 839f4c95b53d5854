#!/usr/bin/env bash
# Runs every benchmark, the host-free programs and then the Octave comparisons, keeps each
# one's output in bench/results/<name>.txt and writes bench/README.md from them: machine
# and date, the propagation plot and tables, every output, then the notes (bench/NOTES.md).
#   bash bench/run_all.sh [BUILD_DIR]            (default: build)
#   bash bench/run_all.sh BUILD_DIR --report     README.md again from the kept results
set -uo pipefail
build=${1:-build}
mode=${2:-run}
here=$(cd "$(dirname "$0")" && pwd)
results="$here/results"
runs="$results/runs.tsv"     # name, wall seconds, exit status of each benchmark run
readme="$here/README.md"
mkdir -p "$results"

# Lines the host prints on every headless exit; they say nothing about the benchmark.
host_noise=(
  'error: ignoring const execution_exception& while preparing to exit'
  'octave: X11 DISPLAY environment variable not set'
  'octave: disabling GUI features'
)
noise_file=$(mktemp)
trap 'rm -f "$noise_file"' EXIT
printf '%s\n' "${host_noise[@]}" > "$noise_file"

# run NAME COMMAND...: output to the console and to results/NAME.txt, without host noise.
run() {
  local name=$1; shift
  echo "== $name"
  local start=$SECONDS
  "$@" 2>&1 | grep --line-buffered -v -x -F -f "$noise_file" | tee "$results/$name.txt"
  local status=${PIPESTATUS[0]}
  printf '%s\t%d\t%d\n' "$name" $((SECONDS - start)) "$status" >> "$runs"
  [[ $status -eq 0 ]] || echo "$name failed with exit status $status" >&2
}

if [[ $mode != --report ]]; then
  rm -f "$results"/*.txt "$results"/*.csv "$runs"
  date -u '+%Y-%m-%d %H:%M UTC' > "$results/date.txt"
  # The commit measured; generated files aside, uncommitted changes are named.
  commit=$(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown)
  [[ -n $(git -C "$here" status --porcelain -- "$here/.." 2>/dev/null |
          grep -v ' bench/\(README.md\|propagators.png\|results/\)') ]] &&
    commit="$commit (with local changes)"
  echo "$commit" > "$results/commit.txt"
  for program in "$build"/bench/bench_*; do
    [[ -f "$program" && -x "$program" ]] && run "$(basename "$program")" "$program"
  done
  for script in "$here"/octave/bench_*.m; do
    [[ -f "$script" ]] &&
      run "$(basename "$script" .m)" octave --no-gui --norc --quiet --no-history --no-window-system "$script" "$build/mex"
  done
  for script in "$here"/python/bench_*.py; do
    [[ -f "$script" ]] &&
      run "$(basename "$script" .py)" env PYTHONPATH="$build/python" /usr/bin/python3 "$script"
  done
fi

names=(); seconds=(); statuses=(); failures=0
while IFS=$'\t' read -r name wall status; do
  names+=("$name"); seconds+=("$wall"); statuses+=("$status")
  [[ $status -eq 0 ]] || failures=$((failures + 1))
done < <(cat "$runs" 2>/dev/null)

# The opening comment of a benchmark's source, as one paragraph.
description() {
  local source
  for source in "$here/$1.cpp" "$here/octave/$1.m" "$here/python/$1.py"; do
    [[ -f "$source" ]] || continue
    local marker='^(//|%)+ ?'
    [[ $source == *.py ]] && marker='^#+ ?'
    awk -v marker="$marker" '$0 ~ marker { sub(marker, ""); if ($0 == "") exit; if ($0 !~ /^  /) printf "%s ", $0; next }
         { exit }' "$source"
    return
  done
}

# Markdown tables from results/propagators.csv: the ratios by N, then every measurement.
propagator_tables() {
  local csv="$results/propagators.csv"
  [[ -f "$csv" ]] || { echo "(no propagators.csv: bench_propagators did not finish)"; return; }
  awk -F, '
    NR == 1 { next }
    {
      gsub(/\*/, "\\*", $2)                    # markdown: A*S*A is not emphasis
      if (!($1 in seen)) { seen[$1] = 1; order[++commands] = $1; script[$1] = $2 }
      if (!($3 in sizeSeen)) { sizeSeen[$3] = 1; sizes[++nsizes] = $3 + 0 }
      ratio[$1, $3] = $6
      line[++lines] = sprintf("| %s | %s | %s | %.4g | %.4g | %.3f | %s | %s |", $1, $2, $3, $4, $5, $6, $7, $8)
    }
    END {
      for (i = 1; i <= nsizes; i++)            # sizes ascending
        for (j = i + 1; j <= nsizes; j++)
          if (sizes[j] < sizes[i]) { t = sizes[i]; sizes[i] = sizes[j]; sizes[j] = t }
      header = "| command | Octave script |"; rule = "|---|---|"
      for (i = 1; i <= nsizes; i++) { header = header " N = " sizes[i] " |"; rule = rule "---|" }
      print header; print rule
      for (k = 1; k <= commands; k++) {
        c = order[k]; row = "| `" c "` | " script[c] " |"
        for (i = 1; i <= nsizes; i++) {
          key = c SUBSEP sizes[i]
          row = row " " ((key in ratio) ? sprintf("%.2f", ratio[key]) : "not run") " |"
        }
        print row
      }
      print ""
      print "<details><summary>Every measurement (times in s)</summary>"
      print ""
      print "| command | Octave script | N | command s | script s | ratio | difference | runs |"
      print "|---|---|---|---|---|---|---|---|"
      for (k = 1; k <= lines; k++) print line[k]
      print ""
      print "</details>"
    }' "$csv"
}

cpu=$(awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo)
octave_version=$(octave --no-gui --norc --quiet --no-history --no-window-system --eval 'printf ("%s", version ())' 2>/dev/null | tail -n 1)
commit=$(cat "$results/commit.txt" 2>/dev/null || echo unknown)

{
  cat <<'EOF'
# Benchmarks

<!-- Generated by bench/run_all.sh (`make bench`); edit bench/NOTES.md or the benchmarks. -->

Programs that time our commands and a reference measured side by side in one run and print
their ratios; they are never tests. `make bench` builds them (`-DRAYWRIGHT_BENCH=ON`), runs
them all and writes this page: the figures of its run first, then the hand-written notes
and decisions (`bench/NOTES.md`). A ratio is our time over the reference's: below 1 we are
faster. The machines are shared and noisy: trust the ratios, not the absolute times.

EOF
  echo "## This run"
  echo
  echo "- Date: $(cat "$results/date.txt" 2>/dev/null || echo unknown)"
  echo "- Machine: ${cpu:-unknown CPU}, $(nproc) cores (nproc), $(awk '/^MemTotal/ { printf "%.0f GB", $2 / 1048576 }' /proc/meminfo) memory"
  echo "- Octave ${octave_version:-unknown}, commit $commit, build directory \`$build\`"
  echo "- Each benchmark's output: \`bench/results/<name>.txt\`"
  echo
  echo "| benchmark | wall time | status |"
  echo "|---|---|---|"
  for i in "${!names[@]}"; do
    status=ok; [[ ${statuses[$i]} -ne 0 ]] && status="FAILED (exit ${statuses[$i]})"
    echo "| ${names[$i]} | ${seconds[$i]} s | $status |"
  done
  echo
  echo "## Propagators against the Octave scripts"
  echo
  description bench_propagators
  echo
  echo
  echo "![Time per call against N, log-log: each command solid, its Octave script dashed](propagators.png)"
  echo
  echo "Ratio command / script (data: \`bench/results/propagators.csv\`):"
  echo
  propagator_tables
  echo
  echo "## Threads"
  echo
  echo "Thread scaling at RAYWRIGHT_THREADS = 1, 2, 4, 8 and all cores, the host-free routines"
  echo "(\`bench_threads\`) and the plug-ins end to end in Octave (\`bench_threads_end_to_end\`,"
  echo "with the speed-goal ratios, small fields and peak memory). Findings: bench/NOTES.md, Threads."
  for name in bench_threads bench_threads_end_to_end; do
    echo
    echo "### $name"
    echo
    if [[ -f "$results/$name.txt" ]]; then
      echo '```text'
      cat "$results/$name.txt"
      echo '```'
    else
      echo "(not run)"
    fi
  done
  echo
  echo "## Every benchmark's output"
  for i in "${!names[@]}"; do
    echo
    echo "### ${names[$i]}"
    echo
    text=""
    [[ ${names[$i]} != bench_propagators ]] && text=$(description "${names[$i]}")   # shown above
    [[ -n $text ]] && { echo "$text"; echo; }
    echo '```text'
    cat "$results/${names[$i]}.txt"
    echo '```'
  done
  echo
  # The notes follow as a section of this page: their headings one level down.
  sed 's/^#/##/' "$here/NOTES.md"
} > "$readme"
echo "wrote $readme"
[[ $failures -eq 0 ]]
