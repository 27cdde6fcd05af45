#!/usr/bin/env python3
"""The tax agency of the tests: HTTPS on loopback that requires a client
certificate signed by the test authority, routes on the SII service paths and
the census path, and answers each request from a scripted scenario.

Usage: aeat_falsa.py SERVER_CERT SERVER_KEY CA_CERT SCENARIO_JSON LOG_JSONL
Prints the port on its first line. The log holds every request and the
fake's reply to it ("cuerpo", "respuesta"), for the tests to check against
the agency's schemas (tests/fakes/valida_sii.py); the replies follow them.

Scenario file (read at each request, so a test may change it):
  "cola": scenario names used in turn, one per request; then "defecto".
  Registrations: "correcto" (header CSV; the numbers in "aceptados_con_errores"
  come back AceptadoConErrores with an error code, those in "duplicados",
  {num: {"csv", "estado"}}, are refused as already registered with the CSV
  and state the agency holds), "parcial" (the first record Incorrecto),
  "incorrecto", "fault" (SOAP fault, HTTP 500), "html" (HTTP 503 page),
  "mudo" (never answers). The send state follows the records' states
  ("parcial" is always ParcialmenteCorrecto).
  Queries: "condatos" (the invoices in "consulta": {num, nif, total | base
  and cuota, csv, estado}, only those matching the filter), "sindatos".
  Census: "identificado", "noidentificado", "fault".
"""
import http.server
import json
import os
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


def hijo(e, nombre):
    return e.find(f'{{{NS_SII}}}{nombre}') if e is not None else None


def texto(e):
    return (e.text or '') if e is not None else ''


def identidad(padre):
    """The NIF or IDOtro under an element, as reply XML (sii prefix), and the id alone."""
    nif = hijo(padre, 'NIF')
    if nif is not None:
        return f'<sii:NIF>{esc_xml(nif.text or "")}</sii:NIF>', nif.text or ''
    otro = hijo(padre, 'IDOtro')
    if otro is not None:
        pais = hijo(otro, 'CodigoPais')
        xml = ('<sii:IDOtro>' + (f'<sii:CodigoPais>{texto(pais)}</sii:CodigoPais>' if pais is not None else '') +
               f'<sii:IDType>{texto(hijo(otro, "IDType"))}</sii:IDType>'
               f'<sii:ID>{esc_xml(texto(hijo(otro, "ID")))}</sii:ID></sii:IDOtro>')
        return xml, texto(hijo(otro, 'ID'))
    return '', ''


def registros(raiz):
    """Every record of a registration request: its number, the issuer's and
    the counterpart's identity (reply XML and id), date, name, year."""
    out = []
    for reg in raiz.iter():
        local = reg.tag.split('}')[-1]
        if local in ('RegistroLRFacturasEmitidas', 'RegistroLRFacturasRecibidas'):
            idf = [e for e in reg if e.tag.endswith('}IDFactura')][0]
            emisor = hijo(idf, 'IDEmisorFactura')
            cp = [e for e in reg.iter() if e.tag == f'{{{NS_SII}}}Contraparte']
            out.append({'num': texto(hijo(idf, 'NumSerieFacturaEmisor')),
                        'fecha': texto(hijo(idf, 'FechaExpedicionFacturaEmisor')),
                        'emisor': identidad(emisor),
                        'contraparte': identidad(cp[0]) if cp else ('', '')})
        elif local == 'RegistroLRCobrosMetalico':
            cp = [e for e in reg if e.tag.endswith('}Contraparte')][0]
            per = hijo(reg, 'PeriodoLiquidacion')
            out.append({'num': '', 'nombre': texto(hijo(cp, 'NombreRazon')), 'contraparte': identidad(cp),
                        'ejercicio': texto(hijo(per, 'Ejercicio'))})
    return out


def titular(raiz):
    cab = raiz.find(f'.//{{{NS_SII}}}Cabecera')
    t = hijo(cab, 'Titular')
    return texto(hijo(t, 'NombreRazon')), texto(hijo(t, 'NIF'))


