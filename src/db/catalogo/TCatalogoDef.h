#pragma once
// The form in which the table catalogue is written down: plain constant data,
// one array of fields and one of indexes per table. Everything else (the DDL,
// the field lists, the structure comparison) is derived from it by TCatalogo.
//
// Type letters: C text (VARCHAR n), N number (DECIMAL n,d), D date, L logical,
// M memo (TEXT), B bytes (BYTEA). The helpers below give D, L, M and B the
// length the server reports back for them (D 8, L 1, M 0, B 0), so that a
// schema read back compares equal to the catalogue.
#include <span>

namespace catalogo {

struct TCampoDef {
    const char* cNombre;
    char cTipo;
    int nLen;
    int nDec;
};

struct TIndiceDef {
    const char* cNombre;
    const char* cCampos; // comma-separated columns, in key order
    bool lUnico;
};

struct TTablaDef {
    const char* cNombre;
    std::span<const TCampoDef> aCampos;
    std::span<const TIndiceDef> aIndices;
};

inline constexpr int LEN_FECHA = 8;
inline constexpr int LEN_LOGICO = 1;

constexpr TCampoDef C(const char* n, int nLen) { return {n, 'C', nLen, 0}; }
constexpr TCampoDef N(const char* n, int nLen, int nDec = 0) { return {n, 'N', nLen, nDec}; }
constexpr TCampoDef D(const char* n) { return {n, 'D', LEN_FECHA, 0}; }
constexpr TCampoDef L(const char* n) { return {n, 'L', LEN_LOGICO, 0}; }
constexpr TCampoDef M(const char* n) { return {n, 'M', 0, 0}; }
constexpr TCampoDef B(const char* n) { return {n, 'B', 0, 0}; }

// The definitions, by group (each in its own file of this folder).
std::span<const TTablaDef> tablasConfiguracion();
std::span<const TTablaDef> tablasMaestros();
std::span<const TTablaDef> tablasDocumentos();
std::span<const TTablaDef> tablasGestion();
std::span<const TTablaDef> tablasWebshop();

} // namespace catalogo
