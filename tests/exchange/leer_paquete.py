#!/usr/bin/python3
"""Reads an exchange package the way another location would, with nothing
but the standard library, and prints what it holds as JSON (UTF-8):

    leer_paquete.py PAQUETE.pkzer KEY

{"firma_ok": bool, "entradas": [names], "tablas": {table: {"estructura":
[...], "filas": [...]}}}. The dumps are decoded as Windows-1252 (a byte
that is not valid there fails the reading) and the signature is checked
with KEY over the package's file name and every other entry.
"""
import hashlib
import hmac
import json
import os
import sys
import zipfile


def main():
    ruta, clave = sys.argv[1], sys.argv[2]
    with zipfile.ZipFile(ruta) as z:
        entradas = {n: z.read(n) for n in z.namelist()}
    firma = entradas.pop("envRec_firma.zorvSIG", b"").strip().decode("ascii")
    m = hmac.new(clave.encode("utf-8"), digestmod=hashlib.sha256)
    m.update(os.path.basename(ruta).encode("utf-8") + b"\n")
    for nombre in sorted(entradas, key=lambda x: x.encode("utf-8")):
        b = entradas[nombre]
        m.update(nombre.encode("utf-8") + b"\n" + str(len(b)).encode("ascii") + b"\n")
        m.update(b)
    tablas = {}
    for nombre, b in entradas.items():
        base, ext = os.path.splitext(nombre)
        tabla = base[len("envRec_"):]
        clave_parte = {".zorvDAT": "filas", ".zorvSTR": "estructura"}[ext]
        tablas.setdefault(tabla, {})[clave_parte] = json.loads(b.decode("cp1252"))
    salida = {"firma_ok": hmac.compare_digest(m.hexdigest(), firma),
              "entradas": sorted(list(entradas) + ["envRec_firma.zorvSIG"]), "tablas": tablas}
    sys.stdout.write(json.dumps(salida, ensure_ascii=False))


if __name__ == "__main__":
    main()
