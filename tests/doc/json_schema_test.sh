#!/usr/bin/env bash
# doc/kestryn-calc.schema.json describes what kestryn-calc reads and writes: it is a valid JSON
# Schema; every request below and every answer kestryn-calc gives to them (each solve kind, errors,
# no solution, a comparison, conventions, a plan, a disclosure, --json, schedules in JSON, whole and
# stopped) passes it; answers it does not describe fail it; and it names the solve kinds and the
# batch options that kestryn-calc --help lists.
#   json_schema_test.sh SOURCE_DIR BUILD_DIR
set -u
src=$1 build=$2
calc=$build/kestryn-calc
python=""
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import jsonschema' 2>/dev/null; then python=$candidate; break; fi
done
[ -n "$python" ] || { echo "FAIL: python3-jsonschema is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

"$calc" --solve payment --principal 150000 --costs 3000 --apr 5.5 --payments 300 --save NEW.KLD >/dev/null ||
    { echo "FAIL: the loan file to compare with was not written" >&2; exit 1; }
cat >requests.jsonl <<'LINES'
{"id":1,"solve":"payment","principal":10000,"apr":6,"years":5}
{"id":"b","solve":"principal","payment":200,"apr":6,"years":5,"costs":100,"points":1}
{"id":[1,{"x":null}],"solve":"payments","principal":10000,"payment":300,"apr":6}
{"solve":"apr","principal":10000,"payment":900,"payments":12}
{"solve":"deferred","principal":10000,"payment":150,"apr":6,"years":5}
{"solve":"balance","principal":10000,"apr":6,"years":5,"balance-at":12}
{"solve":"extra","principal":200000,"apr":6.5,"years":30,"target-payments":240}
{"solve":"extra","principal":200000,"apr":6.5,"years":30,"target-payments":400}
{"solve":"payment","principal":200000,"apr":6.5,"years":30,"extra":200,"extra-from":2,"extra-to":100,"lump":"5000@12"}
{"solve":"payment","principal":200000,"apr":6.5,"per-year":26,"payments":600,"due":"start","compounding":4,"loan-date":"2027-01-01","first-payment":"2027-02-15","odd-period":"capitalise","day-count":"30/360","currency":"EU"}
{"solve":"payment","principal":200000,"apr":6.5,"years":30,"compare":"NEW.KLD","refinance-at":60}
{"solve":"payment","principal":1000,"apr":6,"years":1,"compare":"NEW.KLD","refinance-at":11}
{"solve":"apr","principal":10000,"payment":800,"payments":12}
{"solve":"payment","principal":10000,"apr":6,"years":1,"disclosure":true,"check-apr":6}
{"solve":"payment","disclosure":true}
{"solve":"apr-stream","advance":1000,"advance-date":"2027-01-01","stream":"100x12@2027-02-01/month"}
{"solve":"apr-stream","advance":1000,"advance-date":"2027-01-01","stream":[{"amount":100,"count":12,"first":"2027-02-01","every":"month"}],"check-apr":35}
{"solve":"payment","home-value":300000,"down-payment":"20%","apr":6,"years":30,"property-tax":3000,"insurance":1200,"hoa":50}
{"solve":"principal","down-payment":"5%","apr":6,"years":30,"mortgage-insurance":0.5,"mi-ends":"auto78","income":8000,"debts":500,"ratios":"28/36","property-tax":3000}
{"solve":"principal","down-payment":20000,"apr":6,"years":30,"housing-budget":2000}
{"solve":"payment","principal":200000,"apr":6.5,"years":30,"rate-change":"7.25@61","rate-change":"5.5@121"}
{"solve":"payment","principal":200000,"apr":6.5,"years":30,"rate-change":"8.5@61","on-rate-change":"term"}
{"solve":"payment","principal":300000,"apr":4,"years":30,"arm":"60,12,2,5,3.5","rate-change":"5.5@61"}
{"solve":"payment","principal":200000,"apr":6.5,"years":30,"interest-only":24,"holiday":"40-42 50-50","lump":"20000@100","recast":true}
{"solve":"principal","payment":1500,"apr":6.5,"years":30,"holiday":"13-15","on-rate-change":"term"}
{"solve":"payment","principal":250000,"apr":6.5,"years":30,"accelerated-biweekly":true}
{"solve":"payment","principal":10000,"apr":6,"years":5,"save":"SAVED"}
{"solve":"payment","load":"SAVED.KLD","apr":7}
{"solve":"bogus"}
{"id":7,"solve":"payment","principal":"ten"}
{"solve":"payment","schedule":"csv"}
not json
LINES
"$calc" --batch <requests.jsonl >answers.jsonl || { echo "FAIL: kestryn-calc --batch failed" >&2; exit 1; }
# The first answer sent back as a request, with another field to solve.
head -n 1 answers.jsonl | sed 's/"ComputedField":11/"ComputedField":4/' >>requests.jsonl
tail -n 1 requests.jsonl | "$calc" --batch >>answers.jsonl
"$calc" --solve payment --principal 10000 --apr 6 --years 5 --json >>answers.jsonl
"$calc" --solve principal --payment 0 --apr 6 --years 5 --json >>answers.jsonl
loan="--solve payment --principal 10000 --apr 12 --payments 3"
"$calc" $loan --schedule json >schedules.jsonl
"$calc" $loan --extra 100 --deferred 1000 --schedule json >>schedules.jsonl
"$calc" $loan --rate-change 9@2 --schedule json >>schedules.jsonl
"$calc" $loan --interest-only 1 --holiday 2-2 --payments 4 --arm 1,1,1,2 --schedule json >>schedules.jsonl
"$calc" --solve principal --costs 63 --payment 0.01 --apr 50 --per-year 2 --payments 28045 --schedule json \
    >>schedules.jsonl 2>/dev/null
"$calc" --help >help.txt

"$python" - "$src/doc/kestryn-calc.schema.json" <<'PYTHON'
import json, re, sys
import jsonschema

schema = json.load(open(sys.argv[1]))
validator_class = jsonschema.Draft202012Validator
validator_class.check_schema(schema)
failures = []

def validator(definition):
    return validator_class({"$defs": schema["$defs"], "$ref": "#/$defs/" + definition})

def check(definition, lines, what, expect_valid=True):
    v = validator(definition)
    for line in lines:
        instance = json.loads(line) if isinstance(line, str) else line
        errors = sorted(v.iter_errors(instance), key=str)
        if expect_valid and errors:
            unknown = sorted(set(instance) - set(schema["$defs"]["loanAnswer"]["properties"])) \
                if definition == "answer" and "ComputedField" in instance else []
            reason = f"members not described: {unknown}" if unknown else errors[0].message[-200:]
            failures.append(f"{what} does not pass as {definition}: {reason}: {str(line)[:160]}")
        if not expect_valid and not errors:
            failures.append(f"{what} passes as {definition}, wrongly: {str(line)[:160]}")

requests = open("requests.jsonl").read().splitlines()
answers = open("answers.jsonl").read().splitlines()
schedules = open("schedules.jsonl").read().splitlines()
# The requests that were answered (not refused) are requests as the schema has them.
answered = [r for r, a in zip(requests, answers) if "error" not in json.loads(a)]
refused = [r for r, a in zip(requests, answers) if "error" in json.loads(a) and r.startswith("{")]
if len(answered) < 20 or len(requests) != len(answers[:len(requests)]):
    failures.append(f"{len(answered)} of {len(requests)} requests were answered")
check("request", answered, "a request")
check("request", [r for r in refused if "ten" not in r], "a refused request", expect_valid=False)
check("answer", answers, "an answer")
check("schedule", schedules, "a schedule")
# Each kind of answer is among them.
kinds = {"loan": 0, "stream": 0, "error": 0, "comparison": 0, "no solution": 0, "disclosure": 0, "plan": 0,
         "home": 0, "affordable": 0, "rate changes": 0}
for line in answers:
    a = json.loads(line)
    kinds["error"] += "error" in a
    kinds["stream"] += a.get("Solved") == "apr-stream"
    kinds["loan"] += "ComputedField" in a
    kinds["comparison"] += "Comparison" in a
    kinds["no solution"] += a.get("NoSolution") == 1
    kinds["disclosure"] += "AprUs" in a and "ComputedField" in a
    kinds["plan"] += "PayoffPaymentNumber" in a
    kinds["home"] += "TotalMonthlyPayment" in a
    kinds["affordable"] += "MaxPrincipal" in a
    kinds["rate changes"] += "RateChanges" in a
for kind, count in kinds.items():
    if count == 0:
        failures.append(f"no answer of the kind {kind} was checked")
for words in (["Totals"], ["Stopped"], ["Extra"], ["Rate"]):
    if not any(w in s for s in schedules for w in words):
        failures.append(f"no schedule with {words[0]} was checked")

# What the schema does not describe fails it.
first = json.loads(answers[0])
wrong_answers = [
    {**first, "Unknown": 1},
    {k: v for k, v in first.items() if k != "Payment"},
    {**first, "Payment": "193.33"},
    {**first, "NoSolution": 2},
    {"error": 5},
    {"Solved": "apr-stream", "AprUs": "35"},
]
check("answer", wrong_answers, "a wrong answer", expect_valid=False)
check("request", [{"solve": "everything"}, {"principal": 1000}, {"solve": "payment", "jobs": 2},
                  {"solve": "payment", "principal": True}], "a wrong request", expect_valid=False)
check("schedule", [{"Rows": []}, {"Rows": [], "Totals": {"Payments": 1, "Interest": 0, "Principal": 1, "Balloon": 0},
                                   "Stopped": "x"}], "a wrong schedule", expect_valid=False)

# The solve kinds and the batch options are those of kestryn-calc --help.
help_text = open("help.txt").read()
kinds_line = re.search(r"^FIELD: (.*)$", help_text, re.M).group(1)
help_kinds = re.split(r", | or ", kinds_line)
schema_kinds = schema["$defs"]["request"]["properties"]["solve"]["enum"]
if sorted(help_kinds) != sorted(schema_kinds):
    failures.append(f"the solve kinds differ: --help {help_kinds}, schema {schema_kinds}")
command_line_only = {"schedule", "number-format", "report", "output", "jobs", "json", "help", "version", "batch"}
help_options = set(re.findall(r"^  --([a-z][a-z-]*)", help_text, re.M)) - command_line_only
schema_options = set(schema["$defs"]["request"]["properties"]) - {"id", "solve"}
if help_options != schema_options:
    failures.append(f"the batch options differ: only in --help {sorted(help_options - schema_options)}, "
                    f"only in the schema {sorted(schema_options - help_options)}")

for failure in failures:
    print("FAIL: " + failure, file=sys.stderr)
sys.exit(1 if failures else 0)
PYTHON
status=$?
[ "$status" -eq 0 ] && echo "ok JSON schema"
exit "$status"
