#!/usr/bin/python3
"""Builds an exchange package the way another location would, with nothing
but the standard library: zipfile, json, Windows-1252 bytes and an
HMAC-SHA256 signature.

    paquete_python.py RECETA.json OUT.pkzer

RECETA: {"tablas": {table: {"estructura": [[name, type, len, dec] ...],
         "filas": [[...] ...]}}, "extra": {entry name: text}, "clave": key}
Without "clave" the package goes unsigned. The signature covers the file
name of OUT first, then every entry.
"""
import hashlib
import hmac
import json
import os
import sys
import zipfile


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        receta = json.load(f)
    entradas = {}
    for tabla, d in receta.get("tablas", {}).items():
        entradas["envRec_%s.zorvDAT" % tabla] = json.dumps(d["filas"], ensure_ascii=False).encode("cp1252")
        entradas["envRec_%s.zorvSTR" % tabla] = json.dumps(d["estructura"], ensure_ascii=False).encode("cp1252")
    for nombre, texto in receta.get("extra", {}).items():
        entradas[nombre] = texto.encode("cp1252")
    if receta.get("clave"):
        m = hmac.new(receta["clave"].encode("utf-8"), digestmod=hashlib.sha256)
        m.update(os.path.basename(sys.argv[2]).encode("utf-8") + b"\n")
        for nombre in sorted(entradas, key=lambda x: x.encode("utf-8")):
            b = entradas[nombre]
            m.update(nombre.encode("utf-8") + b"\n" + str(len(b)).encode("ascii") + b"\n")
            m.update(b)
        entradas["envRec_firma.zorvSIG"] = m.hexdigest().encode("ascii")
    with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as z:
        for nombre, b in entradas.items():
            z.writestr(nombre, b)


if __name__ == "__main__":
    main()