def respuesta_alta(nombre, raiz, esc, tipo):
    """A registration reply as RespuestaSuministro.xsd describes it. Records
    in "aceptados_con_errores" come back AceptadoConErrores; those in
    "duplicados" ({num: {"csv", "estado"}}) are refused as already registered,
    with the CSV and state of the record the agency holds."""
    regs = registros(raiz)
    aceptados = set(esc.get('aceptados_con_errores', []))
    duplicados = esc.get('duplicados', {})
    csv = esc.get('csv', 'CSVCAB%04d' % turno['n'])
    lineas, estados = [], []
    for i, r in enumerate(regs):
        extra = ''
        if nombre == 'incorrecto' or (nombre == 'parcial' and i == 0):
            ereg, cod, desc = 'Incorrecto', '1104', 'Valor del campo ImporteTotal incorrecto'
        elif r['num'] in duplicados:
            d = duplicados[r['num']]
            ereg, cod, desc = 'Incorrecto', '3000', 'Registro de factura ya existente'
            extra = (f'<siiR:CSV>{d["csv"]}</siiR:CSV><siiR:RegistroDuplicado>'
                     f'<sii:EstadoRegistro>{d.get("estado", "Correcta")}</sii:EstadoRegistro>'
                     '</siiR:RegistroDuplicado>')
        elif r['num'] in aceptados:
            ereg, cod, desc = 'AceptadoConErrores', '2011', 'El NIF de la contraparte no está identificado'
        else:
            ereg, cod, desc = 'Correcto', '', ''
        estados.append(ereg)
        err = (f'<siiR:CodigoErrorRegistro>{cod}</siiR:CodigoErrorRegistro>'
               f'<siiR:DescripcionErrorRegistro>{esc_xml(desc)}</siiR:DescripcionErrorRegistro>') if cod else ''
        if tipo == 'cobros':
            ident = (f'<siiR:PeriodoLiquidacion><siiR:Ejercicio>{r["ejercicio"]}</siiR:Ejercicio>'
                     '<siiR:Periodo>0A</siiR:Periodo></siiR:PeriodoLiquidacion>'
                     f'<siiR:Contraparte><sii:NombreRazon>{esc_xml(r["nombre"])}</sii:NombreRazon>'
                     f'{r["contraparte"][0]}</siiR:Contraparte>')
        else:
            ident = (f'<siiR:IDFactura><sii:IDEmisorFactura>{r["emisor"][0]}</sii:IDEmisorFactura>'
                     f'<sii:NumSerieFacturaEmisor>{esc_xml(r["num"])}</sii:NumSerieFacturaEmisor>'
                     f'<sii:FechaExpedicionFacturaEmisor>{r["fecha"]}</sii:FechaExpedicionFacturaEmisor>'
                     '</siiR:IDFactura>')
        lineas.append(f'<siiR:RespuestaLinea>{ident}<siiR:EstadoRegistro>{ereg}</siiR:EstadoRegistro>{err}{extra}'
                      '</siiR:RespuestaLinea>')
    if nombre == 'parcial':
        estado = 'ParcialmenteCorrecto'
    elif estados and all(e == 'Incorrecto' for e in estados):
        estado = 'Incorrecto'
    elif all(e == 'Correcto' for e in estados):
        estado = 'Correcto'
    else:
        estado = 'ParcialmenteCorrecto'
    presentacion = '' if estado == 'Incorrecto' else (
        f'<siiR:CSV>{csv}</siiR:CSV><siiR:DatosPresentacion><sii:NIFPresentador>B12345678</sii:NIFPresentador>'
        '<sii:TimestampPresentacion>01-03-2026 10:00:00</sii:TimestampPresentacion></siiR:DatosPresentacion>')
    nom, nif = titular(raiz)
    raiz_r = {'emitidas': 'RespuestaLRFacturasEmitidas', 'recibidas': 'RespuestaLRFacturasRecibidas',
              'cobros': 'RespuestaLRCobrosMetalico'}[tipo]
    cuerpo = (f'<siiR:{raiz_r} xmlns:siiR="{NS_R}" xmlns:sii="{NS_SII}">{presentacion}'
              f'<siiR:Cabecera><sii:IDVersionSii>1.1</sii:IDVersionSii><sii:Titular>'
              f'<sii:NombreRazon>{esc_xml(nom)}</sii:NombreRazon><sii:NIF>{esc_xml(nif)}</sii:NIF></sii:Titular>'
              '<sii:TipoComunicacion>A0</sii:TipoComunicacion></siiR:Cabecera>'
              f'<siiR:EstadoEnvio>{estado}</siiR:EstadoEnvio>{"".join(lineas)}</siiR:{raiz_r}>')
    return sobre(cuerpo)


