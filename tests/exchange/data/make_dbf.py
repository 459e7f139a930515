# Writes the dBase III fixture of the import-source tests (python3-dbf, code page 1252): make_dbf.py OUT.dbf
import datetime
import sys

import dbf

table = dbf.Table(sys.argv[1], 'NIMI C(30); KUUP D; SUMMA N(10,2); KOGUS N(5,0); AKTIIVNE L',
                  codepage='cp1252', dbf_type='db3')
table.open(dbf.READ_WRITE)
table.append(('Šveitsi ladu 1', datetime.date(2014, 2, 14), 1234.5, 12, True))
table.append(('Ääre tänav', None, None, None, None))
table.append(('kustutatud', datetime.date(2001, 1, 1), 1.0, 1, False))
table.append(('Viimane', datetime.date(1999, 12, 31), -0.25, -7, False))
dbf.delete(table[2])
table.close()
