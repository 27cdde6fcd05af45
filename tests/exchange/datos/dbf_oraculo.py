"""Makes DBF tables with python-dbf and reads DBF tables with dbfread.

  dbf_oraculo.py crea FOLDER     writes the fixture tables into FOLDER
  dbf_oraculo.py nulos FILE      prints python-dbf's value of the first field
  dbf_oraculo.py lee FILE [ENC]  prints every record as dbfread sees it, one
                                 line per record: "*" or " " (deleted), then
                                 each field's canonical text, tab-separated.
"""
import datetime
import decimal
import os
import sys


def crea(carpeta):
    import dbf

    def tabla(nombre, campos, tipo, cp, filas, borradas=()):
        t = dbf.Table(os.path.join(carpeta, nombre), campos, dbf_type=tipo, codepage=cp)
        t.open(dbf.READ_WRITE)
        for f in filas:
            t.append(f)
        for i in borradas:
            dbf.delete(t[i])
        t.close()

    tabla('db3.dbf', 'C_NOMBRE C(12); C_NUM N(7,2); C_ENT N(5,0); C_FECHA D; C_OK L; C_NOTA M', 'db3', 'cp850',
          [('Ñandú Peña', 12.5, -3, datetime.date(2024, 2, 29), True, 'línea uno\r\nlínea dos ñ'),
           ('borrado', 1, 1, None, False, ''),
           ('sin fecha', None, None, None, None, '')], borradas=(1,))
    tabla('fox.dbf', 'C_NOMBRE C(20); C_NUM N(9,3); C_FLOTA F(10,4); C_FECHA D; C_OK L; C_NOTA M; C_GEN G; C_PIC P',
          'fp', 'cp1252',
          [('Café €uro', 1234.567, -0.25, datetime.date(1999, 12, 31), False, 'memo € ñ' * 40, b'\x00\x01\x02', b'\xff'),
           ('otro', 0, 0, None, True, '', b'', b'')], borradas=(1,))
    tabla('vfp.dbf', 'C_NUL C(6) NULL; C_NOMBRE C(15); C_ENTERO I; C_MONEDA Y; C_DOBLE B; C_MOMENTO T; '
          'C_NUM N(8,2); C_FECHA D; C_OK L; C_NOTA M; C_GEN G', 'vfp', 'cp1252',
          [(None, 'Muñoz', -123456, decimal.Decimal('12.3456'), 3.5, datetime.datetime(2024, 1, 2, 3, 4, 5),
            99.99, datetime.date(2023, 7, 1), True, 'nota "con" comillas', b'\x10\x20'),
           ('abc', 'Borrado', 7, 0, 0, None, 0, None, False, '', b''),
           ('xyz', '', 0, decimal.Decimal('-0.5'), -1.25, None, -5, None, None, 'último', b'')],
          borradas=(1,))


def canon(v):
    if v is None:
        return 'NULL'
    if isinstance(v, bool):
        return 'T' if v else 'F'
    if isinstance(v, datetime.datetime):
        return v.strftime('%Y-%m-%d %H:%M:%S')
    if isinstance(v, datetime.date):
        return v.strftime('%Y-%m-%d')
    if isinstance(v, (float, decimal.Decimal)):
        return '%.4f' % v
    if isinstance(v, int):
        return '%.4f' % v
    if isinstance(v, bytes):
        return 'x' + v.hex()
    return v.replace('\\', '\\\\').replace('\t', '\\t').replace('\r', '\\r').replace('\n', '\\n')


def lee(fichero, enc=None):
    import dbfread
    from dbfread import FieldParser

    class Parser(FieldParser):
        def parse0(self, field, data):  # _NullFlags: left out
            return None

    t = dbfread.DBF(fichero, encoding=enc, char_decode_errors='strict', parserclass=Parser, load=True)
    nombres = [f.name for f in t.fields if f.type != '0']
    out = sys.stdout.buffer
    for marca, filas in ((' ', t.records), ('*', t.deleted)):
        for r in filas:
            out.write((marca + '\t' + '\t'.join(canon(r[n]) for n in nombres) + '\n').encode('utf-8'))


if __name__ == '__main__':
    if sys.argv[1] == 'nulos':  # python-dbf's view of the first field
        import dbf
        t = dbf.Table(sys.argv[2])
        t.open()
        for r in t:
            v = r[0]
            print('None' if v is None or v is dbf.Null else v.strip())
        t.close()
    elif sys.argv[1] == 'crea':
        crea(sys.argv[2])
    else:
        lee(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None)
