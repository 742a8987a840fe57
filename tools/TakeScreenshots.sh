#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the pictures of docs/ from the program itself, on a private Xvfb display under openbox, at the
# scale factors given (default: 1 and 1.5): every page of the main window, the check windows with their
# help, the view window, About, the progress window, a search over every combination and the analysis
# windows (the run's figures, the plot, the comparison of the schemes, the to-scale sketch of a
# two-row scheme), each with the frame openbox gives it.
#   tools/TakeScreenshots.sh [OUTPUT_FOLDER [SCALE...]]     (run after a build in build/)
#   PICTURES=analysis tools/TakeScreenshots.sh ...          (the analysis windows only)
# Needs Xvfb, openbox, xdotool, xwininfo and ImageMagick's import and convert.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath "${1:-docs}")
shift || true
scales=("$@")
((${#scales[@]})) || scales=(1 1.5)
program=$PWD/build/gui/trobix
for tool in Xvfb openbox xdotool xwininfo import convert; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
[ -x "$program" ] || { echo "build the program first: cmake --build build --target trobix" >&2; exit 1; }
mkdir -p "$out"

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1100x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

only=${PICTURES:-all}
[[ $only = all || $only = analysis ]] || { echo "PICTURES is all or analysis, not $only" >&2; exit 1; }

scale=1
# A point of the main window's client area, in the designed pixels, on the screen.
at() { awk -v s="$scale" -v x="$1" -v y="$2" -v ox="$origin_x" -v oy="$origin_y" \
           'BEGIN { printf "%d %d", ox + x * s, oy + y * s }'; }
click() {
    # shellcheck disable=SC2046
    xdotool mousemove $(at "$1" "$2") click 1
    sleep "${3:-0.6}"
}
window_named() { timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" --name "$1" | tail -n1; }
shoot() {  # window id, file: the window with its frame
    import -window "$1" -frame "$work/shot.png"
    convert "$work/shot.png" -strip -define png:compression-level=9 "$out/$2"
    echo "wrote $out/$2"
}
bounds() {  # the left, top, right and bottom of the frames of the windows given
    local left=100000 top=100000 right=0 bottom=0 x y w h
    for id in "$@"; do
        read -r x y w h < <(xwininfo -id "$(frame_of "$id")" |
            awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2}
                 END {print x, y, w, h}')
        ((x < left)) && left=$x
        ((y < top)) && top=$y
        ((x + w > right)) && right=$((x + w))
        ((y + h > bottom)) && bottom=$((y + h))
    done
    echo "$left $top $right $bottom"
}
shoot_area() {  # file, then the windows whose frames the picture spans
    local file=$1 left top right bottom
    shift
    read -r left top right bottom < <(bounds "$@")
    import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$work/shot.png"
    convert "$work/shot.png" -strip -define png:compression-level=9 "$out/$file"
    echo "wrote $out/$file"
}
start_program() {  # project file: the program on it, its main window at 40, 40 and the origin taken
    QT_SCALE_FACTOR=$scale "$program" "$1" >"$work/program.log" 2>&1 &
    program_pid=$!
    main=$(window_named '^Trobix$')
    xdotool windowmove "$main" 40 40
    sleep 1
    read -r origin_x origin_y < <(xwininfo -id "$main" |
        awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
}
stop_program() {
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
}
analysis_item() {  # the menu "Анализ", then the item at that height in the main window
    click 235 10
    # shellcheck disable=SC2046
    xdotool mousemove $(at 268 "$1")   # the item takes a click only once the pointer has moved onto it
    sleep 0.5
    click 270 "$1"
    sleep 1
}
window_titled() {  # the mapped window of the program whose title is exactly that, waited for
    local id
    for _ in $(seq 40); do
        for id in $(xdotool search --onlyvisible --pid "$program_pid" --name "$1" 2>/dev/null || true); do
            [ "$(xdotool getwindowname "$id")" = "$1" ] &&
                xwininfo -id "$id" | grep -q 'Map State: IsViewable' && { echo "$id"; return; }
        done
        sleep 0.5
    done
}
project() {  # file, scheme, u, tolerance, depth, Zmax, conditions on (1) or off (0): a project file
    printf '%b' "Sch\xb9=$2\r\nMdl=0\r\ni=$3\r\ndi=$4\r\nDepth=$5\r\nnw=3\r\nInZ=$7\r\nOutZ=1\r\n" \
        "Zmax=$6\r\nComAx=$7\r\nNbh=$7\r\nZaz=8\r\nAssembly=$7\r\nAssTol=4\r\nZSetModeNew=0\r\n" >"$1"
}
take_analysis_windows() {
    # A run of scheme 1 for u = 7.3 finds nothing, and the run's figures come up on their own.
    project "$work/nothing.trbx" 1 7.3 4 12 100 1
    start_program "$work/nothing.trbx"
    click 330 34 3     # Start
    shoot "$(window_named '^Итоги прогона$')" "why-panel$suffix.png"
    stop_program

    # The plot of the widest run: scheme 4 for u = 100 ± 100 % over the whole sequence, every
    # condition off.
    project "$work/widest.trbx" 4 100 100 20 400 0
    start_program "$work/widest.trbx"
    click 330 34 12    # Start; a million rows take some seconds to list
    analysis_item 50   # the plot
    plot=$(window_titled 'График вариантов')
    sleep 10           # the window comes up before the million points are drawn and it is placed
    shoot "$plot" "plot-widest$suffix.png"
    stop_program

    # Every scheme for u = 37 at depth 20.
    project "$work/compare.trbx" 1 37 4 20 200 1
    start_program "$work/compare.trbx"
    analysis_item 70   # comparing the schemes
    compare=$(window_named '^Сравнение схем$')
    sleep 3
    shoot "$compare" "compare-schemes$suffix.png"
    stop_program

    # The to-scale sketch of variant 713 of the two-row scheme 9, the second row of a run for u = 2.4.
    project "$work/two-row.trbx" 9 2.4 1 12 100 1
    start_program "$work/two-row.trbx"
    click 330 34 3     # Start
    click 412 34       # the view window
    view=$(window_named '^View')
    click 120 92       # the second row of the table
    shoot "$view" "sketch-two-row$suffix.png"
    stop_program
}
frame_of() {  # the frame window openbox put around a client window
    local id=$1 parent
    while :; do
        parent=$(xwininfo -id "$id" -children | awk '/Parent window id/ {print $4}')
        [ "$(xwininfo -root | awk '/Window id/ {print $4}')" = "$parent" ] && { echo "$id"; return; }
        id=$parent
    done
}

for scale in "${scales[@]}"; do
    suffix=$([ "$scale" = 1 ] && echo "" || echo "@${scale}x")
    if [ "$only" = analysis ]; then
        take_analysis_windows
        continue
    fi
    QT_SCALE_FACTOR=$scale "$program" examples/Scheme1StartValues.trbx >"$work/program.log" 2>&1 &
    program_pid=$!
    main=$(window_named '^Trobix$')
    xdotool windowmove "$main" 40 40
    sleep 1
    read -r origin_x origin_y < <(xwininfo -id "$main" |
        awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')

    shoot "$main" "task-page$suffix.png"
    click 25 35
    shoot "$main" "main-window$suffix.png"
    click 225 35
    shoot "$main" "constraints-page$suffix.png"
    click 330 34 2.5   # Start: a run of the start values; the results page comes up at its end
    shoot "$main" "results$suffix.png"

    click 355 34       # check by number
    debw=$(window_named '^По № варианта$')
    click 380 34       # check by tooth numbers
    zinp=$(window_named '^По числам зубьев$')
    for id in "$debw" "$zinp"; do
        xdotool windowactivate --sync "$id" 2>/dev/null || true
        read -r wx wy < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
        top=$([ "$id" = "$debw" ] && echo 57 || echo 102)
        xdotool mousemove "$(awk -v s="$scale" -v o="$wx" 'BEGIN {printf "%d", o + 303 * s}')" \
            "$(awk -v s="$scale" -v o="$wy" -v t="$top" 'BEGIN {printf "%d", o + (t + 11) * s}')" click 1
        sleep 0.6
    done
    shoot "$debw" "check-by-number$suffix.png"
    shoot "$zinp" "check-by-teeth$suffix.png"
    shoot_area "check-windows$suffix.png" "$main" "$debw" "$zinp"

    click 412 34       # the view window
    view=$(window_named '^View')
    click 120 74       # the first row of the table
    shoot "$view" "view-window$suffix.png"
    shoot_area "sketch$suffix.png" "$main" "$view"

    click 168 10       # the help menu, then About
    click 190 32 1
    about=$(window_named '^О Программе$')
    shoot "$about" "about$suffix.png"
    xdotool key Return || true
    sleep 0.5
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true

    # The progress window during a long run: scheme 4 over the whole sequence with every condition off.
    printf '%b' 'Sch\xb9=4\r\nMdl=0\r\ni=4\r\ndi=50\r\nDepth=20\r\nnw=3\r\nInZ=0\r\nOutZ=1\r\nZmax=400\r\n' \
        'ComAx=0\r\nNbh=0\r\nZaz=8\r\nAssembly=0\r\nAssTol=4\r\nZSetModeNew=0\r\n' >"$work/long.trbx"
    QT_SCALE_FACTOR=$scale "$program" "$work/long.trbx" >"$work/program.log" 2>&1 &
    program_pid=$!
    main=$(window_named '^Trobix$')
    xdotool windowmove "$main" 40 40
    sleep 1
    read -r origin_x origin_y < <(xwininfo -id "$main" |
        awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
    # The run is short: the whole screen is taken at once, and cut to the windows afterwards.
    # shellcheck disable=SC2046
    xdotool mousemove $(at 330 34) click 1
    for _ in $(seq 50); do
        import -window root "$work/screen.png"
        progress=$(xdotool search --onlyvisible --pid "$program_pid" --name '^Выполнение$' | tail -n1 || true)
        [ -n "$progress" ] && break
    done
    if [ -n "$progress" ]; then
        read -r left top right bottom < <(bounds "$main" "$progress")
        convert "$work/screen.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage -strip \
            -define png:compression-level=9 "$out/progress$suffix.png"
        read -r left top right bottom < <(bounds "$progress")
        convert "$work/screen.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage -strip \
            -define png:compression-level=9 "$out/progress-window$suffix.png"
        echo "wrote $out/progress$suffix.png and $out/progress-window$suffix.png"
    else
        echo "the run ended before its progress window could be taken" >&2
    fi
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true

    # The results table with the trains' figures after its own columns: a run of scheme 4, the
    # settings menu's "Engineering figures" remembered on, the window widened to show them all.
    mkdir -p "$work/config/Trobix"
    printf '[General]\nengineeringFigures=true\n' >"$work/config/Trobix/Trobix.conf"
    XDG_CONFIG_HOME="$work/config" QT_SCALE_FACTOR=$scale "$program" examples/TwoRowScheme4.trbx \
        >"$work/program.log" 2>&1 &
    program_pid=$!
    main=$(window_named '^Trobix$')
    xdotool windowmove "$main" 40 40
    sleep 1
    read -r origin_x origin_y < <(xwininfo -id "$main" |
        awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
    click 330 34 2.5   # Start; the results page comes up at its end
    xdotool windowsize "$main" "$(awk -v s="$scale" 'BEGIN {w = 1440 * s; printf "%d", (w > 1580 ? 1580 : w)}')" \
        "$(awk -v s="$scale" 'BEGIN {printf "%d", 420 * s}')"
    sleep 1
    shoot "$main" "engineering-columns$suffix.png"
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true

    # The search over every combination: scheme 4 of the example at Zmax 200, its rows in the order of
    # the tooth numbers and the status line that names the search.
    printf '%b' 'Sch\xb9=4\r\nMdl=0\r\ni=10\r\ndi=2\r\nDepth=12\r\nnw=3\r\nInZ=1\r\nOutZ=1\r\nZmax=200\r\n' \
        'ComAx=1\r\nNbh=1\r\nZaz=8\r\nAssembly=1\r\nAssTol=4\r\nZSetModeNew=0\r\nExhaustive=1\r\n' >"$work/every.trbx"
    QT_SCALE_FACTOR=$scale "$program" "$work/every.trbx" >"$work/program.log" 2>&1 &
    program_pid=$!
    main=$(window_named '^Trobix$')
    xdotool windowmove "$main" 40 40
    sleep 1
    read -r origin_x origin_y < <(xwininfo -id "$main" |
        awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
    click 80 35        # the task page with the search mode beside the depth
    shoot "$main" "every-combination-task$suffix.png"
    click 330 34 3     # Start: the results page comes up at the end
    shoot "$main" "every-combination$suffix.png"
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true

    take_analysis_windows
done