def respuesta_consulta(nombre, raiz, esc, recibidas):
    """A query reply as RespuestaConsultaLR.xsd describes it: the invoices of
    "consulta" ({num, nif, total | base and cuota, csv, estado}) that match
    the filter; "estado" is Correcta unless given (AceptadaConErrores,
    Anulada)."""
    filtro = raiz.find(f'.//{{{NS_SII}}}NumSerieFacturaEmisor')
    filtro = filtro.text if filtro is not None else None
    per = raiz.find(f'.//{{{NS_SII}}}PeriodoLiquidacion')
    ejercicio, periodo = texto(hijo(per, 'Ejercicio')), texto(hijo(per, 'Periodo'))
    nom, nif_tit = titular(raiz)
    filas = []
    if nombre == 'condatos':
        for f in esc.get('consulta', []):
            if filtro is not None and f['num'] != filtro:
                continue
            if recibidas:
                emisor = f'<sii:NIF>{f["nif"]}</sii:NIF>'
                datos = ('<siiLRRC:DatosFacturaRecibida><siiLRRC:TipoFactura>F1</siiLRRC:TipoFactura>'
                         '<siiLRRC:ClaveRegimenEspecialOTrascendencia>01</siiLRRC:ClaveRegimenEspecialOTrascendencia>'
                         '<siiLRRC:DescripcionOperacion>Compras</siiLRRC:DescripcionOperacion>'
                         '<siiLRRC:DesgloseFactura><sii:DesgloseIVA><sii:DetalleIVA>'
                         f'<sii:BaseImponible>{f.get("base", "0.00")}</sii:BaseImponible></sii:DetalleIVA></sii:DesgloseIVA>'
                         '</siiLRRC:DesgloseFactura><siiLRRC:Contraparte><sii:NombreRazon>Proveedor</sii:NombreRazon>'
                         f'<sii:NIF>{f["nif"]}</sii:NIF></siiLRRC:Contraparte>'
                         '<siiLRRC:FechaRegContable>01-03-2026</siiLRRC:FechaRegContable>'
                         f'<siiLRRC:CuotaDeducible>{f.get("cuota", "0.00")}</siiLRRC:CuotaDeducible>'
                         '<siiLRRC:Pagos>N</siiLRRC:Pagos></siiLRRC:DatosFacturaRecibida>')
                etiqueta = 'RegistroRespuestaConsultaLRFacturasRecibidas'
            else:
                emisor = f'<sii:NIF>{nif_tit}</sii:NIF>'
                datos = ('<siiLRRC:DatosFacturaEmitida><siiLRRC:TipoFactura>F1</siiLRRC:TipoFactura>'
                         '<siiLRRC:ClaveRegimenEspecialOTrascendencia>01</siiLRRC:ClaveRegimenEspecialOTrascendencia>'
                         f'<siiLRRC:ImporteTotal>{f.get("total", "0.00")}</siiLRRC:ImporteTotal>'
                         '<siiLRRC:DescripcionOperacion>Venta</siiLRRC:DescripcionOperacion>'
                         '<siiLRRC:Contraparte><sii:NombreRazon>Cliente</sii:NombreRazon>'
                         f'<sii:NIF>{f["nif"]}</sii:NIF></siiLRRC:Contraparte>'
                         '<siiLRRC:TipoDesglose><siiLRRC:DesgloseFactura><sii:Sujeta><sii:NoExenta>'
                         '<sii:TipoNoExenta>S1</sii:TipoNoExenta><sii:DesgloseIVA><sii:DetalleIVA>'
                         '<sii:BaseImponible>0</sii:BaseImponible></sii:DetalleIVA></sii:DesgloseIVA>'
                         '</sii:NoExenta></sii:Sujeta></siiLRRC:DesgloseFactura></siiLRRC:TipoDesglose>'
                         '<siiLRRC:Cobros>N</siiLRRC:Cobros></siiLRRC:DatosFacturaEmitida>')
                etiqueta = 'RegistroRespuestaConsultaLRFacturasEmitidas'
            filas.append(f'<siiLRRC:{etiqueta}>'
                         f'<siiLRRC:IDFactura><sii:IDEmisorFactura>{emisor}</sii:IDEmisorFactura>'
                         f'<sii:NumSerieFacturaEmisor>{esc_xml(f["num"])}</sii:NumSerieFacturaEmisor>'
                         '<sii:FechaExpedicionFacturaEmisor>01-03-2026</sii:FechaExpedicionFacturaEmisor>'
                         '</siiLRRC:IDFactura>' + datos +
                         '<siiLRRC:DatosPresentacion><sii:NIFPresentador>B12345678</sii:NIFPresentador>'
                         '<sii:TimestampPresentacion>01-03-2026 10:00:00</sii:TimestampPresentacion>'
                         f'<sii:CSV>{f["csv"]}</sii:CSV></siiLRRC:DatosPresentacion>'
                         '<siiLRRC:EstadoFactura>'
                         '<siiLRRC:TimestampUltimaModificacion>01-03-2026 10:00:00'
                         '</siiLRRC:TimestampUltimaModificacion>'
                         f'<siiLRRC:EstadoRegistro>{f.get("estado", "Correcta")}</siiLRRC:EstadoRegistro>'
                         f'</siiLRRC:EstadoFactura></siiLRRC:{etiqueta}>')
    resultado = 'ConDatos' if filas else 'SinDatos'
    raiz_r = 'RespuestaConsultaLRFacturasRecibidas' if recibidas else 'RespuestaConsultaLRFacturasEmitidas'
    cuerpo = (f'<siiLRRC:{raiz_r} xmlns:siiLRRC="{NS_RC}" xmlns:sii="{NS_SII}">'
              f'<sii:Cabecera><sii:IDVersionSii>1.1</sii:IDVersionSii><sii:Titular>'
              f'<sii:NombreRazon>{esc_xml(nom)}</sii:NombreRazon><sii:NIF>{esc_xml(nif_tit)}</sii:NIF>'
              '</sii:Titular></sii:Cabecera>'
              f'<siiLRRC:PeriodoLiquidacion><siiLRRC:Ejercicio>{ejercicio}</siiLRRC:Ejercicio>'
              f'<siiLRRC:Periodo>{periodo}</siiLRRC:Periodo></siiLRRC:PeriodoLiquidacion>'
              '<siiLRRC:IndicadorPaginacion>N</siiLRRC:IndicadorPaginacion>'
              f'<siiLRRC:ResultadoConsulta>{resultado}</siiLRRC:ResultadoConsulta>{"".join(filas)}'
              f'</siiLRRC:{raiz_r}>')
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
        codigo, tipo, r = self.contesta(nombre, cuerpo, esc)
        entrada = {'ruta': self.path, 'escenario': nombre, 'cn': sujeto.get('commonName', ''),
                   'tipo': self.headers.get('Content-Type', ''), 'cuerpo': cuerpo.decode('utf-8', 'replace'),
                   'respuesta': r.decode('utf-8', 'replace') if r is not None and codigo == 200 else ''}
        with cerrojo, open(log_fichero, 'a', encoding='utf-8') as f:
            f.write(json.dumps(entrada) + '\n')
        if r is None:
            time.sleep(60)
            return
        self.responder(codigo, r, tipo)

    def contesta(self, nombre, cuerpo, esc):
        """(HTTP status, content type, body); no body: never answer."""
        xml = 'text/xml; charset=utf-8'
        if nombre == 'mudo':
            return 0, xml, None
        if self.path == RUTA_NIF:
            try:
                raiz = ET.fromstring(cuerpo)
            except ET.ParseError:
                return 500, xml, fault('XML mal formado')
            codigo, r = respuesta_nif(nombre, raiz)
            return codigo, xml, r
        if nombre == 'html':
            return 503, 'text/html', b'<html><body><h1>Servicio no disponible</h1></body></html>'
        if nombre == 'fault':
            return 500, xml, fault('Error en la estructura del mensaje')
        if self.path not in RUTAS_SII:
            return 404, 'text/html', b'<html>404</html>'
        try:
            raiz = ET.fromstring(cuerpo)
        except ET.ParseError:
            return 500, xml, fault('XML mal formado')
        cuerpo_tag = raiz.find(f'{{{NS_SOAP}}}Body')[0].tag.split('}')[-1]
        if cuerpo_tag.startswith('Consulta'):
            return 200, xml, respuesta_consulta(nombre, raiz, esc, 'Recibidas' in cuerpo_tag)
        tipo = 'cobros' if 'Cobros' in cuerpo_tag else 'recibidas' if 'Recibidas' in cuerpo_tag else 'emitidas'
        return 200, xml, respuesta_alta(nombre, raiz, esc, tipo)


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
