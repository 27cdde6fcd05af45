#pragma once
// What the fuzz targets share. Each target is one function,
// LLVMFuzzerTestOneInput, built twice: with replay.cpp (a main that feeds it
// every file of its seed corpus once, run by ctest in the normal build) and
// under clang with libFuzzer for long runs (scripts/fuzz). A target must
// never keep state from one input to the next, write outside its own
// folder, or wait on a clock.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

// The input as bytes (no copy is kept past the call).
inline QByteArray FUZZBYTES(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The process's own empty folder (created at start, emptied by FUZZLIMPIA).
QString FUZZCARPETA();
// Writes the bytes as a file of that folder; its path.
QString FUZZFICHERO(const QString& cNombre, const QByteArray& bytes);
// Empties the folder for the next input.
void FUZZLIMPIA();
// Splits an input in two at a length the first four bytes give (little
// endian, taken modulo what is left), so one input can carry two files.
void FUZZPARTE(const QByteArray& bytes, QByteArray& a, QByteArray& b);

// A property every input must keep: when it does not, the input is reported
// as a crash (abort), with the message.
#define FUZZCOMPRUEBA(lCondicion, cMensaje) FUZZFALLO(!(lCondicion), cMensaje, __FILE__, __LINE__)
void FUZZFALLO(bool lFallo, const char* cMensaje, const char* cFichero, int nLinea);
