"""Makes DBF tables with python-dbf and reads DBF tables with dbfread.

  dbf_oraculo.py crea FOLDER     writes the fixture tables into FOLDER
  dbf_oraculo.py antigua FOLDER  writes the older edition's ticket tables
  dbf_oraculo.py empresa FOLDER  writes a small company of the previous version
  dbf_oraculo.py nulos FILE      prints python-dbf's value of the first field
  dbf_oraculo.py lee FILE [ENC]  prints every record as dbfread sees it, one
                                 line per record: "*" or " " (deleted), then
                                 each field's canonical text, tab-separated.
"""
import datetime
import decimal
import os
import sys


def escribe(carpeta, nombre, campos, filas=(), borradas=(), tipo='db3', cp='cp1252'):
    """One table written with python-dbf: its rows, then the deleted ones marked."""
    import dbf
    t = dbf.Table(os.path.join(carpeta, nombre), campos, dbf_type=tipo, codepage=cp)
    t.open(dbf.READ_WRITE)
    for f in filas:
        t.append(f)
    for i in borradas:
        dbf.delete(t[i])
    t.close()


def crea(carpeta):
    def tabla(nombre, campos, tipo, cp, filas, borradas=()):
        escribe(carpeta, nombre, campos, filas, borradas, tipo, cp)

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


