# Copies the benchmark's rows, and says beside a row that prints its target ("target: under N",
# "target: median under N" or "target: at most N") that its figure misses it: the figure is the row's median, else the row's
# first number. Used by scripts/bench.sh; tested by tests/tools/BenchTargets.sh.
{
    line = $0
    if (match(line, /target: (median )?(under|at most) [0-9.]+/)) {
        words = split(substr(line, RSTART, RLENGTH), word, " ")
        limit = word[words] + 0
        if (match(line, /median [0-9.]+/)) figure = substr(line, RSTART + 7, RLENGTH - 7) + 0
        else if (match(line, /[0-9]+(\.[0-9]+)?/)) figure = substr(line, RSTART, RLENGTH) + 0
        if (word[words - 1] == "under" ? figure >= limit : figure > limit) line = line "  << misses its target"
    }
    print line
    fflush()
}
