#pragma once
// Small things the master-data controllers and screens share.
#include <QString>

// The company's edit mask of number kind n (1 sale quantities, 2 sale
// prices, 3 sale line totals, 4-6 the same of purchases, 7 document totals);
// a plain mask of two decimals when there is no company.
QString MASCARAMAESTROS(int n);
// The company keeps its article codes numeric (5 digits, zeros on the left).
bool CODARTNUMERICO();
