# Sources compiled alone in a unity build: their file-local names (anonymous
# namespaces, statics) clash with a neighbour's, or a system header they
# include clashes with ours. Paths relative to the source root; the list is
# applied in the folder that defines the target (source properties are per
# folder), so tests/CMakeLists.txt includes this file too.
set(VANTORA_FUERA_DE_UNIDAD
  # The web-shop files have no clash of their own: compiled alone while the
  # exchange folder is new, so that adding them did not reshuffle every
  # batch after it. They may join the batches.
  src/exchange/TDatosTiendaWeb.cpp
  src/exchange/TIniEmpresaWebShop.cpp
  src/exchange/TSyncWebshop.cpp
  src/exchange/TmantPedido.cpp
  src/exchange/TtraspasaVantora.cpp
  src/exchange/forms/TAccionesWebShopQt.cpp
  src/exchange/forms/TFormDatosEmpresa.cpp
  src/exchange/forms/TFormMantPedido.cpp
  src/exchange/forms/TFormSyncWebshop.cpp
  src/exchange/forms/TFormWebShopUsuPass.cpp
  tests/pos/TMantRestauracionTest.cpp
  tests/tools/vantora_tpv_hijo.cpp
  tests/base/TRutasTest.cpp
  tests/pos/TFormsEtiquetaZadividTest.cpp
  tests/pos/TEtiquetaEnvasadoTest.cpp
  tests/pos/TEtiquetaFabricaCarneTest.cpp
  tests/ui/enlace_test.cpp
  tests/shell/TDatosempTest.cpp
  tests/pos/TFormRestauracionTest.cpp
  tests/pos/TFormPesadasTest.cpp
  tests/menus/utilidades_test.cpp
  tests/devices/TPesadaBasculaTest.cpp
  tests/devices/TKubrixTest.cpp
  tests/devices/TImagenTicketTest.cpp
  tests/devices/TFormCapFotoTest.cpp
  tests/devices/TDibalTest.cpp
  tests/devices/TCajonTest.cpp
  tests/db/TNumeradorTest.cpp
  tests/base/TProcesoHijoTest.cpp
  tests/base/TDecimalTest.cpp
  tests/accounting/TPanelBalancesTest.cpp
  src/pos/forms/TFormRestauracion.cpp
  src/pos/TMantRestauracion.cpp
  src/hospitality/TComanda.cpp
  src/pos/forms/TFormRestCompaneros.cpp
  src/hospitality/forms/TFormCobraUnaParteMesa.cpp
  src/production/forms/TAccionesFabricaQt.cpp
  src/documents/forms/TAccionesDocumentosQt.cpp
  src/hospitality/forms/TFormMesasDedo.cpp
  src/hospitality/forms/TAccionesHosteleriaQt.cpp
  src/pos/forms/TFormTPV.cpp
  src/masterdata/forms/TAccionesMaestrosQt.cpp
  src/pos/forms/TFormCobros.cpp
  src/sales/forms/TFormFaccli.cpp
  src/production/forms/TFormsFabrica.cpp
  src/accounting/forms/TFormDiarioAsientos.cpp
  src/sales/forms/TFormPrecli.cpp
  src/pos/forms/TFormEtiquetaTACTIL.cpp
  src/pos/forms/TFormPesadas.cpp
  src/documents/forms/TZorvLineasQt.cpp
  src/shell/TCatalogoMenu.cpp
  src/ui/TFuentes.cpp
  src/db/catalogo/TablasWebshop.cpp
  src/documents/TGestionBasesDoc.cpp
  src/reports/TLL.cpp
  src/purchasing/TMantFacpro.cpp
  src/reports/TEvaluador.cpp
  src/pos/TCertificadoCashDro.cpp
  src/pos/TMantRestauracionBascula.cpp
  src/shell/TModulos.cpp
  src/purchasing/TMantPedpro.cpp
  src/sales/TMantPrecli.cpp
  src/pos/TMantInfTactil.cpp
  src/pos/TMantCobrosTPV.cpp
  src/hospitality/TMantCobraUnaParteMesa.cpp
  src/documents/TCalculoVentas.cpp
  src/documents/TCalculoFabricaAlbcli.cpp
  src/db/catalogo/TablasMaestros.cpp
  src/db/catalogo/TablasGestion.cpp
  src/db/catalogo/TablasDocumentos.cpp
  # Compiled alone so that the batches of the sources after them keep their members.
  src/clinic/TMantSalaEspera.cpp
  src/clinic/TEntradaTabletClinic.cpp
  src/clinic/Ttareas.cpp
  src/clinic/forms/TFormSalaEspera.cpp
  src/clinic/forms/TFormEntradaTabletClinic.cpp
  src/clinic/forms/TFormTareas.cpp
  src/clinic/forms/TFormTareasFicha.cpp
  src/clinic/forms/TFormTareasMantEtiq.cpp
)
foreach(f ${VANTORA_FUERA_DE_UNIDAD})
  set_source_files_properties(${CMAKE_SOURCE_DIR}/${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()
