#pragma once
// The accounting postings installed into the program: the object the
// document engine, collections, treasury and remittances call through the
// global context (shell/TContabilizador.h). Each call works on the company
// connection and settings of the global context, in one transaction bracket
// (joining the caller's), and says what went wrong once: a refusal (a closed
// fiscal year) or a database error in a box when the call ended the
// transaction itself, else left on the connection for the caller.
#include "shell/TContabilizador.h"

#include <functional>

class TConta;

class TContabilizadorConta : public TContabilizador {
public:
    bool fraVenta(const QString& cSerie, int nNumero, bool lBorrar, TPGconnection* oCon = nullptr) override;
    bool fraCompra(const QString& cSerie, int nNumero, bool lBorrar) override;
    bool descuentoVtoCob(const QString& cSerie, int nNumero, int nVto, const QDate& fRemesa) override;
    bool cobroVtoCob(const QString& cSerie, int nNumero, int nVto) override;
    bool delDescuentoVtoCob(const QString& cSerie, int nNumero, int nVto) override;
    bool delCobroVtoCob(const QString& cSerie, int nNumero, int nVto) override;
    bool liquidaVtoCob(const QString& cSerie, int nNumero, int nVto) override;
    bool descuentosVtoCob(const QList<TVtoCob>& aVtos, const QDate& fRemesa) override;
    bool cobrosVtoCob(const QList<TVtoCob>& aVtos) override;
    bool liquidacionesVtoCob(const QList<TVtoCob>& aVtos) override;
    bool deshacerVtosCob(const QList<TVtoDeshecho>& aVtos) override;
    bool asientoVieneasi(const QString& cVieneasi, const QDate& fFecha, const QString& cDocumento,
                         const QList<TLineaContable>& aLineas) override;
    bool delVieneasi(const QString& cVieneasi) override;

    // Runs a posting on a posting object of the global context's company,
    // on the given connection (the company's when none is given).
    static bool ejecutar(const std::function<void(TConta&)>& bTrabajo, TPGconnection* oCon = nullptr);
};

// Installs the postings into the program (TPublic::oContabilizadorPrograma).
void INSTALARCONTABILIDAD();
