#!/usr/bin/env python3
"""Checks SII requests and replies against the tax agency's published schemas.

The schemas do not describe the SOAP envelope: the element inside the SOAP
Body is taken out and validated with xmllint (--nonet) against the schema of
its namespace (SuministroLR.xsd, ConsultaLR.xsd, RespuestaSuministro.xsd or
RespuestaConsultaLR.xsd, all in one folder since they import each other).

As a program: valida_sii.py XSD_DIR FILE...
Prints one line per file, in order: "OK" or "ERROR " + what failed (on one
line). Files of one schema go to one xmllint run, so a batch is quick.
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

NS_SOAP = 'http://schemas.xmlsoap.org/soap/envelope/'
CARPETA = ('https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/'
           'es/aeat/ssii/fact/ws/')
ESQUEMAS = {
    CARPETA + 'SuministroLR.xsd': 'SuministroLR.xsd',
    CARPETA + 'ConsultaLR.xsd': 'ConsultaLR.xsd',
    CARPETA + 'RespuestaSuministro.xsd': 'RespuestaSuministro.xsd',
    CARPETA + 'RespuestaConsultaLR.xsd': 'RespuestaConsultaLR.xsd',
}


def cuerpo(datos):
    """(schema file, the Body's element as its own document) or (None, why)."""
    try:
        raiz = ET.fromstring(datos)
    except ET.ParseError as e:
        return None, 'XML mal formado: %s' % e
    if raiz.tag != '{%s}Envelope' % NS_SOAP:
        return None, 'no es un sobre SOAP: %s' % raiz.tag
    body = raiz.find('{%s}Body' % NS_SOAP)
    if body is None or len(body) != 1:
        return None, 'el Body no tiene un único elemento'
    hijo = body[0]
    ns = hijo.tag[1:].split('}')[0] if hijo.tag.startswith('{') else ''
    if ns not in ESQUEMAS:
        return None, 'espacio de nombres sin esquema: %s' % ns
    return ESQUEMAS[ns], ET.tostring(hijo, encoding='utf-8')


def _xmllint(xsd_dir, esquema, ficheros):
    """{file: error text} for the files that fail (one xmllint run)."""
    p = subprocess.run(['xmllint', '--noout', '--nonet', '--schema', os.path.join(xsd_dir, esquema)] + ficheros,
                       capture_output=True, text=True)
    errores = {}
    for linea in p.stderr.splitlines():
        for f in ficheros:
            if linea.startswith(f + ':') and not linea.endswith(' validates'):
                errores.setdefault(f, []).append(linea[len(f) + 1:].strip())
            elif linea == f + ' fails to validate':
                errores.setdefault(f, [])
    if p.returncode not in (0, 3):  # 3: some file did not validate
        for f in ficheros:
            errores.setdefault(f, []).append('xmllint terminó con %d' % p.returncode)
    return {f: ' | '.join(e) or 'no valida' for f, e in errores.items()}


def valida_varios(xsd_dir, documentos):
    """One text per document: empty when it validates, else what failed."""
    salida = [''] * len(documentos)
    with tempfile.TemporaryDirectory() as tmp:
        grupos = {}
        for i, datos in enumerate(documentos):
            esquema, c = cuerpo(datos)
            if esquema is None:
                salida[i] = c
                continue
            f = os.path.join(tmp, '%d.xml' % i)
            with open(f, 'wb') as x:
                x.write(c)
            grupos.setdefault(esquema, []).append((i, f))
        for esquema, lista in grupos.items():
            errores = _xmllint(xsd_dir, esquema, [f for _, f in lista])
            for i, f in lista:
                salida[i] = errores.get(f, '')
    return salida


def valida(xsd_dir, datos):
    return valida_varios(xsd_dir, [datos])[0]


def main():
    xsd_dir = sys.argv[1]
    documentos = []
    for f in sys.argv[2:]:
        with open(f, 'rb') as x:
            documentos.append(x.read())
    for e in valida_varios(xsd_dir, documentos):
        print('OK' if not e else 'ERROR ' + e.replace('\n', ' '))


if __name__ == '__main__':
    main()
