#pragma once
// The scale peers of the tests. ScaleConnectorFalso speaks the Dibal scale
// service's protocol ("#" code "#" fields, replies "#" status "#" payload
// "#"); KubrixFalso is the Kubrix scale program behind the test connector
// (tests/fakes/kbxfake.c), which carries KBXCMD lines to it over TCP.
#include "fakes/ServidorFalso.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <deque>

class ScaleConnectorFalso : public ServidorFalso {
public:
    ScaleConnectorFalso();
    ~ScaleConnectorFalso() override;

    // The codes received in order ("I", "WE", "IN" ...) and the commands
    // whole as text.
    QStringList codigos() const;
    QStringList textos() const;

    // The scale's state (set before the driver talks to it).
    int nPeso = 1250;        // g
    int nTara = 0;           // g
    bool lTaraPreset = false;
    std::deque<bool> aEstable; // answers to "WE" in turn; stable when empty
    QByteArray cDecimales = "2";
    QByteArray cSimbolo = "\x80"; // "€" in Windows-1252
    QByteArray cUnidad = "kg";
    // Replies that replace the normal one, by code.
    QMap<QString, RespuestaFalsa> aForzado;

protected:
    qsizetype trama(const QByteArray& b) const override;
    RespuestaFalsa responder(const QByteArray& cComando) override;
};

class KubrixFalso : public ServidorFalso {
public:
    KubrixFalso();
    ~KubrixFalso() override;

    // The command numbers received in order ("013", "003" ...) and the
    // commands whole (without CR LF) as text.
    QStringList numeros() const;
    QStringList textos() const;

    int nPeso = 1250; // g
    int nTara = 0;    // g
    bool lTaraPreset = false;
    bool lTaraFijada = false;
    QString cDescripcion;        // what the display shows (16)
    int nTransaccion = 77;
    QString cCodigoPeso = "000"; // an error code for "013"
    QString cConfiguracion = QStringLiteral(
        "[CAPACITIES#15kg][MAX. TARE#6kg][STEPS#5g][MIN.PACK.#100g][DECIMALS#2][CURR.S.#EUR]"
        "[WE.DEC.#3][SERIAL NUMBER#1234]");
    QMap<QString, RespuestaFalsa> aForzado; // by command number

    // A reply of the program: head, payload, status and code, CR LF.
    static QByteArray respuesta(const QString& cNumero, const QString& cCarga, bool lOk = true,
                                const QString& cCodigo = QStringLiteral("000"));

protected:
    qsizetype trama(const QByteArray& b) const override;
    RespuestaFalsa responder(const QByteArray& cComando) override;
};
