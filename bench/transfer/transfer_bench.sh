#!/usr/bin/env bash
# The transfer program on a bench-scale back office (10,000 principals and customers, 100,000
# items, about 200,000 prices, 20,000 relations, 100,000 customer items; company names distinct
# but for the repeats the generator makes on purpose), beside a bare copy of the same rows with
# the sqlite3 tool, in one run:
#
#   bench/transfer/transfer_bench.sh GVTDCONV [FOLDER]
#
# GVTDCONV is a release build of the program (cmake --build build/release --target
# transfer_bench runs it with the right one). FOLDER (default: a new temporary folder) keeps the
# generated back office between runs.
#
# "Rows" are the back-office rows a run reads whole: Principal, Customer, Items, Pr_Ct and
# Cst_Item (step 3 reads the prices of its items on top, one statement per block of items).
# Each line gives the wall time (the median of RUNS runs, default 3, the three taking turns), rows
# per second over those rows, and the highest peak resident memory of the process:
#   gvtdconv first run   from empty catalog files;
#   gvtdconv second run  the same back office again: everything looked up, steps 1-3 add nothing;
#   sqlite3 copy         the same five tables copied into one new SQLite file in one
#                        transaction, into tables that carry as many NOCASE indexes as the
#                        catalog and cross-reference files those rows become (created before the
#                        rows go in, as the catalog's are).
# The last line gives each run's wall time as a multiple of the copy's.
set -euo pipefail
gvtdconv=$(readlink -f "$1")
top=$(cd "$(dirname "$0")/../.." && pwd)
dir=${2:-$(mktemp -d)}
mkdir -p "$dir"
cd "$dir"

if [[ ! -f GRANVEL.DB ]]; then
  echo "generating the back office (bench scale) ..."
  /usr/bin/python3 "$top/tools/backoffice/generate.py" --sqlite GRANVEL.DB --scale bench
fi
rows=$(sqlite3 GRANVEL.DB "select (select count(*) from Principal)+(select count(*) from Customer)
  +(select count(*) from Items)+(select count(*) from Pr_Ct)+(select count(*) from Cst_Item)")
prices=$(sqlite3 GRANVEL.DB "select count(*) from Prices")
echo "back office: $rows rows read whole, $prices prices read for the items"

# Runs a command; appends "seconds peak-KB" to the file named by $1 (a failing command ends the
# benchmark).
measure() {
  local into=$1
  shift
  /usr/bin/time -o time.txt -f '%e %M' "$@" >/dev/null 2>&1
  tail -1 time.txt >> "$into"
}

# "T s, R rows/s, peak M MB": the median time of the runs in file $1 and their highest peak.
report() {
  sort -n "$1" | awk -v n="$rows" '{ t[NR] = $1; if ($2 > m) m = $2 }
    END { med = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2;
          printf "%7.2f s, %8.0f rows/s, peak %6.1f MB\n", med, n / med, m / 1024 }'
}
median() { report "$1" | awk '{ print $1 }'; }

printf 'press &Ok\n' > first.txt
printf 'press &Ok\nanswer Yes\n' > second.txt
cat > copy.sql <<'SQL'
ATTACH 'GRANVEL.DB' AS bo;
BEGIN;
CREATE TABLE Principal AS SELECT * FROM bo.Principal WHERE 0;
CREATE TABLE Customer AS SELECT * FROM bo.Customer WHERE 0;
CREATE TABLE Items AS SELECT * FROM bo.Items WHERE 0;
CREATE TABLE Pr_Ct AS SELECT * FROM bo.Pr_Ct WHERE 0;
CREATE TABLE Cst_Item AS SELECT * FROM bo.Cst_Item WHERE 0;
-- PrinMfr (code, brand name) and MANUF (name); CusDist and DISTRI the same.
CREATE INDEX p1 ON Principal (CODE COLLATE NOCASE);
CREATE INDEX p2 ON Principal (NAME COLLATE NOCASE);
CREATE INDEX p3 ON Principal (NAME COLLATE NOCASE, CODE);
CREATE INDEX c1 ON Customer (CODE COLLATE NOCASE);
CREATE INDEX c2 ON Customer (NAME COLLATE NOCASE);
CREATE INDEX c3 ON Customer (NAME COLLATE NOCASE, CODE);
-- ItmProd (principal and item code; brand and product code) and PRODUCT (code; brand and code).
CREATE INDEX i1 ON Items (PRIN_CODE COLLATE NOCASE, CODE COLLATE NOCASE);
CREATE INDEX i2 ON Items (BRAND COLLATE NOCASE, CODE COLLATE NOCASE);
CREATE INDEX i3 ON Items (CODE COLLATE NOCASE);
CREATE INDEX i4 ON Items (DESCRIPTION COLLATE NOCASE, CODE COLLATE NOCASE);
-- MFRDIST (brand and distributor) and MDPRODS (brand, distributor and code).
CREATE INDEX r1 ON Pr_Ct (PRN COLLATE NOCASE, CST COLLATE NOCASE);
CREATE INDEX m1 ON Cst_Item (PRN_CODE COLLATE NOCASE, CST_CODE COLLATE NOCASE, CODE COLLATE NOCASE);
INSERT INTO Principal SELECT * FROM bo.Principal;
INSERT INTO Customer SELECT * FROM bo.Customer;
INSERT INTO Items SELECT * FROM bo.Items;
INSERT INTO Pr_Ct SELECT * FROM bo.Pr_Ct;
INSERT INTO Cst_Item SELECT * FROM bo.Cst_Item;
COMMIT;
SQL
rm -f runs-first.txt runs-second.txt runs-copy.txt
# The three in turn, RUNS times (default 3): each figure is the median of its runs.
for ((i = 0; i < ${RUNS:-3}; i++)); do
  rm -f ./*.DAT ./*.tps ./*-journal copy.db
  TDX_SCRIPT=first.txt TDX_OUT=transcript1.txt measure runs-first.txt "$gvtdconv"
  TDX_SCRIPT=second.txt TDX_OUT=transcript2.txt measure runs-second.txt "$gvtdconv"
  measure runs-copy.txt sqlite3 copy.db '.read copy.sql'
done
echo "gvtdconv first run:  $(report runs-first.txt)"
echo "gvtdconv second run: $(report runs-second.txt)"
echo "  ($(sqlite3 PRODUCT.DAT "select count(*) from data") products written)"
echo "sqlite3 copy:        $(report runs-copy.txt)"
awk -v a="$(median runs-first.txt)" -v b="$(median runs-second.txt)" -v c="$(median runs-copy.txt)" \
  'BEGIN { printf "first run %.1fx the copy, second run %.1fx (medians of %d runs each)\n", a / c, b / c, '"${RUNS:-3}"' }'
