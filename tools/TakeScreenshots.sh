#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the pictures of docs/ from the program itself, on a private Xvfb display under openbox, at the
# scale factors given (default: 1 and 1.5): every page of the main window, the check windows with their
# help, the view window, About, the progress window, a search over every combination with its
# progress window, and the analysis windows (the run's figures, the plot along its first axes and
# along others, the comparison of the schemes, the to-scale sketch of a two-row scheme), each with the
# frame openbox gives it.
#   tools/TakeScreenshots.sh [OUTPUT_FOLDER [SCALE...]]     (run after a build in build/)
#   PICTURES=analysis tools/TakeScreenshots.sh ...          (the analysis windows only)
#   INTERFACE=en tools/TakeScreenshots.sh ...               (the English interface: NAME.en.png)
# The program runs on settings of its own, never on the user's: the interface language is chosen in
# them, and nothing the runs remember reaches the user's settings.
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
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

only=${PICTURES:-all}
[[ $only = all || $only = analysis ]] || { echo "PICTURES is all or analysis, not $only" >&2; exit 1; }
interface=${INTERFACE:-ru}
# The titles of the windows the pictures are taken of, in the interface's language.
declare -A title
case $interface in
    ru) title=([summary]='Итоги прогона' [plot]='График вариантов' [compare]='Сравнение схем'
               [number]='По № варианта' [teeth]='По числам зубьев' [about]='О Программе'
               [progress]='Выполнение')
        language_suffix= ;;
    en) title=([summary]='Run figures' [plot]='Plot of the variants' [compare]='Comparison of the schemes'
               [number]='By variant number' [teeth]='By tooth numbers' [about]='About'
               [progress]='Running')
        language_suffix=.en ;;
    *) echo "INTERFACE is ru or en, not $interface" >&2; exit 1 ;;
esac

scale=1
# The file of a picture: its name, the interface's suffix and the scale's.
picture() { echo "$out/$1$language_suffix$suffix.png"; }
# A point of the main window's client area, in the designed pixels, on the screen.
at() { awk -v s="$scale" -v x="$1" -v y="$2" -v ox="$origin_x" -v oy="$origin_y" \
           'BEGIN { printf "%d %d", ox + x * s, oy + y * s }'; }
