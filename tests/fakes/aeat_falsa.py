#!/usr/bin/env python3
"""The tax agency of the tests: HTTPS on loopback that requires a client
certificate signed by the test authority, routes on the SII service paths and
the census path, and answers each request from a scripted scenario.

Usage: aeat_falsa.py SERVER_CERT SERVER_KEY CA_CERT SCENARIO_JSON LOG_JSONL
Prints the port on its first line.

Scenario file (read at each request, so a test may change it):
  "cola": scenario names used in turn, one per request; then "defecto".
  Registrations: "correcto" (header CSV; the numbers in "aceptados_con_errores"
  come back AceptadoConErrores with an error code), "parcial" (the first
  record Incorrecto), "incorrecto", "fault" (SOAP fault, HTTP 500), "html"
  (HTTP 503 page), "mudo" (never answers).
  Queries: "condatos" (the invoices in "consulta": {num, nif, total, csv},
  only those matching the filter), "sindatos".
  Census: "identificado", "noidentificado", "fault".
"""
import http.server
import json
import os
import re
import socketserver
import ssl
import sys
import threading
import time
import xml.etree.ElementTree as ET

NS_SOAP = 'http://schemas.xmlsoap.org/soap/envelope/'
CARPETA = ('https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/'
           'es/aeat/ssii/fact/ws/')
NS_SII = CARPETA + 'SuministroInformacion.xsd'
NS_R = CARPETA + 'RespuestaSuministro.xsd'
NS_RC = CARPETA + 'RespuestaConsultaLR.xsd'

RUTAS_SII = {
    '/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP',
    '/wlpl/SSII-FACT/ws/fr/SiiFactFRV1SOAP',
    '/wlpl/SSII-FACT/ws/pm/SiiFactCMV1SOAP',
}
RUTA_NIF = '/wlpl/BURT-JDIT/ws/VNifV1SOAP'

cert, key, ca, escenario_fichero, log_fichero = sys.argv[1:6]
cerrojo = threading.Lock()
turno = {'n': 0}


def escenario():
    with open(escenario_fichero, encoding='utf-8') as f:
        return json.load(f)


def siguiente(esc):
    with cerrojo:
        cola = esc.get('cola', [])
        n = turno['n']
        turno['n'] += 1
    return cola[n] if n < len(cola) else esc.get('defecto', 'correcto')