def empresa(carpeta):
    """A small company of the previous version (dBase III tables, cp1252)."""
    D = datetime.date

    def tabla(nombre, campos, filas, borradas=()):
        escribe(carpeta, nombre, campos, filas, borradas)

    tabla('CLIENTE', 'C_CODIGOC C(12); C_RSOCIALC C(40); C_CUENTAC C(9)',
          [("O'B", "Bar O'Brien", '430000007'), ('C2', 'Cliente Dos', '430000002'),
           ('DEMASIADOLAR', 'Código largo', ''), ('BORR', 'Borrado', '')], borradas=(3,))
    tabla('articu', 'C_CODART C(13); C_NOMBRE C(40); C_IVA N(5,2); C_PROV1 C(9); C_COD1 C(20); C_DTOC1 N(5,2); '
          'C_PC1 N(12,4); C_PROV2 C(9); C_COD2 C(20); C_DTOC2 N(5,2); C_PC2 N(12,4); C_PROV3 C(9); C_COD3 C(20); '
          'C_DTOC3 N(5,2); C_PC3 N(12,4); C_FULTMOD D',
          [("A'1", 'Jamón', 10, 'P1', 'X-1', 0, 2.5, '', '', 0, 0, 'P2', 'Y-9', 5, 0, D(2024, 1, 1)),
           ('NUEVO', 'Nuevo', 21, '', '', 0, 0, '', '', 0, 0, '', '', 0, 0, D(2024, 1, 1))])
    tabla('faccli', 'C_SERIE C(2); C_NUMFACCL N(6,0); C_FFACCL D; C_CODIGOC C(9); C_TFACCL N(12,2); '
          'C_CAJACIER C(8); C_EFECTIVO N(12,2); C_CAMBIO N(12,2); C_TARJETA N(12,2); C_COBRADO N(12,2); '
          'C_PENDIENT N(12,2)',
          [('T', 1, D(2024, 5, 2), "O'B", 25, 'CA000042', 20, 5, 10, 25, 0),
           ('A', 7, D(2024, 5, 3), 'C2', 121, '', 0, 0, 0, 0, 121),
           ('A', 7, D(2024, 5, 3), 'C2', 999, '', 0, 0, 0, 0, 0),
           ('A', 8, D(2024, 5, 3), 'C2', 50, '', 0, 0, 0, 0, 0)], borradas=(3,))
    tabla('lfaccli', 'C_SERIE C(2); C_NUMFACCL N(6,0); C_LINEA N(4,0); C_CODART C(13); C_CANTIDAD N(12,3); '
          'C_PRECIO N(12,4); C_IVA N(5,2); C_TLINEA N(12,2); C_NALBARAN C(8)',
          [('A', 7, 1, "A'1", 2, 50, 21, 100, 'B 000012'), ('T', 1, 1, "A'1", 1, 10, 10, 10, '')])
    tabla('vtocob', 'C_SERIE C(2); C_NUMFACCL N(6,0); C_NVTO N(3,0); C_FVTO D; C_PTSVTO N(12,2); C_CCCLI C(9)',
          [('A', 7, 1, D(2024, 6, 3), 121, '430000002'), ('A', 7, 2, D(2024, 7, 3), 0, '430999999')])
    tabla('histcob', 'C_SERIE C(2); C_NUMFACCL N(6,0); C_NVTO N(3,0); C_FECHACOB D; C_PTSCOBRA N(12,2); '
          'C_CCCLI C(9)', [])
    tabla('albcli', 'C_SERIE C(2); C_NALBCLI N(6,0); C_FALBCLI D; C_CODIGOC C(9); C_TALBCLI N(12,2); '
          'C_MARCAFAC C(1)',
          [('B', 12, D(2024, 4, 1), 'C2', 100, 'F'), ('B', 13, D(2024, 4, 2), "O'B", 20, 'P')])
    tabla('lalbcli', 'C_SERIE C(2); C_NALBCLI N(6,0); C_LINEA N(4,0); C_CODART C(13); C_CANTIDAD N(12,3); '
          'C_PRECIO N(12,4); C_TLINEA N(12,2)',
          [('B', 12, 1, "A'1", 2, 50, 100), ('B', 13, 1, "A'1", 1, 20, 20), ('B', 13, 2, 'NOEXISTE', 1, 0, 0)])
    tabla('asiento', 'C_NASI N(6,0); C_FASI D; C_DOCASI C(10); C_VIENEASI C(14)',
          [(1, D(2023, 1, 1), 'INICIAL', ''), (2, D(2023, 12, 31), 'CIERRE-R', ' A 12'),
           (3, D(2023, 12, 31), 'CIERRE', ''), (4, D(2024, 2, 1), 'FRA', 'SV A 7')])
    tabla('apunte', 'C_NASI N(6,0); C_NAPU N(3,0); C_FASI D; C_CCONTA C(9); C_IMPD N(12,2)',
          [(2, 1, D(2023, 12, 31), '129000000', 5), (4, 1, D(2024, 2, 1), '430000002', 121)])
    tabla('movcaja', 'C_TMOV C(2); C_SERIE C(2); C_FMOV D; C_HMOV C(5); C_COMENTA C(40); C_IMPORTE N(12,2); '
          'C_CLIPRO C(9); C_NROCIERR C(8); C_NUMERO C(8); C_CBANCO C(9)',
          [('EP', 'A', D(2024, 5, 3), '10:00', 'Entrega', 30, 'C2', 'CA000042', 'A 000007', '570000000'),
           ('EC', 'A', D(2024, 5, 3), '10:01', 'Cobro', 5, 'C2', '', '', ''),
           ('EB', '', D(2024, 5, 3), '10:02', 'Entrada pago ftra. 7', 5, '', '', '', ''),
           ('EV', '', D(2024, 5, 4), '11:00', 'Cambio', 50, '', '', '', ''),
           ('SV', '', D(2024, 5, 4), '12:00', 'Salida', 7, '', '', '', '')])
    tabla('cuentas', 'C_CCONTA C(9); C_DESCONTA C(40)',
          [('129000000', 'Pérdidas y ganancias'), ('430000002', 'Nombre del plan'), ('570000000', 'Caja')])
    # Orders, purchases and supplier notes, with header totals left wrong on
    # purpose: the import recalculates them from the lines.
    tabla('precli', 'C_SERIE C(2); C_NPRECLI N(6,0); C_FPRECLI D; C_CODIGOC C(9); C_TPRECLI N(12,2); '
          'C_DTOGRAL N(4,1); C_REC C(1)', [('P', 3, D(2024, 3, 1), 'C2', 999, 0, 'N')])
    tabla('lprecli', 'C_SERIE C(2); C_NPRECLI N(6,0); C_LINEA N(4,0); C_CODART C(13); C_CANTIDAD N(12,3); '
          'C_PRECIO N(12,4); C_IVA N(5,2); C_TLINEA N(12,2)',
          [('P', 3, 1, "A'1", 2, 10, 21, 20), ('P', 3, 2, 'NUEVO', 1, 5, 10, 5)])
    tabla('facpro', 'C_SERIE C(2); C_NUMRECP N(6,0); C_FFACPR D; C_FREG D; C_CODIGOP C(9); C_TFACPRO N(12,2)',
          [('R', 4, D(2024, 2, 10), D(2024, 2, 12), 'P1', 60.5)])
    tabla('lfacpro', 'C_SERIE C(2); C_NUMRECP N(6,0); C_LINEA N(4,0); C_CODART C(13); C_CANTIDAD N(12,3); '
          'C_PRECIO N(12,4); C_IVA N(5,2); C_TLINEA N(12,2)', [('R', 4, 1, "A'1", 5, 10, 21, 50)])
    tabla('vtopago', 'C_SERIE C(2); C_NUMRECP N(6,0); C_NVTO N(3,0); C_FVTO D; C_PTSVTO N(12,2); C_CODIGOP C(9)',
          [('R', 4, 1, D(2024, 3, 10), 60.5, 'P1')])
    tabla('histpag', 'C_SERIE C(2); C_NUMRECP N(6,0); C_NVTO N(3,0); C_FECHAPAG D; C_PTSPAGAD N(12,2); '
          'C_CODIGOP C(9)', [('R', 4, 1, D(2024, 3, 10), 60.5, 'P1')])
    tabla('albpro', 'C_SERIE C(2); C_NENTALBP N(6,0); C_FALBPRO D; C_CODIGOP C(9); C_TALBPRO N(12,2); '
          'C_NALBPRO C(10); C_MARCAFAC C(1); C_DTOGRAL N(4,1)',
          [('E', 9, D(2024, 4, 5), 'P1', 0, 'SU-77', 'P', 10), ('E', 10, D(2024, 4, 6), 'P1', 0, 'X', 'F', 0)])
    tabla('lalbpro', 'C_SERIE C(2); C_NENTALBP N(6,0); C_LINEA N(4,0); C_CODART C(13); C_CANTIDAD N(12,3); '
          'C_PRECIO N(12,4); C_TLINEA N(12,2)', [('E', 9, 1, "A'1", 4, 25, 100), ('E', 10, 1, "A'1", 1, 1, 1)])
    tabla('pedpro', 'C_SERIE C(2); C_NPEDPRO N(6,0); C_FPEDPRO D; C_CODIGOP C(9); C_TPEDPRO N(12,2)',
          [('Q', 2, D(2024, 4, 20), 'P2', 0)])
    tabla('lpedpro', 'C_SERIE C(2); C_NPEDPRO N(6,0); C_LINEA N(4,0); C_CODART C(13); C_CANTIDAD N(12,3); '
          'C_PRECIO N(12,4); C_IVA N(5,2); C_TLINEA N(12,2)', [('Q', 2, 1, 'NUEVO', 3, 2, 21, 6)])


