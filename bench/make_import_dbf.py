# Writes the .dbf of bench_import's standard imports (python3-dbf, dBase III, code page 1252), the rows from
# standard input as ';'-separated fields: make_import_dbf.py OUT.dbf KIND
import sys

import dbf

kind = sys.argv[2]
spec = ('EESNIMI C(30); PERENIMI C(30); KOOD C(10); ISIKUKOOD C(11)' if kind == 'employees'
        else 'KAART C(20); UKS C(10); AEG C(16)')
table = dbf.Table(sys.argv[1], spec, codepage='cp1252', dbf_type='db3')
table.open(dbf.READ_WRITE)
for line in sys.stdin:
    table.append(tuple(line.rstrip('\n').split(';')))
table.close()
