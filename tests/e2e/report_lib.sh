# Helpers for the loan report's browser tests (kestryn_report_*_test.sh): kestryn-calc's report
# printed by headless Chromium and read back with poppler's pdftotext and pdfinfo.
#
#   report_init                  $calc, $work (a fresh directory, removed on exit); exits with
#                                77 (ctest's skip) saying why when Chromium or poppler is missing
#   report_print HTML PDF [S]    prints HTML to PDF in at most S seconds (default 120); fails on a
#                                browser error or when no PDF is written
#   report_shot HTML PNG W H     a screenshot of the page's top, W x H pixels
#   report_pages PDF             the PDF's page count
#   report_text PDF [FIRST LAST] the text of the pages, laid out
#   report_rows PDF              the schedule's rows as "NUMBER DATE AMOUNT...", one a line
#   expected_rows JSON           the same rows from kestryn-calc --schedule json (dates MM/DD/YYYY,
#                                amounts grouped by thousands with two decimals, a rate last with
#                                three)
#   money AMOUNT                 1614.9 -> 1,614.90
#   report_fail MESSAGE          prints MESSAGE and fails
# KESTRYN_BUILD_DIR names the build folder (default: build beside the sources).

KESTRYN_BUILD_DIR=${KESTRYN_BUILD_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build}
REPORT_SKIP=77

report_fail() {
    echo "FAIL: $*"
    exit 1
}

report_init() {
    calc="$KESTRYN_BUILD_DIR/kestryn-calc"
    [ -x "$calc" ] || { echo "SKIP: build kestryn-calc first"; exit $REPORT_SKIP; }
    local tool
    for tool in chromium pdftotext pdfinfo jq; do
        command -v "$tool" >/dev/null || {
            echo "SKIP: $tool is not installed (scripts/install-deps.sh installs chromium, poppler-utils and jq)"
            exit $REPORT_SKIP
        }
    done
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
}

# Chromium's own profile in $work, no network (every host name fails), no sandbox (the tests
# may run as root), and no PDF header or footer of its own: the page numbers are the report's.
report_browser() {
    local seconds=$1
    shift
    timeout "$seconds" chromium --headless --no-sandbox --disable-gpu --user-data-dir="$work/profile" \
        --host-resolver-rules="MAP * ~NOTFOUND" --no-pdf-header-footer --disable-pdf-tagging "$@" \
        >"$work/browser.log" 2>&1
}

report_print() {
    rm -f "$2"
    report_browser "${3:-120}" --print-to-pdf="$2" "file://$1" ||
        report_fail "Chromium did not print $1 (status $?): $(tail -5 "$work/browser.log")"
    [ -s "$2" ] && grep -q "bytes written to file" "$work/browser.log" ||
        report_fail "Chromium wrote no PDF for $1: $(tail -5 "$work/browser.log")"
}

report_shot() {
    rm -f "$2"
    report_browser 120 --hide-scrollbars --window-size="$3,$4" --screenshot="$2" "file://$1" ||
        report_fail "Chromium took no screenshot of $1: $(tail -5 "$work/browser.log")"
    [ -s "$2" ] || report_fail "no screenshot of $1"
}

report_pages() { pdfinfo "$1" | sed -n 's/^Pages: *//p'; }

report_text() {
    if [ $# -eq 3 ]; then pdftotext -layout -f "$2" -l "$3" "$1" -; else pdftotext -layout "$1" -; fi
}

report_rows() {
    report_text "$1" | grep -E '^ *[0-9]+ +[0-9]{2}/[0-9]{2}/[0-9]{4} ' | tr -s ' ' | sed 's/^ //; s/ $//'
}

# Thousands grouped by hand: the tests do not depend on the locale.
REPORT_GROUP='function group(x,   s, sign, whole, out) {
    s = sprintf("%.2f", x); sign = ""
    if (substr(s, 1, 1) == "-") { sign = "-"; s = substr(s, 2) }
    whole = substr(s, 1, length(s) - 3); out = substr(s, length(s) - 2)
    while (length(whole) > 3) { out = "," substr(whole, length(whole) - 2) out; whole = substr(whole, 1, length(whole) - 3) }
    return sign whole out
}'
money() { awk -v x="$1" "$REPORT_GROUP"' BEGIN { print group(x) }'; }

expected_rows() {
    jq -r '.Rows[] | [.Number, (.Date | split("-") | .[1] + "/" + .[2] + "/" + .[0]),
                      .Payment, (.Extra // empty), .Interest, .Principal, .Balance, (.Rate // empty)] | @tsv' "$1" |
        awk -F'\t' -v rate="$(jq '.Rows[0] | has("Rate")' "$1")" "$REPORT_GROUP"' {
            line = $1 " " $2
            for (i = 3; i <= NF - (rate == "true"); ++i) line = line " " group($i)
            if (rate == "true") line = line " " sprintf("%.3f", $NF)
            print line }'
}

# Every word of every page lies on the page, inside its side margins (the report's are 11 mm,
# 31 points; 20 points leave room for rounding), and every page has the paper's size W x H.
report_check_paper() {
    local pdf=$1 size=$2
    pdfinfo -f 1 -l "$(report_pages "$pdf")" "$pdf" | grep -E '^Page +[0-9]+ size:' | grep -v "size: *$size pts" |
        head -3 | grep . && report_fail "$pdf: a page is not $size points"
    pdftotext -bbox "$pdf" - | awk '
        /<page / { match($0, /width="[0-9.]+"/); w = substr($0, RSTART + 7, RLENGTH - 8) + 0
                   match($0, /height="[0-9.]+"/); h = substr($0, RSTART + 8, RLENGTH - 9) + 0; page++ }
        /<word / { match($0, /xMin="[0-9.-]+"/); x0 = substr($0, RSTART + 6, RLENGTH - 7) + 0
                   match($0, /xMax="[0-9.-]+"/); x1 = substr($0, RSTART + 6, RLENGTH - 7) + 0
                   match($0, /yMax="[0-9.-]+"/); y1 = substr($0, RSTART + 6, RLENGTH - 7) + 0
                   if (x0 < 20 || x1 > w - 20 || y1 > h) { print "page " page ": " $0; bad = 1; exit } }
        END { exit bad }' || report_fail "$pdf: text runs past the page's margins"
}
