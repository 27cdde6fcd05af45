// Codes of master records through the allocator, on the real server: the
// greatest code in text order read as a number plus one, then the first
// free code; per customer for works; under a parent for families; and the
// code checked again under the series' lock at save time.
#include "MaestrosPrueba.h"

#include "masterdata/TCodigosMaestros.h"

TEST_F(MaestrosPG, SiguienteCodigoPorTablaClaveYPrefijo)
{
    struct Caso {
        const char* cNombre;
        const char* cFilas; // INSERT of the case
        TSerieNumeros oSerie;
        const char* cEsperado;
    };
    TSerieNumeros oFam = SERIECODIGOS(QStringLiteral("familias"), QStringLiteral("familia"), 2);
    oFam.cPrefijo = QStringLiteral("0102");
    oFam.nMaximo = 99;
    oFam.lLongitudFija = true;
    TSerieNumeros oFamLlena = oFam;
    oFamLlena.cPrefijo = QStringLiteral("01");
    TSerieNumeros oRaiz = oFam;
    oRaiz.cPrefijo.clear();
    const TSerieNumeros oCli = SERIECODIGOS(QStringLiteral("cliente"), QStringLiteral("codigoc"));
    const TSerieNumeros oObra =
        SERIECODIGOS(QStringLiteral("hobra"), QStringLiteral("codobra"), 5, {{QStringLiteral("codigoc"), TValor("00001")}});
    const Caso aCasos[] = {
        {"tabla vacia", "", oCli, "00001"},
        {"el mayor mas uno", "INSERT INTO cliente (codigoc) VALUES ('00001'), ('00002'), ('00005')", oCli, "00006"},
        {"orden de texto", "INSERT INTO cliente (codigoc) VALUES ('00007'), ('A0100')", oCli, "00001"},
        {"primer libre tras el valor", "INSERT INTO cliente (codigoc) VALUES ('00001'), ('00002'), ('00007'), ('A0100')",
         oCli, "00003"},
        {"se ensancha tras 99999", "INSERT INTO cliente (codigoc) VALUES ('99999')", oCli, "100000"},
        {"cifras iniciales", "INSERT INTO cliente (codigoc) VALUES ('00003'), ('00005X')", oCli, "00006"},
        {"obras de otro cliente no cuentan", "INSERT INTO hobra (codigoc, codobra) VALUES ('00002', '00009')", oObra,
         "00001"},
        {"obra no numerica", "INSERT INTO hobra (codigoc, codobra) VALUES ('00001', '00001'), ('00001', 'ABC')", oObra,
         "00002"},
        {"subfamilia", "INSERT INTO familias (familia) VALUES ('01'), ('0102'), ('010201'), ('010202'), ('01020101'),"
                       " ('0103'), ('010301')",
         oFam, "010203"},
        {"familia de primer nivel", "INSERT INTO familias (familia) VALUES ('01'), ('0299'), ('02')", oRaiz, "03"},
        {"nivel lleno", "INSERT INTO familias (familia) VALUES ('01'), ('0199')", oFamLlena, ""},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        ejecutar(QStringLiteral("DELETE FROM cliente; DELETE FROM hobra; DELETE FROM familias;") + QString::fromUtf8(c.cFilas));
        EXPECT_EQ(SIGCODIGO(p.oMySQL.get(), c.oSerie), QString::fromLatin1(c.cEsperado));
    }
}

TEST_F(MaestrosPG, ReservaDelCodigoAlGrabar)
{
    const TSerieNumeros oCli = SERIECODIGOS(QStringLiteral("cliente"), QStringLiteral("codigoc"));
    ejecutar(QStringLiteral("INSERT INTO cliente (codigoc) VALUES ('00001')"));
    TPGconnection& c = *p.oMySQL;
    // A free code stays; a taken one gives way to the next free.
    ASSERT_TRUE(c.BeginTrans());
    QString cCodigo = QStringLiteral("00002");
    bool lCambiado = true;
    EXPECT_EQ(RESERVACODIGO(&c, oCli, cCodigo, &lCambiado), TNumerador::TResultado::Asignado);
    EXPECT_EQ(cCodigo, QStringLiteral("00002"));
    EXPECT_FALSE(lCambiado);
    cCodigo = QStringLiteral("00001");
    EXPECT_EQ(RESERVACODIGO(&c, oCli, cCodigo, &lCambiado), TNumerador::TResultado::Asignado);
    EXPECT_EQ(cCodigo, QStringLiteral("00002"));
    EXPECT_TRUE(lCambiado);

    // Another terminal meanwhile: the series is held until this transaction ends.
    auto otra = conexion();
    ASSERT_TRUE(otra->BeginTrans());
    QString cOtro = QStringLiteral("00002");
    EXPECT_EQ(RESERVACODIGO(otra.get(), oCli, cOtro), TNumerador::TResultado::Ocupado);
    otra->RollBack();
    EXPECT_TRUE(c.exec(QStringLiteral("INSERT INTO cliente (codigoc) VALUES ($1)"), {TValor(cCodigo)}));
    EXPECT_TRUE(c.EndTrans());
    // Outside a transaction nothing is reserved.
    EXPECT_EQ(RESERVACODIGO(otra.get(), oCli, cOtro), TNumerador::TResultado::Fallo);
    ASSERT_TRUE(otra->BeginTrans());
    EXPECT_EQ(RESERVACODIGO(otra.get(), oCli, cOtro), TNumerador::TResultado::Asignado);
    EXPECT_EQ(cOtro, QStringLiteral("00003"));
    otra->EndTrans();
}