click() {
    # shellcheck disable=SC2046
    xdotool mousemove $(at "$1" "$2") click 1
    sleep "${3:-0.6}"
}
window_named() { timeout 20 xdotool search --all --sync --onlyvisible --pid "$program_pid" --name "$1" | tail -n1; }
shoot() {  # window id, picture name: the window with its frame
    import -window "$1" -frame "$work/shot.png"
    convert "$work/shot.png" -strip -define png:compression-level=9 "$(picture "$2")"
    echo "wrote $(picture "$2")"
}
bounds() {  # the left, top, right and bottom of the frames of the windows given; fails when one is gone
    local left=100000 top=100000 right=0 bottom=0 id frame x y w h
    for id in "$@"; do
        frame=$(frame_of "$id") || return 1
        read -r x y w h < <(xwininfo -id "$frame" 2>/dev/null |
            awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2}
                 END {print x, y, w, h}')
        [ -n "$h" ] || return 1
        ((x < left)) && left=$x
        ((y < top)) && top=$y
        ((x + w > right)) && right=$((x + w))
        ((y + h > bottom)) && bottom=$((y + h))
    done
    echo "$left $top $right $bottom"
}
crop() {  # screen picture, picture name, the bounds (left top right bottom) of what it shows
    local screen=$1 name=$2 left top right bottom
    read -r left top right bottom <<<"$3"
    convert "$screen" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage -strip \
        -define png:compression-level=9 "$(picture "$name")"
    echo "wrote $(picture "$name")"
}
shoot_area() {  # picture name, then the windows whose frames the picture spans
    local area
    area=$(bounds "${@:2}")
    import -window root "$work/screen.png"
    crop "$work/screen.png" "$1" "$area"
}
# The program's settings for its next start: the interface language and the keys given. The program
# never reads or writes the user's own settings here.
settings() {
    mkdir -p "$work/config/Trobix"
    printf '[General]\nlanguage=%s\n' "$interface" >"$work/config/Trobix/Trobix.conf"
    if (($#)); then printf '%s\n' "$@" >>"$work/config/Trobix/Trobix.conf"; fi
}
start_program() {  # project file, settings keys: the program on it, its main window at 40, 40, the origin taken
    local file=$1
    shift
    settings "$@"
    XDG_CONFIG_HOME="$work/config" QT_SCALE_FACTOR=$scale "$program" "$file" >"$work/program.log" 2>&1 &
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
menu_item() {  # the menu at that left, then the item at that height in the main window
    click "$1" 10
    # shellcheck disable=SC2046
    xdotool mousemove $(at $(($1 + 33)) "$2")   # the item takes a click only once the pointer is on it
    sleep 0.5
    click $(($1 + 35)) "$2"
    sleep 1
}
analysis_item() { menu_item 235 "$1"; }  # the menu "Анализ" ("Analysis")
window_titled() {  # the mapped window of the program whose title is exactly that, waited for
    local id
    for _ in $(seq 40); do
        for id in $(xdotool search --all --onlyvisible --pid "$program_pid" --name "$1" 2>/dev/null || true); do
            [ "$(xdotool getwindowname "$id")" = "$1" ] &&
                xwininfo -id "$id" | grep -q 'Map State: IsViewable' && { echo "$id"; return; }
        done
        sleep 0.5
    done
}
# A project file: file, scheme, u, tolerance, depth, Zmax, conditions on (1) or off (0), and the search
# over every combination (1) or not (0, the default).
project() {
    printf '%b' "Sch\xb9=$2\r\nMdl=0\r\ni=$3\r\ndi=$4\r\nDepth=$5\r\nnw=3\r\nInZ=$7\r\nOutZ=1\r\n" \
        "Zmax=$6\r\nComAx=$7\r\nNbh=$7\r\nZaz=8\r\nAssembly=$7\r\nAssTol=4\r\nZSetModeNew=0\r\n" >"$1"
    if [ "${8:-0}" = 1 ]; then printf 'Exhaustive=1\r\n' >>"$1"; fi
}
frame_of() {  # the frame window openbox put around a client window; fails when the window is gone
    local id=$1 parent
    while :; do
        parent=$(xwininfo -id "$id" -children 2>/dev/null | awk '/Parent window id/ {print $4}')
        [ -n "$parent" ] || return 1
        [ "$(xwininfo -root | awk '/Window id/ {print $4}')" = "$parent" ] && { echo "$id"; return; }
        id=$parent
    done
}

take_main_window() {
    start_program examples/Scheme1StartValues.trbx
    shoot "$main" task-page
    click 25 35
    shoot "$main" main-window
    click 225 35
    shoot "$main" constraints-page
    click 330 34 2.5   # Start: a run of the start values; the results page comes up at its end
    shoot "$main" results

    # The menus File and Settings with the language submenu, the results behind them.
    click 34 10
    shoot_area file-menu "$main"
    xdotool key Escape
    sleep 0.5
    click 101 10
    xdotool key Up Right   # the last item, the language, and its submenu
    sleep 1
    shoot_area language-menu "$main"
    xdotool key Escape Escape
    sleep 0.5

    analysis_item 30   # the run's figures, closed again as openbox closes a window: Alt+F4
    figures=$(window_named "^${title[summary]}$")
    shoot "$figures" run-figures
    xdotool windowactivate --sync "$figures" key alt+F4
    sleep 0.5

    click 355 34       # check by number
    debw=$(window_named "^${title[number]}$")
    click 380 34       # check by tooth numbers
    zinp=$(window_named "^${title[teeth]}$")
    for id in "$debw" "$zinp"; do
        xdotool windowactivate --sync "$id" 2>/dev/null || true
        read -r wx wy < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
        top=$([ "$id" = "$debw" ] && echo 57 || echo 102)
        xdotool mousemove "$(awk -v s="$scale" -v o="$wx" 'BEGIN {printf "%d", o + 303 * s}')" \
            "$(awk -v s="$scale" -v o="$wy" -v t="$top" 'BEGIN {printf "%d", o + (t + 11) * s}')" click 1
        sleep 0.6
    done
    shoot "$debw" check-by-number
    shoot "$zinp" check-by-teeth
    shoot_area check-windows "$main" "$debw" "$zinp"

    click 412 34       # the view window
    view=$(window_named '^View')
    click 120 74       # the first row of the table
    shoot "$view" view-window
    shoot_area sketch "$main" "$debw" "$zinp" "$view"

    click 168 10       # the help menu, then About
    click 190 32 1
    about=$(window_named "^${title[about]}$")
    shoot "$about" about
    xdotool key Return || true
    sleep 0.5
    stop_program
}

# The progress window during a run of scheme 4 over the whole sequence with every condition off. The run
# takes a tenth of a second: the program is stopped (SIGSTOP) as soon as its progress window shows and
# let go on a few milliseconds at a time until the window is drawn, the screen taken while nothing
# moves; a run that ends first is repeated, and the earlier pictures stay when none succeeds.
progress_drawn() {  # bounds of the progress window: whether the screen shows it drawn (not one colour)
    convert "$work/screen.png" -crop "$(awk '{printf "%dx%d+%d+%d", $3 - $1, $4 - $2, $1, $2}' <<<"$1")" \
        +repage "$work/progress.png"
    (($(convert "$work/progress.png" -format %k info:) > 8))
}
take_progress_window() {
    project "$work/long.trbx" 4 4 50 20 400 0
    local attempt step both alone
    for attempt in $(seq 10); do
        start_program "$work/long.trbx"
        # shellcheck disable=SC2046
        xdotool mousemove $(at 330 34) click 1
        # Looked for as fast as xdotool answers: its --sync looks only twice a second.
        progress=''
        for _ in $(seq 2000); do
            progress=$(xdotool search --all --onlyvisible --pid "$program_pid" --name "^${title[progress]}$" \
                2>/dev/null | tail -n1 || true)
            [ -n "$progress" ] && break
        done
        kill -STOP "$program_pid"
        for step in $(seq 20); do
            if [ -z "$progress" ] || ! both=$(bounds "$main" "$progress") || ! alone=$(bounds "$progress"); then
                break
            fi
            import -window root "$work/screen.png"
            # Stopped, the program cannot change its windows: the one taken is still on the screen.
            xwininfo -id "$progress" 2>/dev/null | grep -q 'Map State: IsViewable' || break
            if progress_drawn "$alone"; then
                crop "$work/screen.png" progress "$both"
                crop "$work/screen.png" progress-window "$alone"
                kill -CONT "$program_pid"
                stop_program
                return
            fi
            kill -CONT "$program_pid"
            sleep 0.005
            kill -STOP "$program_pid"
        done
        kill -CONT "$program_pid"
        stop_program
        echo "attempt $attempt: the run ended before its progress window was drawn (step $step)" >&2
    done
    echo "no picture of the progress window: the earlier ones stay" >&2
}

# The results table with the trains' figures after its own columns: a run of scheme 4, the settings
# menu's "Engineering figures" remembered on, the window widened to show them all.
take_engineering_columns() {
    start_program examples/TwoRowScheme4.trbx engineeringFigures=true
    click 330 34 2.5   # Start; the results page comes up at its end
    xdotool windowsize "$main" "$(awk -v s="$scale" 'BEGIN {w = 1440 * s; printf "%d", (w > 1580 ? 1580 : w)}')" \
        "$(awk -v s="$scale" 'BEGIN {printf "%d", 420 * s}')"
    sleep 1
    shoot "$main" engineering-columns
    stop_program
}

# The search over every combination: scheme 4 of the example at Zmax 200, its rows in the order of the
# tooth numbers and the status line that names the search, and the run's figures after it.
take_every_combination() {
    project "$work/every.trbx" 4 10 2 12 200 1 1
    start_program "$work/every.trbx"
    click 80 35        # the task page with the search mode beside the depth
    shoot "$main" every-combination-task
    click 330 34 3     # Start: the results page comes up at the end
    shoot "$main" every-combination
    analysis_item 30   # the run's figures
    shoot "$(window_named "^${title[summary]}$")" every-combination-figures
    stop_program
}

# The progress window during a search over every combination: scheme 8 for u = 3 ± 10 % at Zmax 400
# goes through 21,743,271,936 combinations in tens of seconds even on every core, so the window is
# taken once it has estimated the time left, the main window disabled behind it.
take_every_combination_progress() {
    project "$work/every-long.trbx" 8 3 10 12 400 1 1
    start_program "$work/every-long.trbx"
    click 330 34 0.1   # Start
    progress=$(window_named "^${title[progress]}$")
    sleep 2
    if bounds "$main" "$progress" >/dev/null; then
        shoot_area every-combination-progress "$main" "$progress"
    else
        echo "the search ended before its progress window was taken: the earlier picture stays" >&2
    fi
    stop_program
}

# The plot of the search over every combination of the example along other axes than its first ones:
# ΔI against the overall diameter in modules, the front taken over those two. The choice of the
# horizontal measure is opened by a click and moved to with the keys (the measures are ΔI, D, η and
# the largest tooth number).
take_plot_axes() {
    project "$work/every.trbx" 4 10 2 12 200 1 1
    start_program "$work/every.trbx"
    click 330 34 3     # Start
    analysis_item 50   # the plot
    plot=$(window_titled "${title[plot]}")
    sleep 2
    choose_in_plot "$plot" 88 Up Up   # horizontal: from the largest tooth number to D
    shoot "$plot" plot-axes
    stop_program
}
choose_in_plot() {  # the plot window, the height of a choice in its side column, the keys to the measure
    local wx wy ww
    read -r wx wy ww < <(xwininfo -id "$1" |
        awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} END {print x, y, w}')
    xdotool mousemove "$(awk -v o="$wx" -v w="$ww" -v s="$scale" 'BEGIN {printf "%d", o + w - 90 * s}')" \
        "$(awk -v o="$wy" -v y="$2" -v s="$scale" 'BEGIN {printf "%d", o + y * s}')" click 1
    sleep 0.6
    xdotool key "${@:3}" Return
    sleep 2
}

take_analysis_windows() {
    # A run of scheme 1 for u = 7.3 finds nothing, and the run's figures come up on their own.
    project "$work/nothing.trbx" 1 7.3 4 12 100 1
    start_program "$work/nothing.trbx"
    click 330 34 3     # Start
    shoot "$(window_named "^${title[summary]}$")" why-panel
    stop_program

    # The plot of the widest run: scheme 4 for u = 100 ± 100 % over the whole sequence, every
    # condition off.
    project "$work/widest.trbx" 4 100 100 20 400 0
    start_program "$work/widest.trbx"
    click 330 34 12    # Start; a million rows take some seconds to list
    analysis_item 50   # the plot
    plot=$(window_titled "${title[plot]}")
    sleep 10           # the window comes up before the million points are drawn and it is placed
    shoot "$plot" plot-widest
    stop_program

    # Every scheme for u = 37 at depth 20.
    project "$work/compare.trbx" 1 37 4 20 200 1
    start_program "$work/compare.trbx"
    analysis_item 70   # comparing the schemes
    compare=$(window_named "^${title[compare]}$")
    sleep 3
    shoot "$compare" compare-schemes
    stop_program

    # The to-scale sketch of variant 713 of the two-row scheme 9, the second row of a run for u = 2.4.
    project "$work/two-row.trbx" 9 2.4 1 12 100 1
    start_program "$work/two-row.trbx"
    click 330 34 3     # Start
    click 412 34       # the view window
    view=$(window_named '^View')
    click 120 92       # the second row of the table
    shoot "$view" sketch-two-row
    stop_program
}

for scale in "${scales[@]}"; do
    suffix=$([ "$scale" = 1 ] && echo "" || echo "@${scale}x")
    if [ "$only" = all ]; then
        take_main_window
        take_progress_window
        take_engineering_columns
        take_every_combination
        take_every_combination_progress
    fi
    take_analysis_windows
    take_plot_axes
done
