#pragma once
// Printing through a starter layout in the treasury tests: the variables of
// one set, then the fields of each row, into a PDF whose text pdftotext
// reads back.
#include "reports/TDisenoInforme.h"
#include "reports/TLL.h"
#include "reports/TMotorInforme.h"
#include "reports/forms/TBackendInformesQt.h"
#include "reports/forms/TPintorInforme.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include "RutasPrueba.h"

using TCamposInforme = QList<std::pair<QString, TValor>>;

// Prints the layout cDiseno of resources/layouts with aVariables in the set
// cSet and one "informe" row per element of aFilas; cTexto gets the PDF's text.
inline void imprimirConDiseno(const QString& cDiseno, const QString& cSet, const TCamposInforme& aVariables,
                              const QList<TCamposInforme>& aFilas, QString& cTexto)
{
    QString cError;
    auto diseno =
        TDisenoInforme::leerFichero((rutas::fuentes() + QStringLiteral("/resources/layouts/")) + cDiseno, &cError);
    ASSERT_TRUE(diseno) << cError.toStdString();
    QTemporaryDir dir;
    const QString cPdf = dir.filePath(QStringLiteral("informe.pdf"));
    auto salida = SALIDAPDF(cPdf, QStringLiteral("prueba"), &cError);
    ASSERT_TRUE(salida) << cError.toStdString();
    TMotorInforme m(std::make_shared<const TDisenoInforme>(*diseno));
    TMedidorQt medidor;
    m.empezar(salida.get(), &medidor);
    const auto definir = [&m](const QString& cEn, const QString& n, const TValor& v) {
        m.definir(TLL::nombreVariable(cEn, n), TLL::valorDesdeMotor(TLL::valorMotor(v, QString(v.letra()))));
    };
    for (const auto& [n, v] : aVariables)
        definir(cSet, n, v);
    int r = m.imprimir();
    for (const TCamposInforme& f : aFilas) {
        for (const auto& [n, v] : f)
            definir(QStringLiteral("informe"), n, v);
        r = r == 0 ? m.imprimirCampos("informe") : r;
    }
    if (r == 0)
        r = m.finCampos();
    EXPECT_EQ(m.terminar(), 0);
    EXPECT_EQ(r, 0);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cPdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    cTexto = QString::fromUtf8(p.readAllStandardOutput());
}
