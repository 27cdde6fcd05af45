#pragma once
// The decimals a scale reports, written into the company settings: the
// weight decimals become the sale quantity decimals, the currency decimals
// the sale price and line-total decimals (first row of datosemp), and the
// settings in memory are read again. Only values from 0 to 3 are written.
class TPGconnection;
class TDatosemp;
class TIniEmpresa;

// True when the row was changed (nothing is written when the settings
// already match); lAvisar shows the message of what changed.
bool ADOPTARDECIMALESBASCULA(TPGconnection& oCon, TDatosemp& oDatos, TIniEmpresa* oIni, int nDecPeso, int nDecMoneda,
                             bool lAvisar);
// The same on the global context's company.
bool ADOPTARDECIMALESBASCULA(int nDecPeso, int nDecMoneda, bool lAvisar);
