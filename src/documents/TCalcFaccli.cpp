/*
 * Reads and writes the quantity total, document total and net amount as header columns of
 * oSQLcabdoc by name.
 */
#include "documents/TCalcFaccli.h"

#include "documents/TRegistroDoc.h"

void TCalcFaccli::setTcant(const TDecimal& n)
{
    oSQLcabdoc->set(QStringLiteral("tcantcl"), n);
}

TDecimal TCalcFaccli::getTcant() const
{
    return oSQLcabdoc->getN(QStringLiteral("tcantcl"));
}

void TCalcFaccli::setTotalDoc(const TDecimal& n)
{
    oSQLcabdoc->set(QStringLiteral("tfaccl"), n);
}

TDecimal TCalcFaccli::getTotalDoc() const
{
    return oSQLcabdoc->getN(QStringLiteral("tfaccl"));
}

void TCalcFaccli::setNetoDoc(const TDecimal& n)
{
    oSQLcabdoc->set(QStringLiteral("netofcli"), n);
}

TDecimal TCalcFaccli::getNetoDoc() const
{
    return oSQLcabdoc->getN(QStringLiteral("netofcli"));
}

bool TCalcFaccli::isExento() const
{
    // A missing header counts as not exempt; the flag is trimmed and upper-cased, so " e" is
    // exempt.
    return oSQLcabdoc && oSQLcabdoc->getC(QStringLiteral("tipofcl")).trimmed().toUpper() == u"E";
}
