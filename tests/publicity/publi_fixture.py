#!/usr/bin/env python3
"""Writes a publicity project file from a JSON description, independently of
the program: each value becomes bytes (texts in Windows-1252, numbers in
decimal, logicals T/F, pictures from a file), each byte its decimal digits,
each digit two hex digits of its ASCII code, bytes joined by "x", values by
",", rows by "z".

usage: publi_fixture.py description.json output.publi
description: {"rows": [[NORDEN, CTIPO, CPOSICION, CCAPTION, CFONT, NCOLOR1,
NCOLOR2, NDEGRADADO, NCOLORTEXTO, NCOLORFONDO, LTRANSPARENT, CNOMBREIMAGEN,
CIMAGEN, CLIBRE1], ...]} where CIMAGEN is a file name or ""."""
import json
import sys


def valor(v, bytes_fichero=False):
    if bytes_fichero:
        b = open(v, 'rb').read() if v else b''
    elif isinstance(v, bool):
        b = b'T' if v else b'F'
    elif isinstance(v, int):
        b = str(v).encode('ascii')
    else:
        b = v.encode('cp1252')
    return 'x'.join(''.join('%02X' % d for d in str(c).encode('ascii')) for c in b)


def main():
    desc = json.load(open(sys.argv[1], encoding='utf-8'))
    filas = []
    for fila in desc['rows']:
        filas.append(','.join(valor(v, i == 12) for i, v in enumerate(fila)))
    with open(sys.argv[2], 'w', encoding='ascii', newline='') as f:
        f.write('z'.join(filas))


if __name__ == '__main__':
    main()