def antigua(carpeta):
    """The older edition's empty ticket tables and an article with stock."""
    def tabla(nombre, campos, filas=()):
        escribe(carpeta, nombre, campos, filas)

    tabla('faccli', 'C_SERIE C(2); C_NUMFACCL N(6,0); C_FFACCL D; C_CODIGOC C(9); C_RSOCIALC C(40); C_REC C(1); '
          'C_TIPOFCL C(1); C_TFACCL N(12,2); C_TARIFA C(1); C_DOCUMENT C(10); C_BASE1 N(12,2); C_IVA1 N(5,2)')
    tabla('lfaccli', 'C_SERIE C(2); C_NUMFACCL N(6,0); C_LINEA N(4,0); C_CODART C(13); C_ALM C(1); '
          'C_CONCEPTO C(40); C_CANTIDAD N(12,3); C_PRECIO N(12,4); C_TLINEA N(12,2)')
    tabla('vtocob', 'C_SERIE C(2); C_NUMFACCL N(6,0); C_NVTO N(3,0); C_FVTO D; C_PTSVTO N(12,2); C_FPAGO C(1); '
          'C_PTSPEND N(12,2); C_SITVTO C(1); C_CCAJA C(9); C_CCCLI C(9)')
    tabla('histcob', 'C_SERIE C(2); C_NUMFACCL N(6,0); C_NVTO N(3,0); C_FECHACOB D; C_PTSCOBRA N(12,2); '
          'C_CCCLI C(9); C_CCAJA C(9); C_CONTABIL C(1)')
    tabla('zorvtts', 'DFECHA D; CHORA C(8); CALIAS C(10); CCLAVE C(20); NRECNO N(10,0); COPER C(1); '
          'CUSUARIO C(10); CTERMINAL C(3)')
    tabla('articu', 'C_CODART C(13); C_NOMBRE C(40); C_STOCK N(12,3); C_UNIV N(12,3); C_PTSV N(14,2); C_UFVENTA D',
          [('ART1', 'Chorizo', 10, 0, 0, datetime.date(2020, 1, 1))])
    tabla('almacen', 'C_ALM C(1); C_CODART C(13); C_STOCKALM N(12,3)', [('B', 'ART1', 4)])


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
    elif sys.argv[1] == 'antigua':
        antigua(sys.argv[2])
    elif sys.argv[1] == 'empresa':
        empresa(sys.argv[2])
    elif sys.argv[1] == 'crea':
        crea(sys.argv[2])
    else:
        lee(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None)