def esc_xml(t):
    return (t.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;'))


def sobre(cuerpo):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<env:Envelope xmlns:env="{NS_SOAP}"><env:Body>{cuerpo}</env:Body></env:Envelope>').encode('utf-8')


def fault(texto):
    return sobre(f'<env:Fault><faultcode>env:Client</faultcode><faultstring>{esc_xml(texto)}</faultstring>'
                 '</env:Fault>')


def registros(raiz):
    """(number, nif, name) of every record of a registration request."""
    out = []
    for reg in raiz.iter():
        local = reg.tag.split('}')[-1]
        if local in ('RegistroLRFacturasEmitidas', 'RegistroLRFacturasRecibidas'):
            num = reg.find(f'.//{{{NS_SII}}}NumSerieFacturaEmisor')
            nif = reg.find(f'.//{{{NS_SII}}}IDEmisorFactura/{{{NS_SII}}}NIF')
            cp = reg.find(f'.//{{{NS_SII}}}Contraparte/{{{NS_SII}}}NIF')
            out.append((num.text if num is not None else '', (cp if cp is not None else nif), ''))
        elif local == 'RegistroLRCobrosMetalico':
            cp = [e for e in reg.iter() if e.tag.split('}')[-1] == 'Contraparte'][0]
            out.append(('', cp.find(f'{{{NS_SII}}}NIF'), cp.find(f'{{{NS_SII}}}NombreRazon').text))
    return [(n, (x.text if x is not None else ''), r) for n, x, r in out]


def respuesta_alta(nombre, raiz, esc, cobros):
    regs = registros(raiz)
    aceptados = set(esc.get('aceptados_con_errores', []))
    estado = {'correcto': 'Correcto', 'parcial': 'ParcialmenteCorrecto', 'incorrecto': 'Incorrecto'}[nombre]
    csv = esc.get('csv', 'CSVCAB%04d' % turno['n'])
    lineas = []
    for i, (num, nif, rs) in enumerate(regs):
        if nombre == 'incorrecto' or (nombre == 'parcial' and i == 0):
            ereg, cod, desc = 'Incorrecto', '1104', 'Valor del campo ImporteTotal incorrecto'
        elif num in aceptados:
            ereg, cod, desc = 'AceptadoConErrores', '2011', 'El NIF de la contraparte no está identificado'
        else:
            ereg, cod, desc = 'Correcto', '', ''
        if cobros:
            ident = (f'<siiR:Contraparte><sii:NombreRazon>{esc_xml(rs or "")}</sii:NombreRazon>'
                     f'<sii:NIF>{esc_xml(nif)}</sii:NIF></siiR:Contraparte>')
        else:
            ident = (f'<siiR:IDFactura><sii:IDEmisorFactura><sii:NIF>{esc_xml(nif)}</sii:NIF></sii:IDEmisorFactura>'
                     f'<sii:NumSerieFacturaEmisor>{esc_xml(num)}</sii:NumSerieFacturaEmisor>'
                     '<sii:FechaExpedicionFacturaEmisor>01-03-2026</sii:FechaExpedicionFacturaEmisor>'
                     '</siiR:IDFactura>')
        err = (f'<siiR:CodigoErrorRegistro>{cod}</siiR:CodigoErrorRegistro>'
               f'<siiR:DescripcionErrorRegistro>{esc_xml(desc)}</siiR:DescripcionErrorRegistro>') if cod else ''
        lineas.append(f'<siiR:RespuestaLinea>{ident}<siiR:EstadoRegistro>{ereg}</siiR:EstadoRegistro>{err}'
                      '</siiR:RespuestaLinea>')
    cab_csv = '' if nombre == 'incorrecto' else f'<siiR:CSV>{csv}</siiR:CSV>'
    cuerpo = (f'<siiR:RespuestaLRF xmlns:siiR="{NS_R}" xmlns:sii="{NS_SII}">{cab_csv}'
              '<siiR:DatosPresentacion><sii:NIFPresentador>B00000000</sii:NIFPresentador>'
              '<sii:TimestampPresentacion>01-03-2026 10:00:00</sii:TimestampPresentacion></siiR:DatosPresentacion>'
              '<siiR:Cabecera><sii:IDVersionSii>1.1</sii:IDVersionSii><sii:TipoComunicacion>A0</sii:TipoComunicacion>'
              f'</siiR:Cabecera><siiR:EstadoEnvio>{estado}</siiR:EstadoEnvio>{"".join(lineas)}</siiR:RespuestaLRF>')
    return sobre(cuerpo)


def respuesta_consulta(nombre, raiz, esc, recibidas):
    filtro_num = raiz.find(f'.//{{{NS_SII}}}NumSerieFacturaEmisor')
    filtro_num = filtro_num.text if filtro_num is not None else None
    filas = []
    if nombre == 'condatos':
        for f in esc.get('consulta', []):
            if filtro_num is not None and f['num'] != filtro_num:
                continue
            if recibidas:
                datos = (f'<siiLRRC:DatosFacturaRecibida><sii:DesgloseFactura><sii:DesgloseIVA><sii:DetalleIVA>'
                         f'<sii:BaseImponible>{f["base"]}</sii:BaseImponible></sii:DetalleIVA></sii:DesgloseIVA>'
                         f'</sii:DesgloseFactura><siiLRRC:CuotaDeducible>{f["cuota"]}</siiLRRC:CuotaDeducible>'
                         '</siiLRRC:DatosFacturaRecibida>')
            else:
                datos = (f'<siiLRRC:DatosFacturaEmitida><siiLRRC:ImporteTotal>{f["total"]}</siiLRRC:ImporteTotal>'
                         '</siiLRRC:DatosFacturaEmitida>')
            filas.append('<siiLRRC:RegistroRespuestaConsultaLRFacturas>'
                         f'<siiLRRC:IDFactura><sii:IDEmisorFactura><sii:NIF>{f["nif"]}</sii:NIF></sii:IDEmisorFactura>'
                         f'<sii:NumSerieFacturaEmisor>{esc_xml(f["num"])}</sii:NumSerieFacturaEmisor>'
                         '</siiLRRC:IDFactura>' + datos +
                         f'<siiLRRC:DatosPresentacion><sii:CSV>{f["csv"]}</sii:CSV></siiLRRC:DatosPresentacion>'
                         '<siiLRRC:EstadoFactura><siiLRRC:EstadoRegistro>Correcta</siiLRRC:EstadoRegistro>'
                         '</siiLRRC:EstadoFactura></siiLRRC:RegistroRespuestaConsultaLRFacturas>')
    resultado = 'ConDatos' if filas else 'SinDatos'
    cuerpo = (f'<siiLRRC:RespuestaConsultaLRFacturas xmlns:siiLRRC="{NS_RC}" xmlns:sii="{NS_SII}">'
              f'<siiLRRC:PeriodoLiquidacion><sii:Ejercicio>2026</sii:Ejercicio></siiLRRC:PeriodoLiquidacion>'
              f'<siiLRRC:IndicadorPaginacion>N</siiLRRC:IndicadorPaginacion>'
              f'<siiLRRC:ResultadoConsulta>{resultado}</siiLRRC:ResultadoConsulta>{"".join(filas)}'
              '</siiLRRC:RespuestaConsultaLRFacturas>')
    return sobre(cuerpo)


def respuesta_nif(nombre, raiz):
    if nombre == 'fault':
        return 500, fault('Codigo[4101].El NIF del titular no está identificado')
    nif = raiz.find('.//{*}Nif')
    res = 'IDENTIFICADO' if nombre == 'identificado' else 'NO IDENTIFICADO'
    return 200, sobre('<VNifV1Sal:VNifV1Sal xmlns:VNifV1Sal="http://www2.agenciatributaria.gob.es/static_files/common/'
                      'internet/dep/aplicaciones/es/aeat/burt/jdit/ws/VNifV1Sal.xsd"><VNifV1Sal:Contribuyente>'
                      f'<VNifV1Sal:Nif>{esc_xml(nif.text if nif is not None else "")}</VNifV1Sal:Nif>'
                      f'<VNifV1Sal:Resultado>{res}</VNifV1Sal:Resultado>'
                      '</VNifV1Sal:Contribuyente></VNifV1Sal:VNifV1Sal>')


class Manejador(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *a):
        pass

    def responder(self, codigo, cuerpo, tipo='text/xml; charset=utf-8'):
        self.send_response(codigo)
        self.send_header('Content-Type', tipo)
        self.send_header('Content-Length', str(len(cuerpo)))
        self.end_headers()
        self.wfile.write(cuerpo)

    def do_POST(self):
        n = int(self.headers.get('Content-Length', '0'))
        cuerpo = self.rfile.read(n)
        esc = escenario()
        nombre = siguiente(esc)
        sujeto = dict(x[0] for x in self.connection.getpeercert().get('subject', ()))
        with cerrojo, open(log_fichero, 'a', encoding='utf-8') as f:
            f.write(json.dumps({'ruta': self.path, 'escenario': nombre, 'cn': sujeto.get('commonName', ''),
                                'tipo': self.headers.get('Content-Type', ''),
                                'cuerpo': cuerpo.decode('utf-8', 'replace')}) + '\n')
        if nombre == 'mudo':
            time.sleep(60)
            return
        if self.path == RUTA_NIF:
            try:
                raiz = ET.fromstring(cuerpo)
            except ET.ParseError:
                return self.responder(500, fault('XML mal formado'))
            codigo, r = respuesta_nif(nombre, raiz)
            return self.responder(codigo, r)
        if nombre == 'html':
            return self.responder(503, b'<html><body><h1>Servicio no disponible</h1></body></html>',
                                  'text/html')
        if nombre == 'fault':
            return self.responder(500, fault('Error en la estructura del mensaje'))
        try:
            raiz = ET.fromstring(cuerpo)
        except ET.ParseError:
            return self.responder(500, fault('XML mal formado'))
        if self.path not in RUTAS_SII:
            return self.responder(404, b'<html>404</html>', 'text/html')
        cuerpo_tag = raiz.find(f'{{{NS_SOAP}}}Body')[0].tag.split('}')[-1]
        if cuerpo_tag.startswith('Consulta'):
            return self.responder(200, respuesta_consulta(nombre, raiz, esc, 'Recibidas' in cuerpo_tag))
        return self.responder(200, respuesta_alta(nombre, raiz, esc, 'Cobros' in cuerpo_tag))


class Servidor(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(cert, key)
    ctx.load_verify_locations(ca)
    ctx.verify_mode = ssl.CERT_REQUIRED
    srv = Servidor(('127.0.0.1', 0), Manejador)
    srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
    print(srv.server_address[1], flush=True)
    srv.serve_forever()


if __name__ == '__main__':
    main()
