#!/usr/bin/python3
# Checks the identifiers inside remittance bank files with python-stdnum:
# every IBAN, the creditor identifier and every BIC that is written. The
# positions are those of the records of each format. Prints one line per
# fault and "OK n" with the number of identifiers checked.
import re
import sys

from stdnum import bic, iban
from stdnum.es import ccc
from stdnum.eu import at_02

faltas = []
vistos = 0


def comprueba(modulo, valor, donde):
    global vistos
    vistos += 1
    if not modulo.is_valid(valor):
        faltas.append('%s: %r no es válido' % (donde, valor))


def comprueba_iban(valor, donde):
    comprueba(iban, valor, donde)
    if valor.startswith('ES'):
        comprueba(ccc, valor[4:], donde + ' (cuenta)')


def q19(datos):
    # Cuaderno 19: the accounts of the presenter (53) and of every debtor (56 80).
    for n, r in enumerate(datos.split(b'\r\n'), 1):
        r = r.decode('cp1252')
        if r[:4] == '5380':
            comprueba(ccc, r[68:88], 'registro %d' % n)
        elif r[:4] == '5680':
            comprueba(ccc, r[68:88], 'registro %d' % n)


def sepa19(datos):
    for n, r in enumerate(datos.split(b'\r\n'), 1):
        r = r.decode('cp1252')
        donde = 'registro %d' % n
        if r[:2] in ('01', '02'):
            comprueba(at_02, r[10:45].strip(), donde)
        if r[:2] == '02':
            comprueba_iban(r[265:299].strip(), donde)
        if r[:2] == '03':
            b = r[107:118].strip()
            if b:
                comprueba(bic, b, donde)
            comprueba_iban(r[403:437].strip(), donde)
        if r[:2] in ('04', '05'):
            comprueba(at_02, r[2:37].strip(), donde)


def xml(datos):
    t = datos.decode('utf-8')
    for v in re.findall(r'<IBAN>([^<]*)</IBAN>', t):
        comprueba_iban(v, 'IBAN')
    for v in re.findall(r'<BIC>([^<]*)</BIC>', t):
        comprueba(bic, v, 'BIC')
    for v in re.findall(r'<Othr>\s*<Id>([^<]*)</Id>', t):
        if v != 'NOTPROVIDED':
            comprueba(at_02, v, 'identificador del acreedor')


for fichero in sys.argv[1:]:
    with open(fichero, 'rb') as f:
        datos = f.read()
    if fichero.endswith('.xml'):
        xml(datos)
    elif datos.startswith(b'01'):
        sepa19(datos)
    else:
        q19(datos)

for f in faltas:
    print(f)
print('OK %d' % vistos if not faltas else 'MAL')
