// The Spanish general chart of accounts, groups 1 to 7 down to four digits:
// the groups a new company's chart starts with. One line per group: the code
// in the first six characters, the name, "|" and a line break. Long names are
// shortened to the 60 characters of cuentas.desconta.
#include "accounting/TContaPGC.h"

// Returns the built-in chart as a single string, built on the first call and shared by every later
// caller. The returned reference points at a function-local static, so it stays valid for the rest
// of the program. The language guarantees that this static is initialised only once, even when
// first calls happen at the same time.
const QString& TContaPGC::cPlanTexto()
{
    // A UTF-8 raw string literal, so the accented names and the | markers come through without
    // escaping. Each code is padded with spaces to six characters, as in "4300  " or "1     ". The
    // code's length gives its level: one digit for a group, two for a subgroup, three for an
    // account and four for a subaccount.
    static const QString c = QString::fromUtf8(R"PGC(1     FINANCIACIÓN BÁSICA|
10    CAPITAL|
100   Capital social|
101   Fondo social|
102   Capital|
103   Socios por desembolsos no exigidos|
1030  Socios por desembolsos no exigidos, capital social|
1034  Socios por desembolsos no exigidos, capital pte. inscripción|
104   Socios por aportaciones no dinerarias pendientes|
1040  Socios por aport. no dinerarias pendientes, capital social|
1044  Socios por aport. no dinerarias, capital pte. inscripción|
108   Acciones o participaciones propias en situaciones especiales|
109   Acciones o participaciones propias para reducción de capital|
11    RESERVAS Y OTROS INSTRUMENTOS DE PATRIMONIO|
110   Prima de emisión o asunción|
111   Otros instrumentos de patrimonio neto|
1110  Patrimonio neto por emisión de instr. financieros compuestos|
1111  Resto de instrumentos de patrimonio neto|
112   Reserva legal|
113   Reservas voluntarias|
114   Reservas especiales|
1140  Reservas para acciones o particip. de la sociedad dominante|
1141  Reservas estatutarias|
1142  Reserva por capital amortizado|
1143  Reserva por fondo de comercio|
1144  Reservas por acciones propias aceptadas en garantía|
115   Reservas por pérdidas y ganancias actuariales y otros|
118   Aportaciones de socios o propietarios|
119   Diferencias por ajuste del capital a euros|
12    RESULTADOS PENDIENTES DE APLICACIÓN|
120   Remanente|
121   Resultados negativos de ejercicios anteriores|
129   Resultado del ejercicio|
13    SUBVENCIONES, DONACIONES Y AJUSTES POR CAMBIOS DE VALOR|
130   Subvenciones oficiales de capital|
131   Donaciones y legados de capital|
132   Otras subvenciones, donaciones y legados|
133   Ajustes por valoración en activos financ. disponibles venta|
134   Operaciones de cobertura|
1340  Cobertura de flujos de efectivo|
1341  Cobertura de inversión neta en negocio en el extranjero|
135   Diferencias de conversión|
136   Ajustes valoración activos no corr. mantenidos para la venta|
137   Ingresos fiscales a distribuir en varios ejercicios|
1370  Ingresos fiscales por diferencias permanentes a distribuir|
1371  Ingresos fiscales por deducciones a distribuir|
14    PROVISIONES|
140   Provisión por retribuciones a largo plazo al personal|
141   Provisión para impuestos|
142   Provisión para otras responsabilidades|
143   Provisión por desmantelamiento o rehabilitación inmovilizado|
145   Provisión para actuaciones medioambientales|
146   Provisión para reestructuraciones|
147   Provisión por transacciones con pagos en instr. patrimonio|
15    DEUDAS A LARGO PLAZO CON CARACTERÍSTICAS ESPECIALES|
150   Acciones o particip. a l/p consideradas pasivos financieros|
153   Desembolsos no exigidos por acciones consid. pasivos financ.|
1533  Desembolsos no exigidos, empresas del grupo|
1534  Desembolsos no exigidos, empresas asociadas|
1535  Desembolsos no exigidos, otras partes vinculadas|
1536  Otros desembolsos no exigidos|
154   Aport. no dinerarias ptes. acciones consid. pasivos financ.|
1543  Aportaciones no dinerarias pendientes, empresas del grupo|
1544  Aportaciones no dinerarias pendientes, empresas asociadas|
1545  Aportaciones no dinerarias pendientes, otras p. vinculadas|
1546  Otras aportaciones no dinerarias pendientes|
16    DEUDAS A LARGO PLAZO CON PARTES VINCULADAS|
160   Deudas a largo plazo con entidades de crédito vinculadas|
1603  Deudas a l/p con entidades de crédito, empresas grupo|
1604  Deudas a l/p con entidades de crédito, empresas asociadas|
1605  Deudas a l/p con otras entidades de crédito vinculadas|
161   Proveedores de inmovilizado a largo plazo, partes vinculadas|
1613  Proveedores de inmovilizado a l/p, empresas grupo|
1614  Proveedores de inmovilizado a l/p, empresas asociadas|
1615  Proveedores de inmovilizado a l/p, otras partes vinculadas|
162   Acreedores por arrendamiento financiero a l/p, p. vinculadas|
1623  Acreedores por arrendamiento financiero a l/p, emp. grupo|
1624  Acreedores por arrend. financiero a l/p, emp. asociadas|
1625  Acreedores por arrend. financiero a l/p, otras p. vinculadas|
163   Otras deudas a largo plazo con partes vinculadas|
1633  Otras deudas a largo plazo, empresas del grupo|
1634  Otras deudas a largo plazo, empresas asociadas|
1635  Otras deudas a largo plazo, con otras partes vinculadas|
17    DEUDAS A L/P POR PRÉSTAMOS RECIBIDOS, EMPRÉSTITOS Y OTROS|
170   Deudas a largo plazo con entidades de crédito|
171   Deudas a largo plazo|
172   Deudas a l/p transformables en subvenciones|
173   Proveedores de inmovilizado a largo plazo|
174   Acreedores por arrendamiento financiero a largo plazo|
175   Efectos a pagar a largo plazo|
176   Pasivos por derivados financieros a largo plazo|
1765  Pasivos por derivados financ. a l/p, cartera de negociación|
1768  Pasivos por derivados financ. a l/p, instr. de cobertura|
177   Obligaciones y bonos|
178   Obligaciones y bonos convertibles|
179   Deudas representadas en otros valores negociables|
18    PASIVOS POR FIANZAS, GARANTÍAS Y OTROS CONCEPTOS A L/P|
180   Fianzas recibidas a largo plazo|
181   Anticipos recibidos por ventas o prest. de servicios a l/p|
185   Depósitos recibidos a largo plazo|
189   Garantías financieras a largo plazo|
19    SITUACIONES TRANSITORIAS DE FINANCIACIÓN|
190   Acciones o participaciones emitidas|
192   Suscriptores de acciones|
194   Capital emitido pendiente de inscripción|
195   Acciones o particip. emitidas consid. pasivos financieros|
197   Suscriptores de acciones consideradas pasivos financieros|
199   Acciones emitidas consid. pasivos financ. ptes. inscripción|
2     ACTIVO NO CORRIENTE|
20    INMOVILIZACIONES INTANGIBLES|
200   Investigación|
201   Desarrollo|
202   Concesiones administrativas|
203   Propiedad industrial|
204   Fondo de comercio|
205   Derechos de traspaso|
206   Aplicaciones informáticas|
209   Anticipos para inmovilizaciones intangibles|
21    INMOVILIZACIONES MATERIALES|
210   Terrenos y bienes naturales|
211   Construcciones|
212   Instalaciones técnicas|
213   Maquinaria|
214   Utillaje|
215   Otras instalaciones|
216   Mobiliario|
217   Equipos para procesos de información|
218   Elementos de transporte|
219   Otro inmovilizado material|
22    INVERSIONES INMOBILIARIAS|
220   Inversiones en terrenos y bienes naturales|
221   Inversiones en construcciones|
23    INMOVILIZACIONES MATERIALES EN CURSO|
230   Adaptación de terrenos y bienes naturales|
231   Construcciones en curso|
232   Instalaciones técnicas en montaje|
233   Maquinaria en montaje|
237   Equipos para procesos de información en montaje|
239   Anticipos para inmovilizaciones materiales|
24    INVERSIONES FINANCIERAS A LARGO PLAZO EN PARTES VINCULADAS|
240   Participaciones a largo plazo en partes vinculadas|
2403  Participaciones a largo plazo en empresas del grupo|
2404  Participaciones a largo plazo en empresas asociadas|
2405  Participaciones a largo plazo en otras partes vinculadas|
241   Valores repr. de deuda a l/p de partes vinculadas|
2413  Valores repr. de deuda a l/p de empresas grupo|
2414  Valores repr. de deuda a l/p de empresas asociadas|
2415  Valores repr. de deuda a l/p de otras partes vinculadas|
242   Créditos a largo plazo a partes vinculadas|
2423  Créditos a largo plazo a empresas del grupo|
2424  Créditos a largo plazo a empresas asociadas|
2425  Créditos a largo plazo a otras partes vinculadas|
249   Desemb. pendientes s/ particip. a l/p en p. vinculadas|
2493  Desembolsos pendientes sobre particip. a l/p en emp. grupo|
2494  Desemb. pendientes s/ particip. a l/p en emp. asociadas|
2495  Desemb. pendientes s/ particip. a l/p en otras p. vinculadas|
25    OTRAS INVERSIONES FINANCIERAS A LARGO PLAZO|
250   Inversiones financieras a l/p en instr. de patrimonio|
251   Valores representativos de deuda a largo plazo|
252   Créditos a largo plazo|
253   Créditos a largo plazo por enajenación de inmovilizado|
254   Créditos a largo plazo al personal|
255   Activos por derivados financieros a largo plazo|
2550  Activos por derivados financ. a l/p, cartera de negociación|
2553  Activos por derivados financ. a l/p, instr. de cobertura|
257   Derechos de reembolso de seguros por retribuciones a l/p|
258   Imposiciones a largo plazo|
259   Desemb. pendientes s/ particip. en el patrimonio neto a l/p|
26    FIANZAS Y DEPÓSITOS CONSTITUIDOS A LARGO PLAZO|
260   Fianzas constituidas a largo plazo|
265   Depósitos constituidos a largo plazo|
28    AMORTIZACIÓN ACUMULADA DEL INMOVILIZADO|
280   Amortización acumulada del inmovilizado intangible|
2800  Amortización acumulada de investigación|
2801  Amortización acumulada de desarrollo|
2802  Amortización acumulada de concesiones administrativas|
2803  Amortización acumulada de propiedad industrial|
2805  Amortización acumulada de derechos de traspaso|
2806  Amortización acumulada de aplicaciones informáticas|
281   Amortización acumulada del inmovilizado material|
2811  Amortización acumulada de construcciones|
2812  Amortización acumulada de instalaciones técnicas|
2813  Amortización acumulada de maquinaria|
2814  Amortización acumulada de utillaje|
2815  Amortización acumulada de otras instalaciones|
2816  Amortización acumulada de mobiliario|
2817  Amort. acumulada de equipos para procesos de información|
2818  Amortización acumulada de elementos de transporte|
2819  Amortización acumulada de otro inmovilizado material|
282   Amortización acumulada de las inversiones inmobiliarias|
29    DETERIORO DE VALOR DE ACTIVOS NO CORRIENTES|
290   Deterioro de valor del inmovilizado intangible|
2900  Deterioro de valor de investigación|
2901  Deterioro de valor de desarrollo|
2902  Deterioro de valor de concesiones administrativas|
2903  Deterioro de valor de propiedad industrial|
2905  Deterioro de valor de derechos de traspaso|
2906  Deterioro de valor de aplicaciones informáticas|
291   Deterioro de valor del inmovilizado material|
2910  Deterioro de valor de terrenos y bienes naturales|
2911  Deterioro de valor de construcciones|
2912  Deterioro de valor de instalaciones técnicas|
2913  Deterioro de valor de maquinaria|
2914  Deterioro de valor de utillaje|
2915  Deterioro de valor de otras instalaciones|
2916  Deterioro de valor de mobiliario|
2917  Deterioro de valor de equipos para procesos de información|
2918  Deterioro de valor de elementos de transporte|
2919  Deterioro de valor de otro inmovilizado material|
292   Deterioro de valor de las inversiones inmobiliarias|
2920  Deterioro de valor de los terrenos y bienes naturales|
2921  Deterioro de valor de construcciones|
293   Deterioro de valor de participaciones a l/p en p. vinculadas|
2933  Deterioro de valor de participaciones a l/p en emp. grupo|
2934  Deterioro valor participaciones a l/p en emp. asociadas|
2935  Deterioro valor participaciones a l/p en otras p. vinculadas|
294   Deterioro valor valores repr. deuda a l/p de p. vinculadas|
2943  Deterioro valor valores repr. de deuda a l/p de emp. grupo|
2944  Deterioro valor valores repr. deuda a l/p de emp. asociadas|
2945  Deterioro valor valores repr. deuda l/p, otras p. vinculadas|
295   Deterioro de valor de créditos a l/p a partes vinculadas|
2953  Deterioro de valor de créditos a l/p a empresas grupo|
2954  Deterioro de valor de créditos a l/p a empresas asociadas|
2955  Deterioro de valor de créditos a l/p a otras p. vinculadas|
296   Deterioro valor participaciones en el patrimonio neto a l/p|
297   Deterioro de valor de valores repr. de deuda a l/p|
298   Deterioro de valor de créditos a largo plazo|
3     EXISTENCIAS|
30    COMERCIALES|
300   Mercaderías A|
301   Mercaderías B|
31    MATERIAS PRIMAS|
310   Materias primas A|
311   Materias primas B|
32    OTROS APROVISIONAMIENTOS|
320   Elementos y conjuntos incorporables|
321   Combustibles|
322   Repuestos|
325   Materiales diversos|
326   Embalajes|
327   Envases|
328   Material de oficina|
33    PRODUCTOS EN CURSO|
330   Productos en curso A|
331   Productos en curso B|
34    PRODUCTOS SEMITERMINADOS|
340   Productos semiterminados A|
341   Productos semiterminados B|
35    PRODUCTOS TERMINADOS|
350   Productos terminados A|
351   Productos terminados B|
36    SUBPRODUCTOS, RESIDUOS Y MATERIALES RECUPERADOS|
360   Subproductos A|
361   Subproductos B|
365   Residuos A|
366   Residuos B|
368   Materiales recuperados A|
369   Materiales recuperados B|
39    DETERIORO DE VALOR DE LAS EXISTENCIAS|
390   Deterioro de valor de las mercaderías|
391   Deterioro de valor de las materias primas|
392   Deterioro de valor de otros aprovisionamientos|
393   Deterioro de valor de los productos en curso|
394   Deterioro de valor de los productos semiterminados|
395   Deterioro de valor de los productos terminados|
396   Deterioro valor subproductos, residuos y mat. recuperados|
4     ACREEDORES Y DEUDORES POR OPERACIONES COMERCIALES|
40    PROVEEDORES|
400   Proveedores|
4000  Proveedores (euros)|
4004  Proveedores (moneda extranjera)|
4009  Proveedores, facturas pendientes de recibir o de formalizar|
401   Proveedores, efectos comerciales a pagar|
403   Proveedores, empresas del grupo|
4030  Proveedores, empresas del grupo (euros)|
4031  Efectos comerciales a pagar, empresas del grupo|
4034  Proveedores, empresas del grupo (moneda extranjera)|
4036  Envases y embalajes a devolver a proveedores, empresas grupo|
4039  Proveedores, emp. grupo, fras. ptes. recibir o formalizar|
404   Proveedores, empresas asociadas|
405   Proveedores, otras partes vinculadas|
406   Envases y embalajes a devolver a proveedores|
407   Anticipos a proveedores|
41    ACREEDORES VARIOS|
410   Acreedores por prestaciones de servicios|
4100  Acreedores por prestaciones de servicios (euros)|
4104  Acreedores por prestaciones de servicios (moneda extranjera)|
4109  Acreedores prest. servicios, fras. ptes. recibir|
411   Acreedores, efectos comerciales a pagar|
419   Acreedores por operaciones en común|
43    CLIENTES|
430   Clientes|
4300  Clientes (euros)|
4304  Clientes (moneda extranjera)|
4309  Clientes, facturas pendientes de formalizar|
431   Clientes, efectos comerciales a cobrar|
4310  Efectos comerciales en cartera|
4311  Efectos comerciales descontados|
4312  Efectos comerciales en gestión de cobro|
4315  Efectos comerciales impagados|
432   Clientes, operaciones de factoring|
433   Clientes, empresas del grupo|
4330  Clientes empresas del grupo (euros)|
4331  Efectos comerciales a cobrar, empresas del grupo|
4332  Clientes empresas del grupo, operaciones de factoring|
4334  Clientes empresas del grupo (moneda extranjera)|
4336  Clientes empresas del grupo de dudoso cobro|
4337  Envases y embalajes a devolver a clientes, empresas grupo|
4339  Clientes empresas grupo, facturas pendientes de formalizar|
434   Clientes, empresas asociadas|
435   Clientes, otras partes vinculadas|
436   Clientes de dudoso cobro|
437   Envases y embalajes a devolver por clientes|
438   Anticipos de clientes|
44    DEUDORES VARIOS|
440   Deudores|
4400  Deudores (euros)|
4404  Deudores (moneda extranjera)|
4409  Deudores, facturas pendientes de formalizar|
441   Deudores, efectos comerciales a cobrar|
4410  Deudores, efectos comerciales en cartera|
4411  Deudores, efectos comerciales descontados|
4412  Deudores, efectos comerciales en gestión de cobro|
4415  Deudores, efectos comerciales impagados|
446   Deudores de dudoso cobro|
449   Deudores por operaciones en común|
46    PERSONAL|
460   Anticipos de remuneraciones|
464   Entregas para gastos a justificar|
465   Remuneraciones pendientes de pago|
466   Remuneraciones por aportación definida pendientes de pago|
47    ADMINISTRACIONES PÚBLICAS|
470   Hacienda Pública, deudora por diversos conceptos|
4700  Hacienda Pública, deudora por IVA|
4707  H.P., deudora por colaboración en entrega de subvenciones|
4708  Hacienda Pública, deudora por subvenciones concedidas|
4709  Hacienda Pública, deudora por devolución de impuestos|
471   Organismos de la Seguridad Social, deudores|
472   Hacienda Pública, IVA soportado|
473   Hacienda Pública, retenciones y pagos a cuenta|
474   Activos por impuesto diferido|
4740  Activos por diferencias temporarias deducibles|
4742  Derechos por deducciones y bonificaciones ptes. de aplicar|
4745  Crédito por pérdidas a compensar del ejercicio|
475   Hacienda Pública, acreedora por conceptos fiscales|
4750  Hacienda Pública, acreedora por IVA|
4751  Hacienda Pública, acreedora por retenciones practicadas|
4752  Hacienda Pública, acreedora por impuesto sobre sociedades|
4757  H.P., acreedora por subvenciones como entidad colaboradora|
4758  Hacienda Pública, acreedora por subvenciones a reintegrar|
476   Organismos de la Seguridad Social, acreedores|
477   Hacienda Pública, IVA repercutido|
479   Pasivos por diferencias temporarias imponibles|
48    AJUSTES POR PERIODIFICACIÓN|
480   Gastos anticipados|
485   Ingresos anticipados|
49    DETERIORO VALOR CRÉDITOS COMERCIALES Y PROVISIONES A C/P|
490   Deterioro de valor de créditos por operaciones comerciales|
493   Deterioro valor créditos op. comerciales con p. vinculadas|
4933  Deterioro valor créditos por op. comerciales con emp. grupo|
4934  Deterioro valor créditos op. comerciales con emp. asociadas|
4935  Deterioro valor créditos op. comerciales otras p. vinculadas|
499   Provisiones por operaciones comerciales|
4994  Provisión por contratos onerosos|
4999  Provisión para otras operaciones comerciales|
5     CUENTAS FINANCIERAS|
50    EMPRÉSTITOS, DEUDAS CON CARACT. ESPECIALES Y ANÁLOGAS A C/P|
500   Obligaciones y bonos a corto plazo|
501   Obligaciones y bonos convertibles a corto plazo|
502   Acciones o particip. a c/p consideradas pasivos financieros|
505   Deudas representadas en otros valores negociables a c/p|
506   Intereses a c/p de empréstitos y otras emisiones análogas|
507   Dividendos de acciones consid. pasivos financieros|
509   Valores negociables amortizados|
5090  Obligaciones y bonos amortizados|
5091  Obligaciones y bonos convertibles amortizados|
5095  Otros valores negociables amortizados|
51    DEUDAS A CORTO PLAZO CON PARTES VINCULADAS|
510   Deudas a corto plazo con entidades de crédito vinculadas|
5103  Deudas a c/p con entidades de crédito, empresas grupo|
5104  Deudas a c/p con entidades de crédito, empresas asociadas|
5105  Deudas a c/p con otras entidades de crédito vinculadas|
511   Proveedores de inmovilizado a corto plazo, partes vinculadas|
5113  Proveedores de inmovilizado a c/p, empresas grupo|
5114  Proveedores de inmovilizado a c/p, empresas asociadas|
5115  Proveedores de inmovilizado a c/p, otras partes vinculadas|
512   Acreedores por arrendamiento financiero a c/p, p. vinculadas|
5123  Acreedores por arrendamiento financiero a c/p, emp. grupo|
5124  Acreedores por arrend. financiero a c/p, emp. asociadas|
5125  Acreedores por arrend. financiero a c/p, otras p. vinculadas|
513   Otras deudas a corto plazo con partes vinculadas|
5133  Otras deudas a corto plazo con empresas del grupo|
5134  Otras deudas a corto plazo con empresas asociadas|
5135  Otras deudas a corto plazo con otras partes vinculadas|
514   Intereses a corto plazo de deudas con partes vinculadas|
5143  Intereses a corto plazo de deudas, empresas del grupo|
5144  Intereses a corto plazo de deudas, empresas asociadas|
5145  Intereses a corto plazo de deudas, otras partes vinculadas|
52    DEUDAS A C/P POR PRÉSTAMOS RECIBIDOS Y OTROS CONCEPTOS|
520   Deudas a corto plazo con entidades de crédito|
5200  Préstamos a corto plazo de entidades de crédito|
5201  Deudas a corto plazo por crédito dispuesto|
5208  Deudas por efectos descontados|
5209  Deudas por operaciones de factoring|
521   Deudas a corto plazo|
522   Deudas a c/p transformables en subvenciones|
523   Proveedores de inmovilizado a corto plazo|
524   Acreedores por arrendamiento financiero a corto plazo|
525   Efectos a pagar a corto plazo|
526   Dividendo activo a pagar|
527   Intereses a corto plazo de deudas con entidades de crédito|
528   Intereses a corto plazo de deudas|
529   Provisiones a corto plazo|
5290  Provisión a corto plazo por retribuciones al personal|
5291  Provisión a corto plazo para impuestos|
5292  Provisión a corto plazo para otras responsabilidades|
5293  Provisión c/p por desmantelamiento o rehabilitación inmov.|
5295  Provisión a corto plazo para actuaciones medioambientales|
5296  Provisión a corto plazo para reestructuraciones|
5297  Provisión c/p transacciones con pagos en instr. patrimonio|
53    INVERSIONES FINANCIERAS A CORTO PLAZO EN PARTES VINCULADAS|
530   Participaciones a corto plazo en partes vinculadas|
5303  Participaciones a corto plazo, en empresas del grupo|
5304  Participaciones a corto plazo, en empresas asociadas|
5305  Participaciones a corto plazo, en otras partes vinculadas|
531   Valores repr. de deuda a c/p de partes vinculadas|
5313  Valores repr. de deuda a c/p de empresas grupo|
5314  Valores repr. de deuda a c/p de empresas asociadas|
5315  Valores repr. de deuda a c/p de otras partes vinculadas|
532   Créditos a corto plazo a partes vinculadas|
5323  Créditos a corto plazo a empresas del grupo|
5324  Créditos a corto plazo a empresas asociadas|
5325  Créditos a corto plazo a otras partes vinculadas|
533   Intereses a c/p de valores repr. de deuda de p. vinculadas|
5333  Intereses a c/p de valores repr. de deuda de empresas grupo|
5334  Intereses a c/p de valores repr. de deuda de emp. asociadas|
5335  Intereses c/p de valores repr. deuda de otras p. vinculadas|
534   Intereses a corto plazo de créditos a partes vinculadas|
5343  Intereses a corto plazo de créditos a empresas del grupo|
5344  Intereses a corto plazo de créditos a empresas asociadas|
5345  Intereses a c/p de créditos a otras partes vinculadas|
535   Dividendo a cobrar de inversiones financ. en p. vinculadas|
5353  Dividendo a cobrar de empresas del grupo|
5354  Dividendo a cobrar de empresas asociadas|
5355  Dividendo a cobrar de otras partes vinculadas|
539   Desemb. pendientes s/ particip. a c/p en p. vinculadas|
5393  Desembolsos pendientes sobre particip. a c/p en emp. grupo|
5394  Desemb. pendientes s/ particip. a c/p en emp. asociadas|
5395  Desemb. pendientes s/ particip. a c/p en otras p. vinculadas|
54    OTRAS INVERSIONES FINANCIERAS A CORTO PLAZO|
540   Inversiones financieras a c/p en instr. de patrimonio|
541   Valores representativos de deuda a corto plazo|
542   Créditos a corto plazo|
543   Créditos a corto plazo por enajenación de inmovilizado|
544   Créditos a corto plazo al personal|
545   Dividendo a cobrar|
546   Intereses a corto plazo de valores representativos de deudas|
547   Intereses a corto plazo de créditos|
548   Imposiciones a corto plazo|
549   Desemb. pendientes s/ particip. en el patrimonio neto a c/p|
55    OTRAS CUENTAS NO BANCARIAS|
550   Titular de la explotación|
551   Cuenta corriente con socios y administradores|
552   Cuenta corriente con otras personas y entidades vinculadas|
5523  Cuenta corriente con empresas del grupo|
5524  Cuenta corriente con empresas asociadas|
5525  Cuenta corriente con otras partes vinculadas|
553   Cuentas corrientes en fusiones y escisiones|
5530  Socios de sociedad disuelta|
5531  Socios, cuenta de fusión|
5532  Socios de sociedad escindida|
5533  Socios, cuenta de escisión|
554   Cuenta corriente con UTE y comunidades de bienes|
555   Partidas pendientes de aplicación|
556   Desembolsos exigidos sobre particip. en el patrimonio neto|
5563  Desembolsos exigidos sobre participaciones, empresas grupo|
5564  Desembolsos exigidos sobre participaciones, emp. asociadas|
5565  Desembolsos exigidos sobre particip., otras p. vinculadas|
5566  Desembolsos exigidos sobre participaciones de otras empresas|
557   Dividendo activo a cuenta|
558   Socios por desembolsos exigidos|
5580  Socios por desembolsos exigidos s/ acciones ordinarias|
5585  Socios desembolsos exigidos s/ acciones pasivo financiero|
559   Derivados financieros a corto plazo|
5590  Activos por derivados financ. a c/p, cartera de negociación|
5593  Activos por derivados financ. a c/p, instr. de cobertura|
5595  Pasivos por derivados financ. a c/p, cartera de negociación|
5598  Pasivos por derivados financ. a c/p, instr. de cobertura|
56    FIANZAS Y DEPÓSITOS A C/P Y AJUSTES POR PERIODIFICACIÓN|
560   Fianzas recibidas a corto plazo|
561   Depósitos recibidos a corto plazo|
565   Fianzas constituidas a corto plazo|
566   Depósitos constituidos a corto plazo|
567   Intereses pagados por anticipado|
568   Intereses cobrados por anticipado|
569   Garantías financieras a corto plazo|
57    TESORERÍA|
570   Caja, euros|
571   Caja, moneda extranjera|
572   Bancos e instituciones de crédito c/c vista, euros|
573   Bancos e inst. de crédito c/c vista, moneda extranjera|
574   Bancos e instituciones de crédito, cuentas de ahorro, euros|
575   Bancos, cuentas de ahorro, moneda extranjera|
576   Inversiones a corto plazo de gran liquidez|
58    ACTIVOS NO CORR. MANT. VENTA Y ACTIVOS Y PASIVOS ASOCIADOS|
580   Inmovilizado|
581   Inversiones con personas y entidades vinculadas|
582   Inversiones financieras|
583   Existencias, deudores comerciales y otras cuentas a cobrar|
584   Otros activos|
585   Provisiones|
586   Deudas con características especiales|
587   Deudas con personas y entidades vinculadas|
588   Acreedores comerciales y otras cuentas a pagar|
589   Otros pasivos|
59    DETERIORO INVERSIONES FINANC. C/P Y ACTIVOS NO CORR. VENTA|
593   Deterioro de valor de participaciones a c/p en p. vinculadas|
5933  Deterioro de valor de participaciones a c/p en emp. grupo|
5934  Deterioro valor participaciones a c/p en emp. asociadas|
5935  Deterioro valor participaciones a c/p en otras p. vinculadas|
594   Deterioro valor valores repr. deuda a c/p de p. vinculadas|
5943  Deterioro valor valores repr. de deuda a c/p de emp. grupo|
5944  Deterioro valor valores repr. deuda a c/p de emp. asociadas|
5945  Deterioro valor valores repr. deuda c/p, otras p. vinculadas|
595   Deterioro de valor de créditos a c/p a partes vinculadas|
5953  Deterioro de valor de créditos a c/p a empresas grupo|
5954  Deterioro de valor de créditos a c/p a empresas asociadas|
5955  Deterioro de valor de créditos a c/p a otras p. vinculadas|
596   Deterioro de valor de participaciones a corto plazo|
597   Deterioro de valor de valores repr. de deuda a c/p|
598   Deterioro de valor de créditos a corto plazo|
599   Deterioro valor activos no corrientes mant. venta|
5990  Deterioro valor inmovilizado no corriente mant. venta|
5991  Deterioro valor inversiones con p. vinculadas mant. venta|
5992  Deterioro valor inversiones financieras no corr. mant. venta|
5993  Deterioro valor existencias y deudores de grupo enajenable|
5994  Deterioro de valor de otros activos mantenidos para la venta|
6     COMPRAS Y GASTOS|
60    COMPRAS|
600   Compras de mercaderías|
601   Compras de materias primas|
602   Compras de otros aprovisionamientos|
606   Descuentos sobre compras por pronto pago|
6060  Descuentos sobre compras por pronto pago de mercaderías|
6061  Descuentos sobre compras por pronto pago de materias primas|
6062  Descuentos s/ compras por pronto pago de otros aprovisionam.|
607   Trabajos realizados por otras empresas|
608   Devoluciones de compras y operaciones similares|
6080  Devoluciones de compras de mercaderías|
6081  Devoluciones de compras de materias primas|
6082  Devoluciones de compras de otros aprovisionamientos|
609   Rappels por compras|
6090  Rappels por compras de mercaderías|
6091  Rappels por compras de materias primas|
6092  Rappels por compras de otros aprovisionamientos|
61    VARIACIÓN DE EXISTENCIAS|
610   Variación de existencias de mercaderías|
611   Variación de existencias de materias primas|
612   Variación de existencias de otros aprovisionamientos|
62    SERVICIOS EXTERIORES|
620   Gastos en investigación y desarrollo del ejercicio|
621   Arrendamientos y cánones|
622   Reparaciones y conservación|
623   Servicios de profesionales independientes|
624   Transportes|
625   Primas de seguros|
626   Servicios bancarios y similares|
627   Publicidad, propaganda y relaciones públicas|
628   Suministros|
629   Otros servicios|
63    TRIBUTOS|
630   Impuesto sobre beneficios|
6300  Impuesto corriente|
6301  Impuesto diferido|
631   Otros tributos|
633   Ajustes negativos en la imposición sobre beneficios|
634   Ajustes negativos en la imposición indirecta|
6341  Ajustes negativos en IVA de activo corriente|
6342  Ajustes negativos en IVA de inversiones|
636   Devolución de impuestos|
638   Ajustes positivos en la imposición sobre beneficios|
639   Ajustes positivos en la imposición indirecta|
6391  Ajustes positivos en IVA de activo corriente|
6392  Ajustes positivos en IVA de inversiones|
64    GASTOS DE PERSONAL|
640   Sueldos y salarios|
641   Indemnizaciones|
642   Seguridad Social a cargo de la empresa|
643   Retribuciones a l/p mediante sistemas de aportación definida|
644   Retribuciones a l/p mediante sistemas de prestación definida|
6440  Contribuciones anuales|
6442  Otros costes|
645   Retribuciones al personal mediante instr. de patrimonio|
6450  Retribuciones al personal liquidados con instr. patrimonio|
6457  Retribuciones al personal en efectivo por instr. patrimonio|
649   Otros gastos sociales|
65    OTROS GASTOS DE GESTIÓN|
650   Pérdidas de créditos comerciales incobrables|
651   Resultados de operaciones en común|
6510  Beneficio transferido (gestor)|
6511  Pérdida soportada (partícipe o asociado no gestor)|
659   Otras pérdidas en gestión corriente|
66    GASTOS FINANCIEROS|
660   Gastos financieros por actualización de provisiones|
661   Intereses de obligaciones y bonos|
6610  Intereses de obligaciones y bonos a l/p, empresas grupo|
6611  Intereses de obligaciones y bonos a l/p, empresas asociadas|
6612  Intereses de obligaciones y bonos a l/p, otras p. vinculadas|
6613  Intereses de obligaciones y bonos a l/p, otras empresas|
6615  Intereses de obligaciones y bonos a c/p, empresas grupo|
6616  Intereses de obligaciones y bonos a c/p, empresas asociadas|
6617  Intereses de obligaciones y bonos a c/p, otras p. vinculadas|
6618  Intereses de obligaciones y bonos a c/p, otras empresas|
662   Intereses de deudas|
6620  Intereses de deudas, empresas del grupo|
6621  Intereses de deudas, empresas asociadas|
6622  Intereses de deudas, otras partes vinculadas|
6623  Intereses de deudas con entidades de crédito|
6624  Intereses de deudas, otras empresas|
663   Pérdidas por valoración instr. financieros a valor razonable|
6630  Pérdidas de cartera de negociación|
6631  Pérdidas de designados por la empresa|
6632  Pérdidas de disponibles para la venta|
6633  Pérdidas de instrumentos de cobertura|
664   Dividendos de acciones consid. pasivos financieros|
6640  Dividendos de pasivos, empresas del grupo|
6641  Dividendos de pasivos, empresas asociadas|
6642  Dividendos de pasivos, otras partes vinculadas|
6643  Dividendos de pasivos, otras empresas|
665   Intereses por descuento de efectos y operaciones factoring|
6650  Intereses por descuento de efectos en ent. crédito del grupo|
6651  Intereses por descuento de efectos en ent. crédito asociadas|
6652  Intereses descuento efectos en otras ent. crédito vinculadas|
6653  Intereses por descuento de efectos en otras ent. crédito|
6654  Intereses por factoring con ent. crédito del grupo|
6655  Intereses por factoring con ent. crédito asociadas|
6656  Intereses por factoring con otras ent. crédito vinculadas|
6657  Intereses por factoring con otras ent. crédito|
666   Pérdidas en participaciones y valores repr. de deuda|
6660  Pérdidas en valores repr. de deuda a l/p, empresas grupo|
6661  Pérdidas en valores repr. de deuda a l/p, empresas asociadas|
6662  Pérdidas en valores repr. deuda a l/p, otras p. vinculadas|
6663  Pérdidas en particip. y valores deuda a l/p, otras emp.|
6665  Pérdidas en particip. y valores deuda a c/p, emp. grupo|
6666  Pérdidas en particip. y valores deuda a c/p, emp. asociadas|
6667  Pérdidas en valores repr. deuda a c/p, otras p. vinculadas|
6668  Pérdidas en valores repr. de deuda a c/p, otras empresas|
667   Pérdidas de créditos no comerciales|
6670  Pérdidas de créditos a largo plazo, empresas del grupo|
6671  Pérdidas de créditos a largo plazo, empresas asociadas|
6672  Pérdidas de créditos a largo plazo, otras partes vinculadas|
6673  Pérdidas de créditos a largo plazo, otras empresas|
6675  Pérdidas de créditos a corto plazo, empresas del grupo|
6676  Pérdidas de créditos a corto plazo, empresas asociadas|
6677  Pérdidas de créditos a corto plazo, otras partes vinculadas|
6678  Pérdidas de créditos a corto plazo, otras empresas|
668   Diferencias negativas de cambio|
669   Otros gastos financieros|
67    PÉRDIDAS DE ACTIVOS NO CORRIENTES Y GASTOS EXCEPCIONALES|
670   Pérdidas procedentes del inmovilizado intangible|
671   Pérdidas procedentes del inmovilizado material|
672   Pérdidas procedentes de las inversiones inmobiliarias|
673   Pérdidas procedentes de particip. a l/p en p. vinculadas|
6733  Pérdidas procedentes de participaciones a l/p, emp. grupo|
6734  Pérdidas procedentes de particip. a l/p, emp. asociadas|
6735  Pérdidas procedentes de particip. a l/p, otras p. vinculadas|
675   Pérdidas por operaciones con obligaciones propias|
678   Gastos excepcionales|
68    DOTACIONES PARA AMORTIZACIONES|
680   Amortización del inmovilizado intangible|
681   Amortización del inmovilizado material|
682   Amortización de las inversiones inmobiliarias|
69    PÉRDIDAS POR DETERIORO Y OTRAS DOTACIONES|
690   Pérdidas por deterioro del inmovilizado intangible|
691   Pérdidas por deterioro del inmovilizado material|
692   Pérdidas por deterioro de las inversiones inmobiliarias|
693   Pérdidas por deterioro de existencias|
6930  Pérd. deterioro productos terminados y en curso|
6931  Pérdidas por deterioro de mercaderías|
6932  Pérdidas por deterioro de materias primas|
6933  Pérdidas por deterioro de otros aprovisionamientos|
694   Pérd. deterioro créditos por operaciones comerciales|
695   Dotación a la provisión por operaciones comerciales|
6954  Dotación a la provisión por contratos onerosos|
6959  Dotación a la provisión para otras operaciones comerciales|
696   Pérd. deterioro particip. y valores repr. de deuda a l/p|
6960  Pérd. deterioro particip. patrimonio l/p, emp. grupo|
6961  Pérd. deterioro particip. patrimonio l/p, emp. asociadas|
6962  Pérd. deterioro particip. patrimonio l/p, otras p. vinc.|
6963  Pérd. deterioro particip. patrimonio l/p, otras emp.|
6965  Pérd. deterioro valores repr. de deuda a l/p, emp. grupo|
6966  Pérd. deterioro valores repr. de deuda a l/p, emp. asociadas|
6967  Pérd. deterioro valores repr. deuda l/p, otras p. vinculadas|
6968  Pérd. deterioro valores repr. de deuda a l/p, otras emp.|
697   Pérdidas por deterioro de créditos a largo plazo|
6970  Pérdidas por deterioro de créditos a l/p, empresas grupo|
6971  Pérdidas por deterioro de créditos a l/p, empresas asociadas|
6972  Pérd. deterioro créditos a l/p, otras p. vinculadas|
6973  Pérdidas por deterioro de créditos a l/p, otras empresas|
698   Pérd. deterioro particip. y valores repr. de deuda a c/p|
6980  Pérd. deterioro particip. patrimonio c/p, emp. grupo|
6981  Pérd. deterioro particip. patrimonio c/p, emp. asociadas|
6985  Pérd. deterioro valores repr. de deuda a c/p, emp. grupo|
6986  Pérd. deterioro valores repr. de deuda a c/p, emp. asociadas|
6987  Pérd. deterioro valores repr. deuda c/p, otras p. vinculadas|
6988  Pérd. deterioro valores repr. de deuda a c/p, otras emp.|
699   Pérdidas por deterioro de créditos a corto plazo|
6990  Pérdidas por deterioro de créditos a c/p, empresas grupo|
6991  Pérdidas por deterioro de créditos a c/p, empresas asociadas|
6992  Pérd. deterioro créditos a c/p, otras p. vinculadas|
6993  Pérdidas por deterioro de créditos a c/p, otras empresas|
7     VENTAS E INGRESOS|
70    VENTAS DE MERCADERÍAS, PRODUCCIÓN PROPIA, SERVICIOS, ETC.|
700   Ventas de mercaderías|
701   Ventas de productos terminados|
702   Ventas de productos semiterminados|
703   Ventas de subproductos y residuos|
704   Ventas de envases y embalajes|
705   Prestaciones de servicios|
706   Descuentos sobre ventas por pronto pago|
7060  Descuentos sobre ventas por pronto pago de mercaderías|
7061  Descuentos s/ ventas por pronto pago de productos terminados|
7062  Descuentos s/ ventas pronto pago de productos semiterminados|
7063  Descuentos s/ ventas pronto pago de subproductos y residuos|
708   Devoluciones de ventas y operaciones similares|
7080  Devoluciones de ventas de mercaderías|
7081  Devoluciones de ventas de productos terminados|
7082  Devoluciones de ventas de productos semiterminados|
7083  Devoluciones de ventas de subproductos y residuos|
7084  Devoluciones de ventas de envases y embalajes|
709   Rappels sobre ventas|
7090  Rappels sobre ventas de mercaderías|
7091  Rappels sobre ventas de productos terminados|
7092  Rappels sobre ventas de productos semiterminados|
7093  Rappels sobre ventas de subproductos y residuos|
7094  Rappels sobre ventas de envases y embalajes|
71    VARIACIÓN DE EXISTENCIAS|
710   Variación de existencias de productos en curso|
711   Variación de existencias de productos semiterminados|
712   Variación de existencias de productos terminados|
713   Variación existencias subproductos, residuos y recuperados|
73    TRABAJOS REALIZADOS PARA LA EMPRESA|
730   Trabajos realizados para el inmovilizado intangible|
731   Trabajos realizados para el inmovilizado material|
732   Trabajos realizados en inversiones inmobiliarias|
733   Trabajos realizados para el inmovilizado material en curso|
74    SUBVENCIONES, DONACIONES Y LEGADOS|
740   Subvenciones, donaciones y legados a la explotación|
746   Subvenciones, donaciones y legados de capital transferidos|
747   Otras subvenciones, donaciones y legados transferidos|
75    OTROS INGRESOS DE GESTIÓN|
751   Resultados de operaciones en común|
7510  Pérdida transferida (gestor)|
7511  Beneficio atribuido (partícipe o asociado no gestor)|
752   Ingresos por arrendamientos|
753   Ingresos de propiedad industrial cedida en explotación|
754   Ingresos por comisiones|
755   Ingresos por servicios al personal|
759   Ingresos por servicios diversos|
76    INGRESOS FINANCIEROS|
760   Ingresos de participaciones en instrumentos de patrimonio|
7600  Ingresos de particip. en instr. de patrimonio, emp. grupo|
7601  Ingresos de particip. en instr. patrimonio, emp. asociadas|
7602  Ingresos de particip. instr. patrimonio, otras p. vinculadas|
7603  Ingresos de particip. en instr. de patrimonio, otras emp.|
761   Ingresos de valores representativos de deuda|
7610  Ingresos de valores repr. de deuda, empresas grupo|
7611  Ingresos de valores repr. de deuda, empresas asociadas|
7612  Ingresos de valores repr. de deuda, otras partes vinculadas|
7613  Ingresos de valores representativos de deuda, otras empresas|
762   Ingresos de créditos|
7620  Ingresos de créditos a largo plazo|
7621  Ingresos de créditos a corto plazo|
763   Beneficios por valoración instr. financ. a valor razonable|
7630  Beneficios de cartera de negociación|
7631  Beneficios de designados por la empresa|
7632  Beneficios de disponibles para la venta|
7633  Beneficios de instrumentos de cobertura|
766   Beneficios en participaciones y valores repr. de deuda|
7660  Beneficios en valores repr. de deuda a l/p, empresas grupo|
7661  Beneficios en valores repr. de deuda a l/p, emp. asociadas|
7662  Beneficios en valores repr. deuda a l/p, otras p. vinculadas|
7663  Beneficios en particip. y valores deuda a l/p, otras emp.|
7665  Beneficios en particip. y valores deuda a c/p, emp. grupo|
7666  Beneficios en particip. y valores deuda c/p, emp. asociadas|
7667  Beneficios en valores repr. deuda a c/p, otras p. vinculadas|
7668  Beneficios en valores repr. de deuda a c/p, otras empresas|
767   Ingresos de activos afectos a retribuciones a l/p|
768   Diferencias positivas de cambio|
769   Otros ingresos financieros|
77    BENEFICIOS DE ACTIVOS NO CORRIENTES E INGRESOS EXCEPCIONALES|
770   Beneficios procedentes del inmovilizado intangible|
771   Beneficios procedentes del inmovilizado material|
772   Beneficios procedentes de las inversiones inmobiliarias|
773   Beneficios procedentes de particip. a l/p en p. vinculadas|
7733  Beneficios procedentes de participaciones a l/p, emp. grupo|
7734  Beneficios procedentes de particip. a l/p, emp. asociadas|
7735  Beneficios procedentes de particip. l/p, otras p. vinculadas|
774   Diferencia negativa en combinaciones de negocios|
775   Beneficios por operaciones con obligaciones propias|
778   Ingresos excepcionales|
79    EXCESOS Y APLICACIONES DE PROVISIONES Y PÉRDIDAS DETERIORO|
790   Reversión del deterioro del inmovilizado intangible|
791   Reversión del deterioro del inmovilizado material|
792   Reversión del deterioro de las inversiones inmobiliarias|
793   Reversión del deterioro de existencias|
7930  Reversión deterioro productos terminados y en curso|
7931  Reversión del deterioro de mercaderías|
7932  Reversión del deterioro de materias primas|
7933  Reversión del deterioro de otros aprovisionamientos|
794   Reversión deterioro créditos por operaciones comerciales|
795   Exceso de provisiones|
7950  Exceso de provisión por retribuciones al personal|
7951  Exceso de provisión para impuestos|
7952  Exceso de provisión para otras responsabilidades|
7954  Exceso de provisión por operaciones comerciales|
7955  Exceso de provisión para actuaciones medioambientales|
7956  Exceso de provisión para reestructuraciones|
7957  Exceso provisión por pagos basados en instr. patrimonio|
796   Reversión deterioro particip. y valores repr. de deuda a l/p|
7960  Reversión deterioro particip. patrimonio l/p, emp. grupo|
7961  Reversión deterioro particip. patrimonio l/p, emp. asociadas|
7965  Reversión deterioro valores repr. de deuda a l/p, emp. grupo|
7966  Reversión deterioro valores repr. deuda l/p, emp. asociadas|
7967  Reversión deterioro valores deuda l/p, otras p. vinculadas|
7968  Reversión deterioro valores repr. de deuda a l/p, otras emp.|
797   Reversión del deterioro de créditos a largo plazo|
7970  Reversión del deterioro de créditos a l/p, empresas grupo|
7971  Reversión del deterioro de créditos a l/p, emp. asociadas|
7972  Reversión deterioro créditos a l/p, otras p. vinculadas|
7973  Reversión del deterioro de créditos a l/p, otras empresas|
798   Reversión deterioro particip. y valores repr. de deuda a c/p|
7980  Reversión deterioro particip. patrimonio c/p, emp. grupo|
7981  Reversión deterioro particip. patrimonio c/p, emp. asociadas|
7985  Reversión deterioro valores repr. de deuda a c/p, emp. grupo|
7986  Reversión deterioro valores repr. deuda c/p, emp. asociadas|
7987  Reversión deterioro valores deuda c/p, otras p. vinculadas|
7988  Reversión deterioro valores repr. de deuda a c/p, otras emp.|
799   Reversión del deterioro de créditos a corto plazo|
7990  Reversión del deterioro de créditos a c/p, empresas grupo|
7991  Reversión del deterioro de créditos a c/p, emp. asociadas|
7992  Reversión deterioro créditos a c/p, otras p. vinculadas|
7993  Reversión del deterioro de créditos a c/p, otras empresas|
)PGC");
    // The last line also ends with | and a line break before the closing delimiter, so every line,
    // the last one included, has the same shape.
    return c;
}
