#pragma once
// The Spanish bank codes (the four-digit entity of an account) and their
// BICs, as the Bank of Spain's register of institutions publishes them.
#include <QHash>
#include <QString>

// Code -> BIC of 11 characters (an 8-character BIC ends in "XXX").
const QHash<QString, QString>& TABLABIC();
