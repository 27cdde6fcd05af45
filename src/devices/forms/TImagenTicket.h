#pragma once
// Ticket pictures cut for the scale's printer: the empty foot of a ticket
// exported as a picture is found and cut away, and the picture is cut to
// the printer's width.
#include <QImage>
#include <QString>

// The row (from 0, scanning from the top) that completes the first run of
// nFilas consecutive pure-white rows; 0 when the bottom comes first.
int DETECTAPIETICKET(const QImage& oImagen, int nFilas);
// The top-left region of that size at the picture's own depth (a region
// wider or taller than the picture keeps the picture's size).
QImage BMPCOPY24(const QImage& oImagen, int nAlto, int nAncho);
// The same at one bit per pixel.
QImage BMPCOPY2(const QImage& oImagen, int nAlto, int nAncho);
// The crop of the scale driver's ticket: the row DETECTAPIETICKET gives, the
// picture cut to it and to nAncho pixels and saved over the file; 0 (the
// file untouched) when there is no such run; -1 when the file is not a
// picture. *cTam: "[Ancho: w] - h".
int RECORTARPIETICKET(const QString& cFichero, int nAncho, int nFilas, QString* cTam);
// The whole picture cut to nAncho pixels and saved over the file.
bool AJUSTARANCHOTICKET(const QString& cFichero, int nAncho);
