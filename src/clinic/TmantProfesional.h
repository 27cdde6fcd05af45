#pragma once
// Professionals. The kiosk PIN ("Clave:") is kept only as a salted hash and
// never shown: the page's PIN field starts empty, and an empty field keeps
// the PIN a professional already has. A PIN that another professional
// already uses is not accepted, without saying why.
#include "clinic/TFichaClinica.h"

class TmantProfesional : public TMantFichaClinica {
public:
    explicit TmantProfesional(TPGconnection* oCon);

    QString sigNumProfesional() { return sigNum(); }
    bool OnPresaveRelationsProfesional() { return OnPresaveRelations(); }
    bool OnPostsaveProfesional() { return OnPostsave(); }

    static constexpr int MAXPIN = 8;
    // The PIN typed on the page while editing; cleared after each save.
    QString cPin;

    // Leaving "Clave:" with the typed PIN: false (after its message) when it
    // is empty and the professional has none yet, or when it is not accepted
    // (then the page clears the field).
    enum class TCheckPin { Valido, Vacio, NoAceptado };
    TCheckPin checkPin(const QString& cPinTecleado);
    // Before saving: cPin required for a professional without a PIN, and
    // its hash into the record.
    bool OnPreSave() override;
    // Inside the write: no other professional has taken the PIN meanwhile
    // (checked under a lock, so two terminals cannot both take it).
    bool OnPresaveRelations() override;

    // The code of the professional whose PIN this is ("" for none), leaving
    // out the row nIdExcluido.
    QString buscaProfesionalPorPin(const QString& cPinTecleado, long long nIdExcluido = 0) const;
    static bool formaPinValida(const QString& c); // 1 to 8 digits

private:
    bool tienePin() const;
    long long idActual() const;
};
