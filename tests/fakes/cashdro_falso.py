#!/usr/bin/env python3
"""A CashDro machine on loopback for the tests: its JSON web service over
HTTPS, driven by a scenario file, every request written to a log file (one
JSON object a line: the operation and its decoded parameters).

Usage: cashdro_falso.py CERT KEY SCENARIO LOG  -> prints the port, then serves.

Scenario (JSON object, every key optional):
  name, password        the service user; other credentials answer -1
  ocupado               startOperation answers -2 this many times first
  inicio                the code startOperation answers after that (1)
  ack                   the code acknowledgeOperationId answers (1)
  estados               askOperation replies in turn, the last one repeated:
                        "" waiting, "E:in:out", "F:in:out", "I"
  total                 the operation's total in cents (the amount asked)
  cae_tras              after this many askOperation replies the machine
                        goes away (the process ends)
  calla_tras            after this many askOperation replies it stops answering
  pendientes            the code askPendingOperations answers (1)
  cancelar_con_finish   finishOperation makes the operation "F" with what went in
                        given back (type 2) or kept (type 1)
  diagnostico_anidado   getDiagnosis answers a "data" of arrays nested this deep
"""
import json
import os
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, urlsplit

cert, key, escenario_f, log_f = sys.argv[1:5]
with open(escenario_f, encoding="utf-8") as f:
    E = json.load(f)
cerrojo = threading.Lock()
estado = {"n_ocupado": 0, "consultas": 0, "siguiente": 1001, "final": None}


def anota(op, params):
    with cerrojo, open(log_f, "a", encoding="utf-8") as f:
        f.write(json.dumps({"op": op, "params": params}, ensure_ascii=False) + "\n")


def operacion(s):
    if s == "I":
        return {"state": "I", "total": "0", "totalin": "0", "totalout": "0"}
    partes = (s.split(":") + ["0", "0"])[:3] if s else ["", "0", "0"]
    return {"state": partes[0], "total": str(E.get("total", 0)), "totalin": partes[1], "totalout": partes[2]}


class Maquina(BaseHTTPRequestHandler):
    def log_message(self, *a):
        pass

    def responde(self, cuerpo, codigo=200):
        b = json.dumps(cuerpo).encode() if not isinstance(cuerpo, bytes) else cuerpo
        self.send_response(codigo)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(b)))
        self.end_headers()
        self.wfile.write(b)

    def do_GET(self):
        u = urlsplit(self.path)
        if u.path.startswith("/Cashdro3Web/"):
            anota("visor", {})
            return self.responde(b"<html></html>")
        params = dict(parse_qsl(u.query, keep_blank_values=True))
        op = params.pop("operation", "")
        anota(op, params)
        if op == "getDiagnosis":
            n = E.get("diagnostico_anidado")
            if n:
                return self.responde(b'{"code": 1, "data": ' + b"[" * n + b"]" * n + b"}")
            return self.responde({"code": 1, "data": ""})
        if params.get("name") != E.get("name", "u") or params.get("password") != E.get("password", "p"):
            return self.responde({"code": -1, "data": ""})
        if op == "askPendingOperations":
            return self.responde({"code": E.get("pendientes", 1), "data": "[]"})
        if op == "startOperation":
            with cerrojo:
                if estado["n_ocupado"] < E.get("ocupado", 0):
                    estado["n_ocupado"] += 1
                    return self.responde({"code": -2, "data": ""})
                ident = str(estado["siguiente"])
                estado["siguiente"] += 1
                estado["consultas"] = 0
                estado["final"] = None
            codigo = E.get("inicio", 1)
            return self.responde({"code": codigo, "data": ident if codigo == 1 else ""})
        if op == "acknowledgeOperationId":
            return self.responde({"code": E.get("ack", 1), "data": ""})
        if op == "askOperation":
            with cerrojo:
                n = estado["consultas"]
                estado["consultas"] += 1
                final = estado["final"]
            if E.get("cae_tras") is not None and n >= E["cae_tras"]:
                os._exit(0)
            if E.get("calla_tras") is not None and n >= E["calla_tras"]:
                time.sleep(30)
                return
            if final is not None:
                s = final
            else:
                lista = E.get("estados", ["F:0:0"])
                s = lista[min(n, len(lista) - 1)]
            datos = json.dumps({"operation": operacion(s)})
            return self.responde({"code": 1, "data": datos})
        if op == "finishOperation":
            if E.get("cancelar_con_finish"):
                lista = E.get("estados", ["F:0:0"])
                with cerrojo:
                    ultimo = operacion(lista[min(max(estado["consultas"] - 1, 0), len(lista) - 1)])
                    entrado = ultimo["totalin"]
                    estado["final"] = "F:%s:%s" % (entrado, "-" + entrado if params.get("type") == "2" else "0")
            return self.responde({"code": 1, "data": ""})
        if op == "setOperationImported":
            return self.responde({"code": 1, "data": ""})
        return self.responde({"code": -99, "data": ""})


srv = ThreadingHTTPServer(("127.0.0.1", 0), Maquina)
srv.daemon_threads = True
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
print(srv.server_address[1], flush=True)
srv.serve_forever()
